// Drawing between physics steps: a moving body is drawn advancing evenly at any display rate,
// a move made by code is drawn at once (never on the way, never apart from what moves with it),
// children move with their parent's body, and with interpolation off the physics pose is drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

using namespace ZEngine;

namespace {

// 640 x 90 pixels, camera half height 0.5: 90 pixels a unit, x from -3.56 to 3.56.
constexpr int Width = 640;
constexpr int Height = 90;
constexpr float PixelsPerUnit = 90.0f;
constexpr float Speed = 6.0f;  // units per second: 10.8 pixels a physics step

std::shared_ptr<const Sprite> WhiteSquare() {
    SpriteImage image(20, 20);
    image.FillRect(0, 0, 20.0f, 20.0f, Color::White());
    return Sprite::Make(std::move(image), 40.0f);  // half a unit wide
}

// Calls a function from one of the object's hooks.
struct Hook : Component {
    std::function<void(SceneObject&)> onFrame, onStep;
    void OnFrame() override {
        if (onFrame) onFrame(Object());
    }
    void OnPhysicsStep() override {
        if (onStep) onStep(Object());
    }
};

// A headless engine drawing every frame: a camera and the bodies a test adds.
class Stage {
  public:
    explicit Stage(float frameRate, bool interpolate = true) {
        EngineOptions options;
        options.headless = true;
        options.width = Width;
        options.height = Height;
        options.frameRate = frameRate;
        options.interpolate = interpolate;
        Engine_ = std::make_unique<Engine>(options);
        Engine_->Start({[](Scene& scene) {
            auto& o = scene.CreateObject("Camera");
            o.SetTag(Camera::MainCameraTag);
            auto& camera = o.AddComponent<Camera>();
            camera.SetOrthographicSize(0.5f);
            camera.SetClearColor(Color::Black());
        }});
    }
    ~Stage() { Engine_.reset(); }

    // A kinematic (or, with gravity off, dynamic) body with a white square, moving at velocity.
    SceneObject& Mover(const std::string& name, Vec2 at, Vec2 velocity,
                       RigidBody::BodyType type = RigidBody::BodyType::Kinematic) {
        return Engine_->GetScene().Instantiate(
            [&](SceneObject& o) {
                o.SetPosition(at);
                o.AddComponent<SpriteRenderer>(WhiteSquare());
                auto& body = o.AddComponent<RigidBody>(type);
                body.SetGravityScale(0.0f);
                body.SetVelocity(velocity);
                o.AddComponent<Hook>();
            },
            name);
    }
    void Frame() { Engine_->Frame(); }
    Engine& GetEngine() { return *Engine_; }

    // The left edge, in pixels, of the first white run in the picture's middle row.
    float LeftEdge() {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("zandoro-drawn-pose-" + std::to_string(::getpid()) + ".png"))
                                     .string();
        Engine_->Screenshot(path);
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) throw std::runtime_error(IMG_GetError());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + (Height / 2) * rgba->pitch;
        float edge = -1.0f;
        for (int x = 0; x < Width && edge < 0.0f; ++x)
            if (row[x * 4] > 128) edge = static_cast<float>(x);
        SDL_FreeSurface(rgba);
        std::filesystem::remove(path);
        return edge;
    }

  private:
    std::unique_ptr<Engine> Engine_;
};

// How far the square is drawn moving in each of `frames` frames, in pixels.
std::vector<float> Advances(Stage& stage, int frames) {
    std::vector<float> advances;
    float last = stage.LeftEdge();
    for (int i = 0; i < frames; ++i) {
        stage.Frame();
        const float edge = stage.LeftEdge();
        advances.push_back(edge - last);
        last = edge;
    }
    return advances;
}

}  // namespace

TEST(PhysicsDrawnPose, AMovingBodyAdvancesByTheSameAmountInEveryFrameAtEveryDisplayRate) {
    for (float rate : {60.0f, 75.0f, 120.0f, 144.0f}) {
        Stage stage(rate);
        stage.Mover("Mover", {-3.0f, 0.0f}, {Speed, 0.0f});
        stage.Frame();
        const float expected = Speed * PixelsPerUnit / rate;
        const std::vector<float> advances = Advances(stage, static_cast<int>(rate * 0.3f));
        for (std::size_t i = 0; i < advances.size(); ++i)
            EXPECT_NEAR(advances[i], expected, 1.0f) << rate << " Hz, frame " << i;
    }
}

TEST(PhysicsDrawnPose, WithInterpolationOffTheBodyStallsInOneFrameOfSixAt60Hz) {
    Stage stage(60.0f, false);
    SceneObject& mover = stage.Mover("Mover", {-3.0f, 0.0f}, {Speed, 0.0f});
    stage.Frame();
    const std::vector<float> advances = Advances(stage, 12);
    int stalls = 0;
    for (float a : advances) stalls += a == 0.0f;
    EXPECT_EQ(stalls, 2) << "five physics steps in six frames";
    EXPECT_EQ(mover.DrawnPosition(), mover.Position());
}

