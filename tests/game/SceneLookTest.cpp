// The look of the real game scene: the help screen's pictures tell the truth about the pools,
// the backdrop strips scroll slower than the ground and only while the run updates, and every
// sound set gives the no-repeat picker a real choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameTestScene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "gamescene/GameScene.h"
#include "gamescene/HelpPictures.h"
#include "gamescene/ParallaxLayer.h"
#include "gamescene/SceneArt.h"
#include "gamescene/SceneSounds.h"

using namespace ZEngine;

namespace {

// The real game scene, headless, with the help pictures on its help screen.
struct LookScene {
    std::unique_ptr<Engine> engine;
    // Builds the whole scene in the constructor, so a test has its objects as soon as it holds a
    // LookScene. The size sets the screen on which the help layout is measured; the default is
    // 16:9.
    explicit LookScene(int width = 1280, int height = 720) {
        // The process id keeps test processes that run side by side from sharing a directory.
        const auto dir =
            std::filesystem::temp_directory_path() / ("zandoro-look-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Comes before the engine is made, so the scene is built against this directory from the
        // start.
        gametest::UseEmptyDataDirectory(dir.string());
        EngineOptions options;
        options.headless = true;
        options.render = false;
        options.width = width;
        options.height = height;
        engine = std::make_unique<Engine>(options);
        // Build takes the session by reference, so the builder carries it in a shared_ptr: copies
        // of the lambda share one session, which lives as long as any of them.
        engine->Start({[session = std::make_shared<RunSession>()](Scene& scene) {
            GameScene::Build(scene, *session);
            // The screens may already show them; then they are not added twice.
            if (!scene.Find("HelpScreen/Pictures")) HelpPictures::Build(scene, *scene.Find("HelpScreen"));
        }});
    }

    GameControl& Control() { return *engine->GetScene().FindComponent<GameControl>(); }
    // Throws with the path instead of handing back null, so a test that asks for a missing object
    // fails with its name and not in a null dereference.
    SceneObject& Find(const std::string& path) const {
        SceneObject* o = engine->GetScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Fixed steps make a frame count a known stretch of game time: 30 frames are half a second, 60
    // a whole one.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Frame(Engine::HeadlessFrame);
    }
};

// Needs a pool with at least one object. The object may still be parked, since its callers read
// only its components.
const SpawnObject& FirstOf(const LookScene& s, const char* pool) {
    return *s.Find(pool).GetComponent<SpawnPool>()->Spawns().front();
}

}  // namespace

TEST(HelpPictures, ShowTheSpritesAndPointsThePoolsReallyUse) {
    LookScene s;
    struct Case {
        const char* pool;
        int entry;
    };
    // The entry is used twice: as the index into HelpPictures::Entries() and as the number at the
    // end of the card's name, so the order of the entries and of the cards must agree.
    const Case cases[] = {{"Lettuces", 0},  {"Tomatoes", 1}, {"Peppers", 2},  {"Cheeses", 3},
                          {"HotSauces", 4}, {"Tacos", 5},    {"WallTacos", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        const SpawnObject& item = FirstOf(s, c.pool);
        // The points sit on a Target or on a WallTaco, depending on the item. An item with neither
        // leaves 0 here, and the comparison below then fails unless the help screen says 0 too.
        int points = 0;
        if (const auto* target = item.Object().GetComponent<Target>()) points = target->Points;
        if (const auto* taco = item.Object().GetComponent<WallTaco>()) points = taco->Points;
        EXPECT_EQ(std::string(HelpPictures::Entries()[static_cast<std::size_t>(c.entry)].points),
                  std::to_string(points));

        const std::string card = "HelpScreen/Pictures/Picture" + std::to_string(c.entry);
        // Wall tacos are held to their points and caption but not to a sprite.
        if (std::string(c.pool) != "WallTacos") {
            EXPECT_EQ(s.Find(card + "/Image").GetComponent<UiImage>()->GetSprite(),
                      item.Object().GetComponent<SpriteRenderer>()->GetSprite())
                << "the picture is the sprite seen in the run";
        }
        // The caption may hold other words; the number just has to appear in it.
        const std::string caption = s.Find(card + "/Caption").GetComponent<Label>()->Text();
        EXPECT_NE(caption.find(std::to_string(points)), std::string::npos) << caption;
    }
}

TEST(HelpPictures, EveryCaptionFitsAndNoPictureCoversTheButtonsFromFourByThreeToSixteenByNine) {
    // 1280 by 720 is 16:9 and 960 by 720 is 4:3. The height stays the same, so the cards have only
    // the width to adapt to.
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        LookScene s(w, h);
        SceneObject& help = s.Find("HelpScreen");
        // The rectangles are read with the screen switched on, and no frame runs before they are.
        help.SetActive(true);
        const ScreenRect done = s.Find("HelpScreen/DoneButton").GetComponent<Button>()->ScreenRectangle();
        const ScreenRect about = s.Find("HelpScreen/AboutButton").GetComponent<Button>()->ScreenRectangle();
        // Strict comparisons, so rectangles that merely share an edge do not overlap: with one
        // from x = 0 to 10 and the other starting at 10, the test 10 < 10 fails.
        const auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        for (std::size_t i = 0; i < HelpPictures::Entries().size(); ++i) {
            SCOPED_TRACE(i);
            const std::string card = "HelpScreen/Pictures/Picture" + std::to_string(i);
            const Label& caption = *s.Find(card + "/Caption").GetComponent<Label>();
            const ScreenRect box = caption.ScreenRectangle();
            // One unit of slack, here for the height and below for the right end of each fragment,
            // keeps rounding in the text layout from failing the test.
            EXPECT_LE(caption.BlockHeight(), box.height + 1.0f);
            for (const Label::Fragment& f : caption.Layout()) EXPECT_LE(f.x + f.width, box.width + 1.0f);
            const ScreenRect image = s.Find(card + "/Image").GetComponent<UiImage>()->ScreenRectangle();
            for (const ScreenRect& r : {box, image}) {
                EXPECT_FALSE(overlap(r, done));
                EXPECT_FALSE(overlap(r, about));
            }
        }
        help.SetActive(false);
    }
}

TEST(ParallaxLayer, StripsScrollAtTheirShareOfTheWorldSpeedOnlyWhileTheRunUpdates) {
    LookScene s;
    // The starting positions are taken after two frames, so whatever the first frames set up is
    // not mistaken for scrolling.
    s.Frames(2);
    SceneObject& hills = s.Find("Hills0");
    SceneObject& clouds = s.Find("Clouds0");
    const float hillsBefore = hills.Position().x, cloudsBefore = clouds.Position().x;
    s.Frames(60);
    EXPECT_EQ(hills.Position().x, hillsBefore) << "the start screen: no run, no scrolling";
    EXPECT_LT(clouds.Position().x, cloudsBefore) << "clouds drift on their own";

    GameControl& control = s.Control();
    control.BeginGame();
    // One frame with the run begun goes by before x is noted, so the 30 measured frames all belong
    // to the run.
    s.Frames(1);
    const auto& layer = *hills.GetComponent<ParallaxLayer>();
    // Negative, because the world moves left. The assertion below also rules out a speed of 0,
    // with which a strip that never moved would pass.
    const float worldSpeed = control.SpeedFactor() * control.Def.ScrollSpeed;
    ASSERT_LT(worldSpeed, 0.0f);
    float x = hills.Position().x;
    s.Frames(30);
    // Thirty frames are 0.5 s. At a world speed of -10, for example, a strip with a factor of 0.2
    // would have to move by -1.
    EXPECT_NEAR(hills.Position().x - x, layer.Factor * worldSpeed * 0.5f, 1e-3f);
    EXPECT_GT(layer.Factor, 0.0f);
    EXPECT_LT(layer.Factor, 1.0f) << "slower than the ground";

    control.SetIsPaused(true);
    x = hills.Position().x;
    s.Frames(30);
    EXPECT_EQ(hills.Position().x, x) << "paused";
}

TEST(ParallaxLayer, ATileThatLeavesOnTheLeftComesBackTwoWidthsOnAndThePairStaysEdgeToEdge) {
    LookScene s;
    s.Control().BeginGame();
    SceneObject& a = s.Find("Mesas0");
    SceneObject& b = s.Find("Mesas1");
    const float width = a.GetComponent<ParallaxLayer>()->Width;
    EXPECT_FLOAT_EQ(a.GetComponent<SpriteRenderer>()->Size().x, width) << "the sprite is one tile wide";
    // The pair starts edge to edge with the left tile 0.01 short of leaving. After a move of d it
    // would be at -width + 0.01 - d; two widths on, that is width + 0.01 - d, exactly one width
    // right of its partner at 0.01 - d. A jump of any other length would open a gap or an overlap.
    a.SetPosition({-width + 0.01f, a.Position().y});
    b.SetPosition({0.01f, b.Position().y});
    s.Frames(10);
    EXPECT_GT(a.Position().x, b.Position().x) << "the left tile jumped ahead";
    EXPECT_NEAR(a.Position().x - b.Position().x, width, 1e-3f);
}

TEST(SceneSounds, EverySoundSetHasAtLeastThreeDistinctClips) {
    const std::pair<const char*, const SceneSounds::Clips*> sets[] = {
        {"jump", &SceneSounds::Jump()},          {"die", &SceneSounds::Die()},
        {"new level", &SceneSounds::NewLevel()}, {"high score", &SceneSounds::HighScore()},
        {"start", &SceneSounds::Start()},        {"taco time", &SceneSounds::TacoTime()},
    };
    for (const auto& [name, clips] : sets) {
        SCOPED_TRACE(name);
        ASSERT_GE(clips->size(), 3u);
        // Vectors compare by their contents, so two clips with equal samples collapse into one
        // entry even if they are separate objects. Three clips of which two are alike give a set
        // of 2, and the size check below fails.
        std::set<std::vector<float>> distinct;
        for (const auto& clip : *clips) {
            // Stops the test before a null clip is dereferenced.
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->Length(), 0.05);
            distinct.insert(clip->Samples());
        }
        EXPECT_EQ(distinct.size(), clips->size()) << "no two clips of a set sound the same";
    }
    for (const auto& clip : {SceneSounds::Explosion(), SceneSounds::Score(), SceneSounds::BackgroundMusic(),
                             SceneSounds::TacoTimeMusic()}) {
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->Length(), 0.1);
    }
    EXPECT_GT(SceneSounds::BackgroundMusic()->Length(), 8.0) << "a loop long enough not to nag";
}

