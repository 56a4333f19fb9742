#include "gamescene/GameScene.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "game/RunCommands.h"
#include "game/RunPools.h"
#include "game/RunSession.h"
#include "game/RunTape.h"
#include "game/ScreenFlow.h"
#include "gamescene/CharacterAnimation.h"
#include "gamescene/FireballFlames.h"
#include "gamescene/GamepadControls.h"
#include "gamescene/ItemTemplates.h"
#include "gamescene/KeyboardControls.h"
#include "gamescene/ParallaxLayer.h"
#include "gamescene/PointerHiding.h"
#include "gamescene/RunDisplayLayout.h"
#include "gamescene/SceneArt.h"
#include "gamescene/SceneTuning.h"
#include "gamescene/ScreenLayout.h"
#include "gamescene/SoundBoard.h"
#include "gamescene/WorldTableLayout.h"
#include "presentation/Dialogs.h"
#include "presentation/FixedAspectRatio.h"
#include "world/Explosion.h"
#include "world/RepeatingBackground.h"
#include "world/ScrollingObject.h"
#include "world/SpawnPool.h"
#include "world/Tell.h"

using namespace ZEngine;

namespace GameScene {
namespace {
using namespace SceneTuning;

void BuildCamera(Scene& scene) {
    auto& o = scene.CreateObject("Camera");
    o.SetTag(Camera::MainCameraTag);
    auto& camera = o.AddComponent<Camera>();
    camera.SetOrthographicSize(CameraHalfHeight);
    camera.SetClearColor({0.35f, 0.62f, 0.9f, 1});
    // The picture keeps 16:9 on any screen; the bars beside or above it are black.
    o.AddComponent<FixedAspectRatio>();
}

// The sky and the sun stand still; behind the ground three strips scroll at a share of the
// world's speed, the farther the slower, which gives the desert its depth.
void BuildBackdrop(Scene& scene, GameControl& control) {
    auto& sky = scene.CreateObject("Sky");
    auto& skyRenderer = sky.AddComponent<SpriteRenderer>(SceneArt::Sky(), -100);
    skyRenderer.SetSize(Vec2{24.0f, CameraHalfHeight * 2.0f});
    auto& sun = scene.CreateObject("Sun");
    sun.SetPosition({-2.5f, 3.1f});
    sun.AddComponent<SpriteRenderer>(SceneArt::Sun(), -99);

    struct Strip {
        const char* name;
        SceneArt::SpritePtr sprite;
        float bottom, factor, drift;
        int order;
    };
    const Strip strips[] = {
        {"Clouds", SceneArt::Clouds(), 0.4f, 0.04f, -0.25f, -97},
        {"Mesas", SceneArt::FarMesas(), GroundLine + 0.3f, 0.1f, 0.0f, -96},
        {"Hills", SceneArt::Hills(), GroundLine - 0.3f, 0.3f, 0.0f, -90},
    };
    for (const Strip& strip : strips) {
        for (int i = 0; i < 2; ++i) {
            auto& tile = scene.CreateObject(std::string(strip.name) + std::to_string(i));
            tile.SetPosition({24.0f * static_cast<float>(i), strip.bottom});
            tile.AddComponent<SpriteRenderer>(strip.sprite, strip.order);
            auto& layer = tile.AddComponent<ParallaxLayer>();
            layer.Factor = strip.factor;
            layer.Drift = strip.drift;
            layer.Width = 24.0f;
            layer.Control = &control;
        }
    }
}

// The static ground the character stands on, and the two scrolling tiles that show it.
void BuildGround(Scene& scene, RunView& run) {
    auto& platform = scene.CreateObject("Platform");
    platform.SetPosition({0.0f, GroundLine - 1.0f});
    platform.AddComponent<PolygonCollider>(PolygonCollider::Box({60.0f, 2.0f}));
    for (int i = 0; i < 2; ++i) {
        auto& tile = scene.CreateObject("Ground" + std::to_string(i));
        tile.SetPosition({GroundTileWidth * static_cast<float>(i), GroundLine - GroundTileHeight * 0.5f});
        // Drawn over the walls, so that walls seem to stand in the ground.
        tile.AddComponent<SpriteRenderer>(SceneArt::GroundTile(), 3);
        // No shapes, nothing to meet: it coasts outside the physics world, moved all the same.
        tile.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic).SetSimulated(false);
        tile.AddComponent<ScrollingObject>().Run = &run;
        tile.AddComponent<RepeatingBackground>().Run = &run;
    }
}

Character& BuildCharacter(Scene& scene, GameControl& control) {
    auto& o = scene.CreateObject("Character");
    o.SetPosition({CharacterX, CharacterStartY});
    o.AddComponent<SpriteRenderer>(SceneArt::CharacterRun().front(), 10);
    auto& body = o.AddComponent<RigidBody>(RigidBody::BodyType::Dynamic);
    body.SetFixedRotation(true);
    auto& run = o.AddComponent<PolygonCollider>(PolygonCollider::Box(CharacterSize));
    auto& jump = o.AddComponent<PolygonCollider>(PolygonCollider::Box(CharacterJumpSize),
                                                 Vec2{0.0f, CharacterJumpOffsetY});
    auto& die = o.AddComponent<PolygonCollider>(PolygonCollider::Box(CharacterDieSize), Vec2{0.0f, -0.3f});
    jump.SetEnabled(false);
    die.SetEnabled(false);
    body.SetMass(CharacterMass);
    auto& character = o.AddComponent<Character>();
    character.Run = &control;
    character.PlayAreaLeft = -ViewHalfWidth;
    character.PlayAreaRight = ViewHalfWidth;
    character.PlayAreaDepth = CharacterSize.y;  // its head would be under the ground
    character.ColliderRun = &run;
    character.ColliderJump = &jump;
    character.ColliderDie = &die;
    CharacterAnimation::Build(o.AddComponent<Animator>(), character);
    return character;
}

struct PoolSettings {
    PoolSlot slot;  // also names the pool's object
    int size;
    float low, high, factor;
    Scene::Template prefab;
};

SpawnPool& BuildPool(Scene& scene, const PoolSettings& s, RunView& run) {
    auto& pool = scene.CreateObject(RunPools::Name(s.slot)).AddComponent<SpawnPool>();
    pool.Run = &run;
    pool.PoolSize = s.size;
    pool.SpawnTimeLow = s.low;
    pool.SpawnTimeHigh = s.high;
    pool.SpawnTimeFactor = s.factor;
    // Each pool parks its objects apart from the others, in the order of the slots.
    pool.Offscreen = {40.0f + 4.0f * static_cast<float>(s.slot), ParkingY};
    pool.Prefab = s.prefab;
    return pool;
}

// Pool sizes cover the most objects of a kind in view at once; intervals keep the screen busy
// without crowding: a wall every 2.2 to 3.6 s gives a player at least 1.4 s of ground between two.
void BuildPools(Scene& scene, GameControl& c) {
    using ItemTemplates::Target;
    const PoolSettings pools[] = {
        {PoolSlot::Lettuces, 3, 4.0f, 9.0f, 1.0f, Target(SceneArt::Lettuce(), 50, false, c)},
        {PoolSlot::Tomatoes, 3, 5.0f, 10.0f, 1.0f, Target(SceneArt::Tomato(), 100, false, c)},
        {PoolSlot::Peppers, 3, 6.0f, 12.0f, 1.0f, Target(SceneArt::Pepper(), 150, false, c)},
        {PoolSlot::HotSauces, 2, 8.0f, 14.0f, 1.0f, Target(SceneArt::HotSauce(), 250, false, c)},
        {PoolSlot::Cheeses, 3, 7.0f, 13.0f, 1.0f, Target(SceneArt::Cheese(), 200, false, c)},
        // Factor 4 at level 1 (a taco every 20 to 40 s); the controller sets it from level 2 on.
        {PoolSlot::Tacos, 2, 5.0f, 10.0f, 4.0f, Target(SceneArt::Taco(), 500, true, c)},
        // Only in Taco Time, at factor 0.04: a shower every 0.2 to 0.4 s. Not tagged "Taco": a
        // shower taco caught just after Taco Time ends would start the next one, and a player who
        // stopped playing would stay a fireball for ever. Untagged, they stay in flight and score.
        {PoolSlot::TacoTimeTacos, 12, 5.0f, 10.0f, 0.0f, Target(SceneArt::TacoTimeTaco(), 100, false, c)},
        {PoolSlot::Walls, 4, 2.2f, 3.6f, 1.0f, ItemTemplates::Wall(c)},
        {PoolSlot::WallTacos, 3, 1.0f, 1.0f, 0.0f, ItemTemplates::WallTaco(1000, c)},
        {PoolSlot::ScoreTexts, 10, 1.0f, 1.0f, 0.0f, ItemTemplates::ScoreText(c)},
    };
    for (const PoolSettings& row : pools) c.Pools.Set(row.slot, BuildPool(scene, row, c));
}

void BuildEffects(Scene& scene, GameControl& c, Character& character) {
    auto& tell = scene.CreateObject("Tell");
    tell.SetPosition({40.0f, GroundLine + 0.5f});
    c.Tell = &tell.AddComponent<SpriteRenderer>(SceneArt::Tell(), 6);
    tell.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
    tell.AddComponent<ScrollingObject>().Run = &c;
    tell.AddComponent<::Tell>().Run = &c;
    tell.SetActive(false);

    auto& explosion = scene.CreateObject("Explosion");
    // Walls blow up where they stand: the blast sits low, over the part of a wall above ground.
    explosion.SetPosition({-40.0f, GroundLine + 1.3f});
    explosion.AddComponent<SpriteRenderer>(SceneArt::Explosion().front(), 12);
    explosion.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
    explosion.AddComponent<ScrollingObject>().Run = &c;
    auto& effect = explosion.AddComponent<::Explosion>();
    auto& animator = explosion.AddComponent<Animator>();
    animator.AddState({"Idle", {SceneArt::Explosion().back()}, 1.0f, true});
    // Ten frames in half a second: the wall is gone before the next one comes.
    animator.AddState({"Explosion", SceneArt::Explosion(), 20.0f, false});
    animator.SetEvents("Explosion", nullptr, [&effect] { effect.OnEnd(); });
    c.Explosion = &animator;
    explosion.SetActive(false);

    // The fire around the runner in Taco Time, on a child so the runner keeps his own outline.
    auto& flames = scene.CreateObject("Flames", &character.Object());
    flames.SetPosition(character.Object().Position());
    flames.AddComponent<SpriteRenderer>(SceneArt::FireballFlames().front(), 9);
    auto& fire = flames.AddComponent<FireballFlames>();
    fire.Owner = &character;
    fire.Frames = SceneArt::FireballFlames();

    auto& dust = scene.CreateObject("Dust");
    dust.AddComponent<SpriteRenderer>(SceneArt::Dust().front(), 11);
    dust.AddComponent<Animator>().AddState({"Dust", SceneArt::Dust(), 10.0f, false});
    dust.SetActive(false);
    c.Dust = &dust;

    auto& confusion = scene.CreateObject("Confusion");
    confusion.AddComponent<SpriteRenderer>(SceneArt::Confusion().front(), 11);
    confusion.AddComponent<Animator>().AddState({"Confusion", SceneArt::Confusion(), 12.0f, true});
    confusion.SetActive(false);
    c.Confusion = &confusion;
}

void BuildScoreCanvas(Scene& scene, GameControl& c) {
    auto& layer = scene.CreateObject("ScoreCanvas");
    auto& canvas = layer.AddComponent<Canvas>();
    canvas.SetWorldSpace(true);
    canvas.SetSortOrder(5);
    c.ScoreCanvas = &layer;
}
}  // namespace

