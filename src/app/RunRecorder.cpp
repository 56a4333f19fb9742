#include "app/RunRecorder.h"

#include <array>
#include <iomanip>
#include <sstream>

#include "app/PlayerView.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "world/SpawnPool.h"
#include "world/Target.h"

using namespace ZEngine;

namespace {
// An item that goes back to its pool from here, not past the left edge or below the view, was
// caught by the character.
constexpr float CaughtRightOf = -12.0f;
constexpr float CaughtAbove = -5.0f;
constexpr std::size_t ExpectedWalls = 512;

std::array<const SpawnPool*, 7> ItemPools(const GameControl& c) {
    const RunPools& pools = c.Pools;
    return {pools.Find(PoolSlot::Lettuces),     pools.Find(PoolSlot::Tomatoes), pools.Find(PoolSlot::Peppers),
            pools.Find(PoolSlot::HotSauces),    pools.Find(PoolSlot::Cheeses),  pools.Find(PoolSlot::Tacos),
            pools.Find(PoolSlot::TacoTimeTacos)};
}

float GroundTop(Scene& scene) {
    if (const SceneObject* platform = scene.Find("Platform"))
        if (const auto* collider = platform->GetComponent<PolygonCollider>()) return collider->Bounds().max.y;
    return 0.0f;
}

char Letter(RunRecorder::Outcome outcome) {
    switch (outcome) {
        case RunRecorder::Outcome::Jumped:
            return 'j';
        case RunRecorder::Outcome::BlownUp:
            return 'b';
        case RunRecorder::Outcome::Fatal:
            return 'f';
    }
    return '?';
}
}  // namespace

void RunRecorder::Observe(Scene& scene, double now) {
    const GameControl* control = scene.FindComponent<GameControl>();
    if (!control) return;
    if (control != Control_) {  // a new scene: new pools, new objects
        Control_ = control;
        Items_.clear();
        Walls_.clear();
        InRun_ = false;
        GroundTop_ = GroundTop(scene);
    }
    if (!InRun_) {
        if (!control->InGame()) return;
        // A run begins with what is in play now: a reload may make the new controller where the
        // old one was, so the pointer alone does not tell a new scene.
        Items_.clear();
        Walls_.clear();
        GroundTop_ = GroundTop(scene);
        Begin(now);
    }
    if (control->InGame()) {
        Follow(*control);
        return;
    }
    End(*control, now);
}

void RunRecorder::Begin(double now) {
    InRun_ = true;
    WasTacoTime_ = false;
    StartedAt_ = now;
    Current_ = Run{};
    Current_.walls.reserve(ExpectedWalls);  // here, so that meeting walls allocates nothing
}

void RunRecorder::Follow(const GameControl& control) {
    if (control.InTacoTime() && !WasTacoTime_) ++Current_.tacoTimes;
    WasTacoTime_ = control.InTacoTime();
    FollowItems(control);
    FollowWalls(control, false);
    Current_.level = control.Level();
    Current_.score = control.Score();
}

void RunRecorder::FollowItems(const GameControl& control) {
    const auto pools = ItemPools(control);
    Items_.resize(pools.size());
    for (std::size_t p = 0; p < pools.size(); ++p) {
        if (!pools[p]) continue;
        const auto& spawns = pools[p]->Spawns();
        Items_[p].resize(spawns.size());
        for (std::size_t i = 0; i < spawns.size(); ++i) {
            ItemWatch& watch = Items_[p][i];
            const bool inFlight = !spawns[i]->IsDestroyed();
            if (watch.inFlight && !inFlight && watch.last.x > CaughtRightOf && watch.last.y > CaughtAbove)
                ++Current_.itemsCaught;
            watch.inFlight = inFlight;
            watch.last = spawns[i]->Object().Position();
        }
    }
}

void RunRecorder::FollowWalls(const GameControl& control, bool ended) {
    const float ground = GroundTop_;
    PlayerView::ForEachWall(control, [&](std::size_t i, const Wall& wall) {
        if (Walls_.size() <= i) Walls_.resize(i + 1);
        WallWatch& watch = Walls_[i];
        if (wall.IsDestroyed()) {
            // Parked within the last frame: the fireball blew it up where it stood.
            if (watch.inPlay && !watch.resolved && wall.Scored)
                Current_.walls.push_back({control.Level(), watch.top - ground, Outcome::BlownUp});
            watch = WallWatch{};
            return;
        }
        const Rect seen = PlayerView::SeenBounds(wall.Object());
        if (!watch.inPlay || seen.min.x > watch.lastLeft + 1.0f) watch = WallWatch{true};  // a new wall
        watch.lastLeft = seen.min.x;
        watch.top = seen.max.y;
        if (watch.resolved) return;
        Outcome outcome;
        if (wall.Scored) {
            outcome = control.InTacoTime() ? Outcome::BlownUp : Outcome::Jumped;
        } else if (ended) {
            // The character switches off the solid part of the wall it runs into.
            const auto* solid = wall.Object().GetComponent<PolygonCollider>();
            if (!solid || solid->Enabled()) return;
            outcome = Outcome::Fatal;
        } else {
            return;
        }
        watch.resolved = true;
        Current_.walls.push_back({control.Level(), seen.max.y - ground, outcome});
    });
}

void RunRecorder::End(const GameControl& control, double now) {
    InRun_ = false;
    const Character* character = PlayerView::PlayerOf(control);
    if (!character || !character->IsDead()) return;  // quit, not a finished run
    FollowWalls(control, true);
    // Points of the step of the death (a taco caught as the wall hit) count, as on the game-over screen.
    Current_.level = control.Level();
    Current_.score = control.Score();
    Current_.seconds = now - StartedAt_;
    Finished_.push_back(Current_);
}

std::string RunRecorder::Describe(const Run& run) {
    std::ostringstream line;
    line << std::fixed << std::setprecision(2) << "seconds=" << run.seconds << " level=" << run.level
         << " score=" << run.score << " items=" << run.itemsCaught << " taco-times=" << run.tacoTimes
         << " walls=";
    for (std::size_t i = 0; i < run.walls.size(); ++i) {
        const WallMet& wall = run.walls[i];
        line << (i ? "," : "") << wall.level << ':' << wall.height << ':' << Letter(wall.outcome);
    }
    return line.str();
}