// The autoplay bot, like a player, judges a jump by the runner's outline: the fire of Taco Time
// is drawn around him by a child, and his own picture keeps the runner's size.
TEST(FireballFlames, BurnAroundTheRunnerOnlyInTacoTimeAndLeaveHisOutlineAlone) {
    LookScene s;
    GameControl& control = s.Control();
    control.BeginGame();
    s.Frames(5);
    SceneObject& character = s.Find("Character");
    const SpriteRenderer& runner = *character.GetComponent<SpriteRenderer>();
    const SpriteRenderer& flames = *s.Find("Character/Flames").GetComponent<SpriteRenderer>();
    // The size in an ordinary run, taken before Taco Time begins, is what the Taco Time pictures
    // are measured against.
    const Vec2 runSize = runner.GetSprite()->WorldSize();
    EXPECT_FALSE(flames.Enabled());

    control.SetInTacoTime(true);
    // Holds addresses that are only compared, never followed. More than two of them within the
    // second means at least three different flame pictures.
    std::set<const Sprite*> flicker;
    for (int i = 0; i < 60; ++i) {
        s.Frames(1);
        EXPECT_TRUE(flames.Enabled());
        flicker.insert(flames.GetSprite().get());
        const std::string state = character.GetComponent<Animator>()->CurrentState();
        // The size is compared in these three states only; a picture shown in another state may
        // differ from the running one.
        if (state == "RunHappy" || state == "JumpHappy" || state == "Fireball") {
            EXPECT_EQ(runner.GetSprite()->WorldSize(), runSize) << state;
        }
    }
    EXPECT_GT(flicker.size(), 2u) << "the fire flickers";
    EXPECT_NEAR(flames.Object().Position().x, character.Position().x, 1e-4f);
    EXPECT_NEAR(flames.Object().Position().y, character.Position().y, 1e-4f) << "it goes where he goes";

    control.SetInTacoTime(false);
    // The flames get a frame to notice that Taco Time is over before they are looked at.
    s.Frames(1);
    EXPECT_FALSE(flames.Enabled());
}