namespace {
// A part left out is a fault of this builder: said at once, by name, not met as a crash later.
void CheckWhole(const GameControl& control, const RunCommands& commands) {
    const char* missing = control.FirstMissing();
    if (!missing) missing = commands.FirstMissing();
    if (missing) throw std::runtime_error(std::string("game scene: built without its ") + missing);
}
}  // namespace

// The art is drawn once, at the first scene: at the resolution this screen shows the 16:9
// picture, so that it is not stretched soft on a high-density screen.
void ChooseArtDetail() {
    static bool chosen = false;
    if (chosen) return;
    chosen = true;
    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    const float pictureHeight = std::min(height, width * 9.0f / 16.0f);
    SpriteImage::SetDrawingDetail(pictureHeight / (2.0f * CameraHalfHeight * SceneArt::PixelsPerUnit));
}

void Build(Scene& scene, RunSession& session) {
    ChooseArtDetail();
    if (session.Tape) session.Tape->SceneStarted(session);
    BuildCamera(scene);
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    // The controller comes first: everything that scrolls or spawns registers with it.
    auto& controlObject = scene.CreateObject("GameControl");
    auto& control = controlObject.AddComponent<GameControl>();
    control.Session = &session;
    auto& flow = controlObject.AddComponent<ScreenFlow>();
    flow.Dialogs = &controlObject.AddComponent<Orvane::Dialogs>();
    control.Screens = &flow;
    auto& commands = controlObject.AddComponent<RunCommands>();
    commands.Run = &control;
    commands.Screens = &flow;
    controlObject.AddComponent<KeyboardControls>().Commands = &commands;
    controlObject.AddComponent<GamepadControls>().Commands = &commands;
    controlObject.AddComponent<PointerHiding>().Control = &control;
    BuildBackdrop(scene, control);
    BuildGround(scene, control);
    Character& character = BuildCharacter(scene, control);
    control.Runner = &character;
    commands.Player = &character;
    BuildPools(scene, control);
    BuildEffects(scene, control, character);
    BuildScoreCanvas(scene, control);
    SoundBoard::Build(scene, control.Sounds);
    RunDisplayLayout::Build(scene, control, commands);
    ScreenLayout::Build(scene, control, flow);
    WorldTableLayout::Build(scene, control, flow);
    CheckWhole(control, commands);
}

Scene::Builder Builder(RunTape* tape, bool keepsTable, unsigned firstDay, ReplayBook* replays) {
    auto session = std::make_shared<RunSession>();
    session->Replays = replays;
    session->Tape = tape;
    session->KeepsTable = keepsTable;
    session->NextDay = firstDay;
    return [session](Scene& scene) { Build(scene, *session); };
}
}  // namespace GameScene
