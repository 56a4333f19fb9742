// The game's own scene drawn between physics steps: the ground advances by the same amount in
// every frame at 60, 75 and 144 Hz, through its tiles' jumps and a level change, covers the view
// all the while, with the hills keeping pace; no body is drawn on its way when a tile wraps or a pool reuses
// an object; a tap shows the character rising at once; and drawing changes nothing the game decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "RealGameScene.h"
#include "app/AutoplayBot.h"
#include "game/Character.h"
#include "gamescene/ParallaxLayer.h"
#include "gamescene/SceneTuning.h"

using namespace ZEngine;

namespace {
using gametest::RealGameScene;

// Screen pixels a world unit at 1280 x 720, whatever size the test draws at.
constexpr float PixelsPerUnit = 720.0f / (2.0f * SceneTuning::CameraHalfHeight);

// Draws every frame (small, to be quick) at this display rate.
EngineOptions Drawing(float rate, bool interpolate = true) {
    EngineOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 180;
    options.frameRate = rate;
    options.interpolate = interpolate;
    return options;
}

std::string DataDir() { return gametest::ProcessDataDir("zandoro-drawn-motion-"); }

GameControl& Control() { return *Scene::Current()->FindComponent<GameControl>(); }

SceneObject& Find(RealGameScene& scene, const char* path) { return *scene.engine->GetScene().Find(path); }

void StartRun(RealGameScene& scene) {
    scene.Frames(1);
    EventSystem::Current()->Click(*Find(scene, "StartScreen/PlayButton").GetComponent<Button>());
    scene.Frames(1);
}

// Nothing spawns, so nothing ends the run: only the world moves.
void EmptyWorld() {
    GameControl& c = Control();
    c.Def.NoWalls = true;
    c.Def.NoObjects = true;
    for (SpawnPool* pool :
         {c.Pools.Find(PoolSlot::Lettuces), c.Pools.Find(PoolSlot::Tomatoes), c.Pools.Find(PoolSlot::Peppers),
          c.Pools.Find(PoolSlot::HotSauces), c.Pools.Find(PoolSlot::Cheeses), c.Pools.Find(PoolSlot::Tacos),
          c.Pools.Find(PoolSlot::Walls)})
        pool->SpawnTimeFactor = 0.0f;
}

// How far a ground tile is drawn moving, leftwards, in pixels: its jumps forward are code's
// moves, not motion.
class GroundMotion {
  public:
    explicit GroundMotion(SceneObject& tile) : Tile_(tile), Body_(*tile.GetComponent<RigidBody>()) { Next(); }
    float Next() {
        const float travel = Tile_.DrawnPosition().x - Body_.PlacedBy().x;
        const float moved = Last_ - travel;
        Last_ = travel;
        return moved * PixelsPerUnit;
    }

  private:
    SceneObject& Tile_;
    const RigidBody& Body_;
    float Last_ = 0.0f;
};

// How far a parallax tile moved leftwards, in pixels, its own jump forward taken out.
float StripMotion(float before, float after, float width) {
    float moved = before - after;
    if (moved < -width) moved += 2.0f * width;
    return moved * PixelsPerUnit;
}

// Whether the tiles, where they are drawn (and drawn on at their old places), cover the view's
// x from -10 to 10 without a gap.
bool GroundCoversTheView(const std::vector<SceneObject*>& tiles) {
    std::vector<std::pair<float, float>> spans;
    for (SceneObject* tile : tiles) {
        const float half = SceneTuning::GroundTileWidth * 0.5f;
        spans.emplace_back(tile->DrawnPosition().x - half, tile->DrawnPosition().x + half);
        Vec2 ghost;
        float degrees = 0.0f;
        if (tile->DrawnGhost(ghost, degrees)) spans.emplace_back(ghost.x - half, ghost.x + half);
    }
    std::sort(spans.begin(), spans.end());
    float covered = -10.0f;
    for (auto [from, to] : spans)
        if (from <= covered + 1e-3f) covered = std::max(covered, to);
    return covered >= 10.0f;
}

float GroundPixelsPerFrame(float rate) {
    return -Control().SpeedFactor() * Control().Def.ScrollSpeed * PixelsPerUnit / rate;
}

}  // namespace