TEST(PhysicsDrawnPose, TheDrawnPoseLagsThePhysicsPoseByTheStepFractionStillToCome) {
    Stage stage(144.0f);
    SceneObject& mover = stage.Mover("Mover", {-3.0f, 0.0f}, {Speed, 0.0f});
    stage.Frame();
    for (int i = 0; i < 30; ++i) {
        stage.Frame();
        const float behind = (1.0f - Time::StepFraction()) * Time::FixedStep * Speed;
        EXPECT_NEAR(mover.DrawnPosition().x, mover.Position().x - behind, 1e-4f) << "frame " << i;
        EXPECT_EQ(mover.DrawnPosition().y, mover.Position().y);
    }
}

// A tile of a strip jumps forward by code as the ground does; the other tile moves in step.
// Wherever the jump is made, each frame draws each tile either moved on by the frame's share of
// its motion or by that and the whole jump: never on the way, never apart from its neighbour.
// Until the next step a tile that jumped is also drawn going on at its old place, where the
// frame before left it.
TEST(PhysicsDrawnPose, ABodyMovedByCodeIsDrawnMovedWholeAndInStepWithItsNeighbour) {
    constexpr float Tile = 2.0f;
    enum class Where { Frame, PhysicsStep, BetweenFrames };
    for (Where where : {Where::Frame, Where::PhysicsStep, Where::BetweenFrames}) {
        for (float rate : {60.0f, 144.0f}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, jump in case " +
                         std::to_string(static_cast<int>(where)));
            Stage stage(rate);
            SceneObject& a = stage.Mover("A", {0.0f, 0.0f}, {-Speed, 0.0f});
            SceneObject& b = stage.Mover("B", {Tile, 0.0f}, {-Speed, 0.0f});
            int jumps = 0;
            auto wrap = [&](SceneObject& o) {
                if (o.Position().x >= -Tile) return;
                o.SetPosition({o.Position().x + 2.0f * Tile, 0.0f});
                ++jumps;
            };
            for (SceneObject* o : {&a, &b}) {
                Hook* hook = o->GetComponent<Hook>();
                if (where == Where::Frame) hook->onFrame = wrap;
                if (where == Where::PhysicsStep) hook->onStep = wrap;
            }
            stage.Frame();
            int drawnJumps = 0;
            // Where each tile was drawn in the frame before, and where its old place was drawn.
            struct Track {
                SceneObject* tile;
                float drawn;
                float old;
            };
            std::vector<Track> tracks = {{&a, a.DrawnPosition().x, a.DrawnPosition().x},
                                         {&b, b.DrawnPosition().x, b.DrawnPosition().x}};
            const float perFrame = -Speed / rate;
            for (int i = 0; i < static_cast<int>(rate * 1.5f); ++i) {
                stage.Frame();
                const float gap =
                    std::fmod(b.DrawnPosition().x - a.DrawnPosition().x + 4.0f * Tile, 2.0f * Tile);
                EXPECT_NEAR(gap, Tile, 1e-4f) << "frame " << i;
                for (Track& t : tracks) {
                    const float drawn = t.tile->DrawnPosition().x;
                    const float moved = drawn - t.drawn;
                    const bool jumped = std::fabs(moved - 2.0f * Tile - perFrame) < 1e-3f;
                    drawnJumps += jumped;
                    if (!jumped) {
                        EXPECT_NEAR(moved, perFrame, 1e-3f) << t.tile->Name() << " in frame " << i;
                    }
                    Vec2 ghost;
                    float degrees = 0.0f;
                    if (t.tile->DrawnGhost(ghost, degrees)) {
                        EXPECT_NEAR(ghost.x - t.old, perFrame, 1e-3f)
                            << t.tile->Name() << "'s old place, frame " << i;
                        t.old = ghost.x;
                    } else {
                        t.old = drawn;
                    }
                    t.drawn = drawn;
                }
                if (where == Where::BetweenFrames) {
                    wrap(a);
                    wrap(b);
                }
            }
            EXPECT_GE(jumps, 2) << "both tiles jumped";
            EXPECT_EQ(drawnJumps, jumps) << "each jump drawn once, whole";
        }
    }
}

