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
struct ContactLogger : ZEngine::Component {
    explicit ContactLogger(std::vector<ContactRecord>* log) : Log_(log) {}
    void OnSolidContact(ZEngine::PolygonCollider& other) override {
        Log_->push_back({Object().Name(), other.Object().Name(), false});
    }
    void OnTriggerContact(ZEngine::PolygonCollider& other) override {
        Log_->push_back({Object().Name(), other.Object().Name(), true});
    }
    std::vector<ContactRecord>* Log_;
};

class PhysicsTest : public ::testing::Test {
  protected:
    // A box object; no body type means a collider alone (a static body of its own).
    ZEngine::SceneObject& Box(
        const std::string& name, ZEngine::Vec2 position, ZEngine::Vec2 size,
        std::optional<ZEngine::RigidBody::BodyType> type = ZEngine::RigidBody::BodyType::Dynamic,
        bool trigger = false) {
        return scene.Instantiate(
            [&](ZEngine::SceneObject& o) {
                o.SetPosition(position);
                if (type) o.AddComponent<ZEngine::RigidBody>(*type);
                o.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box(size), ZEngine::Vec2{},
                                                         trigger);
                o.AddComponent<ContactLogger>(&contacts);
            },
            name);
    }

    // One physics step as the game loop runs it.
    void Step() {
        ZEngine::Time::SetInPhysicsStep(true);
        scene.RunPhysicsStepHooks();
        ZEngine::PhysicsWorld::Instance().Step();
        ZEngine::PhysicsWorld::Instance().DispatchContacts();
        ZEngine::Time::SetInPhysicsStep(false);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }

    std::vector<ContactRecord> contacts;
    ZEngine::Scene scene;
};