TEST(DrawnMotion, TheGroundAdvancesByTheSameAmountInEveryFrameAndTheHillsKeepPace) {
    for (float rate : {60.0f, 75.0f, 144.0f}) {
        for (bool levelChange : {false, true}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz" + (levelChange ? ", level change" : ""));
            RealGameScene scene(DataDir(), Drawing(rate));
            EmptyWorld();
            StartRun(scene);
            scene.RunFor(0.5);
            SceneObject& ground0 = Find(scene, "Ground0");
            SceneObject& ground1 = Find(scene, "Ground1");
            SceneObject& hills = Find(scene, "Hills0");
            const float hillsFactor = hills.GetComponent<ParallaxLayer>()->Factor;
            const float hillsWidth = hills.GetComponent<ParallaxLayer>()->Width;
            GroundMotion ground(ground0);
            const float before = GroundPixelsPerFrame(rate);
            // 4.5 s: each tile jumps forward at least once.
            const int frames = static_cast<int>(rate * 4.5f);
            const int change = levelChange ? frames / 2 : frames;
            float after = before;
            const Vec2 jumpsBefore = ground0.GetComponent<RigidBody>()->PlacedBy();
            for (int i = 0; i < frames; ++i) {
                if (i == change) {
                    Control().SetLevel(2);
                    after = GroundPixelsPerFrame(rate);
                }
                const float hillsAt = hills.Position().x;
                scene.Frames(1);
                const float moved = ground.Next();
                const float hillsMoved = StripMotion(hillsAt, hills.Position().x, hillsWidth);
                const float tileGap =
                    std::fmod(ground1.DrawnPosition().x - ground0.DrawnPosition().x + 80.0f, 40.0f);
                EXPECT_NEAR(tileGap, 20.0f, 1e-3f) << "the tiles drawn apart in frame " << i;
                EXPECT_TRUE(GroundCoversTheView({&ground0, &ground1})) << "frame " << i;
                // Two steps after the change every body has taken the new speed.
                const bool settled = i < change || i > change + static_cast<int>(std::ceil(rate * 0.04f));
                if (settled) {
                    EXPECT_NEAR(moved, i < change ? before : after, 1.0f) << "frame " << i;
                    EXPECT_NEAR(hillsMoved, hillsFactor * moved, 0.05f)
                        << "hills against the ground, frame " << i;
                } else {
                    EXPECT_GE(moved, std::min(before, after) - 1.0f) << "frame " << i;
                    EXPECT_LE(moved, std::max(before, after) + 1.0f) << "frame " << i;
                }
            }
            EXPECT_NE(ground0.GetComponent<RigidBody>()->PlacedBy(), jumpsBefore) << "the tile never jumped";
            if (levelChange) {
                EXPECT_GT(after, before) << "the level change sped the world up";
            }
        }
    }
}

// The judder being fixed, so the measure above can see it: drawn at physics poses, the ground
// stands still in one frame of six at 60 Hz and moves a whole step in the others.
TEST(DrawnMotion, DrawnAtItsPhysicsPosesTheGroundStallsInOneFrameOfSix) {
    RealGameScene scene(DataDir(), Drawing(60.0f, false));
    EmptyWorld();
    StartRun(scene);
    scene.RunFor(0.5);
    GroundMotion ground(Find(scene, "Ground0"));
    const float step = -Control().SpeedFactor() * Control().Def.ScrollSpeed * Time::FixedStep * PixelsPerUnit;
    int stalls = 0;
    for (int i = 0; i < 60; ++i) {
        scene.Frames(1);
        const float moved = ground.Next();
        if (moved == 0.0f)
            ++stalls;
        else
            EXPECT_NEAR(moved, step, 1e-3f) << "frame " << i;
    }
    EXPECT_EQ(stalls, 10);
}

// Walls and items come and go through their pools, and the tiles wrap: in every frame each
// moving body is drawn at most the step its velocity makes from where physics has it, never
// somewhere on the way between its parking place and where it is thrown in.
TEST(DrawnMotion, NoBodyIsDrawnOnItsWayAcrossAJump) {
    for (float rate : {60.0f, 144.0f}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        RealGameScene scene(DataDir(), Drawing(rate));
        int wallSpawns = 0;
        Control().Pools.Find(PoolSlot::Walls)->Spawn.Subscribe([&](SpawnEventArgs&) { ++wallSpawns; });
        StartRun(scene);
        // Without the character nothing ends the run.
        Find(scene, "Character").SetActive(false);
        std::vector<std::pair<SceneObject*, RigidBody*>> bodies;
        for (const auto& o : scene.engine->GetScene().Objects())
            if (auto* body = o->GetComponent<RigidBody>();
                body && body->Type() != RigidBody::BodyType::Static)
                bodies.emplace_back(o.get(), body);
        for (int i = 0; i < static_cast<int>(rate * 20.0f); ++i) {
            scene.Frames(1);
            for (auto [object, body] : bodies) {
                if (!object->IsActive()) continue;
                const float off = (object->DrawnPosition() - object->Position()).Length();
                EXPECT_LE(off, body->Velocity().Length() * Time::FixedStep + 0.05f)
                    << object->Name() << " in frame " << i;
            }
        }
        EXPECT_GT(wallSpawns, Control().Pools.Find(PoolSlot::Walls)->PoolSize) << "no wall was reused";
        ASSERT_TRUE(Control().InGame());
    }
}