// Two tiles as wide as the view, laid edge to edge: the one that leaves the view on the left
// jumps to the front. The picture never shows a gap at the left edge while the other comes in.
TEST(PhysicsDrawnPose, TilesJumpingToTheFrontLeaveNoGapInThePicture) {
    constexpr float View = Width / PixelsPerUnit;
    for (float rate : {60.0f, 75.0f, 144.0f}) {
        Stage stage(rate);
        std::vector<SceneObject*> tiles;
        for (int i = 0; i < 2; ++i) {
            SceneObject& tile =
                stage.Mover("Tile" + std::to_string(i), {View * static_cast<float>(i), 0.0f}, {-Speed, 0.0f});
            tile.GetComponent<SpriteRenderer>()->SetSize(
                Vec2{View + 0.02f, 0.5f});  // a hair over, for rounding
            tile.GetComponent<Hook>()->onFrame = [View](SceneObject& o) {
                if (o.Position().x < -View) o.SetPosition({o.Position().x + 2.0f * View, 0.0f});
            };
            tiles.push_back(&tile);
        }
        // From the first step on: a body made moving is drawn behind where it was made.
        for (int i = 0; i < 3; ++i) stage.Frame();
        for (int i = 0; i < static_cast<int>(rate * 2.6f); ++i) {
            stage.Frame();
            EXPECT_EQ(stage.LeftEdge(), 0.0f) << rate << " Hz, frame " << i;
        }
        EXPECT_GT(tiles[0]->GetComponent<RigidBody>()->PlacedBy().x, 0.0f) << "the first tile jumped";
    }
}

TEST(PhysicsDrawnPose, ABodyPutSomewhereElseAtRestIsDrawnExactlyThere) {
    Stage stage(144.0f);
    SceneObject& item = stage.Mover("Item", {-3.0f, 0.0f}, {Speed, 0.0f}, RigidBody::BodyType::Dynamic);
    for (int i = 0; i < 4; ++i) stage.Frame();
    // Parked far away and hidden, then thrown in again elsewhere, as a pool does.
    item.GetComponent<RigidBody>()->SetVelocity({});
    item.SetPosition({40.0f, 30.0f});
    item.SetActive(false);
    stage.Frame();
    // Just after a step, so that the next frame draws before the next one.
    while (Time::StepFraction() > 0.3f) stage.Frame();
    item.SetActive(true);
    item.SetPosition({1.0f, 0.2f});
    const float leftEdge = (1.0f - 0.25f + 3.5556f) * PixelsPerUnit;
    for (int i = 0; i < 3; ++i) {
        stage.Frame();
        EXPECT_NEAR(item.DrawnPosition().x, 1.0f, 1e-5f) << "frame " << i;
        EXPECT_NEAR(item.DrawnPosition().y, 0.2f, 1e-5f) << "frame " << i;
        EXPECT_NEAR(stage.LeftEdge(), leftEdge, 1.5f) << "frame " << i;
    }
}

TEST(PhysicsDrawnPose, AChildIsDrawnMovedWithItsParentsBody) {
    Stage stage(144.0f);
    SceneObject& parent = stage.Mover("Parent", {-3.0f, 0.0f}, {Speed, 0.0f});
    SceneObject& child = stage.GetEngine().GetScene().CreateObject("Child", &parent);
    child.SetLocalPosition({0.0f, 0.3f});
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        stage.Frame();
        const Vec2 parentOffset = parent.DrawnPosition() - parent.Position();
        const Vec2 childOffset = child.DrawnPosition() - child.Position();
        EXPECT_NEAR(childOffset.x, parentOffset.x, 1e-5f) << "frame " << i;
        EXPECT_NEAR(childOffset.y, parentOffset.y, 1e-5f) << "frame " << i;
        largest = std::max(largest, std::fabs(parentOffset.x));
    }
    EXPECT_GT(largest, 0.01f) << "the parent was drawn between steps at all";
}

TEST(PhysicsDrawnPose, ASpinningBodyTurnsByTheSameAngleInEveryFrame) {
    constexpr float DegreesPerSecond = 288.0f;
    Stage stage(144.0f);
    SceneObject& spinner = stage.Mover("Spinner", {0.0f, 0.0f}, {}, RigidBody::BodyType::Dynamic);
    spinner.GetComponent<RigidBody>()->SetAngularVelocity(DegreesPerSecond);
    stage.Frame();
    stage.Frame();
    float last = spinner.DrawnRotation();
    for (int i = 0; i < 30; ++i) {
        stage.Frame();
        EXPECT_NEAR(spinner.DrawnRotation() - last, DegreesPerSecond / 144.0f, 0.01f) << "frame " << i;
        last = spinner.DrawnRotation();
    }
}

TEST(PhysicsDrawnPose, TheDisplayRateMustBeAFiniteNumberAboveZero) {
    for (float rate :
         {0.0f, -60.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EngineOptions options;
        options.headless = true;
        options.frameRate = rate;
        EXPECT_THROW(Engine engine(options), std::invalid_argument) << rate;
    }
}

TEST(PhysicsDrawnPose, AHeadlessFrameLastsOneRefreshOfTheSimulatedDisplay) {
    Stage stage(144.0f);
    for (int i = 0; i < 144; ++i) stage.Frame();
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-4);
    EXPECT_EQ(Time::FrameCount(), 144);
}
