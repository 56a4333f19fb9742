// Shared set-up for the physics tests: a fresh world per test and small builders.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"

struct ContactRecord {
    std::string self;
    std::string other;
    bool trigger;
    bool operator==(const ContactRecord&) const = default;
};

inline void PrintTo(const ContactRecord& r, std::ostream* os) {
    *os << r.self << "<-" << r.other << (r.trigger ? " trigger" : " solid");
}

// Writes every contact its object hears into a shared log.
struct ContactLogger : Component {
    explicit ContactLogger(std::vector<ContactRecord>* log) : log_(log) {}
    void OnSolidContact(PolygonCollider& other) override {
        log_->push_back({Object().Name(), other.Object().Name(), false});
    }
    void OnTriggerContact(PolygonCollider& other) override {
        log_->push_back({Object().Name(), other.Object().Name(), true});
    }
    std::vector<ContactRecord>* log_;
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        PhysicsWorld::Instance().Reset();
    }

    // A box object; no body type means a collider alone (a static body of its own).
    SceneObject& Box(const std::string& name, Vec2 position, Vec2 size,
                     std::optional<RigidBody::BodyType> type = RigidBody::BodyType::Dynamic,
                     bool trigger = false) {
        return scene.Instantiate(
            [&](SceneObject& o) {
                o.SetPosition(position);
                if (type) o.AddComponent<RigidBody>(*type);
                o.AddComponent<PolygonCollider>(PolygonCollider::Box(size), Vec2{}, trigger);
                o.AddComponent<ContactLogger>(&contacts);
            },
            name);
    }

    // One physics step as the game loop runs it.
    void Step() {
        Time::SetInPhysicsStep(true);
        scene.RunPhysicsStepHooks();
        PhysicsWorld::Instance().Step();
        PhysicsWorld::Instance().DispatchContacts();
        Time::SetInPhysicsStep(false);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }

    std::vector<ContactRecord> contacts;
    Scene scene;
};