// The tap is read in its frame and the jump's force acts in the next physics step; whatever
// part of the 60 Hz cycle it comes in, the drawn character is higher by the second frame after.
TEST(DrawnMotion, ATapShowsTheCharacterRisingWithinTwoFrames) {
    for (int phase = 0; phase < 6; ++phase) {
        RealGameScene scene(DataDir(), Drawing(60.0f));
        EmptyWorld();
        StartRun(scene);
        scene.Frames(60 + phase);
        const SceneObject& character = Find(scene, "Character");
        const float standing = character.DrawnPosition().y;
        gametest::GameTestScene::Tap();
        scene.Frames(1);  // the frame that takes the tap
        int framesAfter = 0;
        while (framesAfter < 5 && character.DrawnPosition().y < standing + 1.0f / PixelsPerUnit) {
            scene.Frames(1);
            ++framesAfter;
        }
        EXPECT_LE(framesAfter, 2) << "phase " << phase;
        EXPECT_GE(framesAfter, 1) << "phase " << phase << ": nothing rises before physics has stepped";
    }
}

// A landing from a jump and from the ceiling, at 60 and 144 Hz: the drawn feet never go into
// the ground, and once landed the runner stands at once where it stood before.
TEST(DrawnMotion, ALandingNeverSinksTheCharacterIntoTheGround) {
    for (float rate : {60.0f, 144.0f}) {
        for (int taps : {1, 6}) {
            RealGameScene scene(DataDir(), Drawing(rate));
            EmptyWorld();
            StartRun(scene);
            scene.Frames(60);
            Character& character = *CharacterOf(Control());
            const SpriteRenderer& picture = *character.Object().GetComponent<SpriteRenderer>();
            // Where the picture's feet are drawn: the bottom of the sprite shown.
            auto feet = [&] {
                const Sprite& sprite = *picture.GetSprite();
                return character.Object().DrawnPosition().y - sprite.Pivot().y * sprite.WorldSize().y;
            };
            const float ground = feet();  // standing, settled
            const float standing = character.Object().Position().y;
            float deepestDrawn = 0.0f, deepest = 0.0f;
            for (int i = 0; i < taps; ++i) {
                gametest::GameTestScene::Tap();
                scene.Frames(static_cast<int>(rate * 0.15f));
            }
            for (int frame = 0; frame < static_cast<int>(rate * 3.0f); ++frame) {
                scene.Frames(1);
                deepestDrawn = std::max(deepestDrawn, ground - feet());
                if (!character.IsJumping())
                    deepest = std::max(deepest, standing - character.Object().Position().y);
            }
            ASSERT_FALSE(character.IsJumping()) << "landed";
            EXPECT_LT(deepestDrawn * PixelsPerUnit, 1.0f) << rate << " Hz, " << taps << " taps";
            EXPECT_LT(deepest * PixelsPerUnit, 1.0f) << rate << " Hz, " << taps << " taps";
        }
    }
}

// The bot plays a seeded scene for a minute, dying and restarting as it happens: drawing every
// frame, with or without the poses between steps, gives the very game that not drawing gives.
TEST(DrawnMotion, DrawingChangesNothingTheGameDecides) {
    auto play = [](const EngineOptions& options) {
        RealGameScene scene(DataDir(), options);
        AutoplayBot bot;
        scene.engine->SetBeforeFrame([&] { bot.BeforeFrame(scene.engine->GetScene()); });
        std::ostringstream trace;
        for (int i = 0; i < 60 * 60; ++i) {
            scene.Frames(1);
            if (i % 30 == 0 && Scene::Current()->FindComponent<GameControl>())
                trace << CharacterOf(Control())->Object().Position().y << ' ' << Control().Score() << ';';
        }
        const GameControl& c = Control();
        trace << "\nruns=" << bot.RunsStarted() << " walls=" << bot.WallsCleared()
              << " first-run-walls=" << bot.FirstRunWalls() << '\n'
              << c.Display->ScoreText->Text() << '\n'
              << c.Display->LevelText->Text() << '\n'
              << c.Display->HighScoreText->Text();
        EXPECT_GT(bot.WallsCleared(), 5) << "the bot played";
        return trace.str();
    };
    const std::string plain = play(RealGameScene::Headless());
    EXPECT_EQ(play(Drawing(60.0f, true)), plain);
    EXPECT_EQ(play(Drawing(60.0f, false)), plain);
}