// The sun's glow is worked out texel by texel; it must look as its 28 faint discs laid over one
// another would, edges and all, and the bright disc must sit on it unchanged.
TEST(SceneArt, TheSunsGlowIsItsFaintDiscsLaidOverOneAnother) {
    // At a phone's detail, between whole texels (each test runs in a process of its own).
    SpriteImage::SetDrawingDetail(2.6f);
    const SpriteImage& sun = SceneArt::Sun()->Image();
    // Takes its detail from the sun, so both images have the same texel grid and can be compared
    // texel by texel.
    SpriteImage discs(192, 192, sun.Detail());
    // The radii run from 96 down to 42 in steps of 2. A texel between radius 40 and 42 lies under
    // all 28 discs and ends at an alpha of about 1 - (1 - 6/255)^28 = 0.49, while one near the rim
    // has a single layer of 6/255.
    for (int i = 0; i < 28; ++i)
        discs.FillCircle(96, 96, 96.0f - static_cast<float>(i) * 2.0f,
                         {1.0f, 244 / 255.0f, 200 / 255.0f, 6 / 255.0f});
    // Opaque, so it replaces the glow inside radius 40; the lighter disc then does the same inside
    // 34.
    discs.FillCircle(96, 96, 40, {1.0f, 236 / 255.0f, 160 / 255.0f, 1.0f});
    discs.FillCircle(96, 96, 34, {1.0f, 248 / 255.0f, 214 / 255.0f, 1.0f});
    ASSERT_EQ(sun.TexelWidth(), discs.TexelWidth());
    float worstAlpha = 0.0f, worstColour = 0.0f;
    for (int y = 0; y < sun.TexelHeight(); ++y)
        for (int x = 0; x < sun.TexelWidth(); ++x) {
            const Color a = sun.GetTexel(x, y), b = discs.GetTexel(x, y);
            worstAlpha = std::max(worstAlpha, std::abs(a.a - b.a));
            // A fully transparent texel has no visible colour, so only its alpha counts.
            if (b.a > 0.0f)
                worstColour =
                    std::max({worstColour, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    // Drawn disc by disc, each blend is rounded to a byte: a few steps of 1/255 apart at most.
    EXPECT_LE(worstAlpha * 255.0f, 4.0f);
    EXPECT_LE(worstColour * 255.0f, 2.0f);
    // Nothing outside the largest disc, and the glow fades outwards all the way to it.
    const int centre = sun.TexelWidth() / 2;
    // The corner is about 136 units from the centre, well beyond the largest radius of 96.
    EXPECT_EQ(sun.GetTexel(0, 0).a, 0.0f);
    // Starts at 41 units, just outside the bright disc, and stops one texel early because each
    // step also reads its right-hand neighbour.
    for (int x = centre + static_cast<int>(41 * sun.Detail()); x + 1 < sun.TexelWidth(); ++x)
        EXPECT_GE(sun.GetTexel(x, centre).a, sun.GetTexel(x + 1, centre).a) << x;
}
