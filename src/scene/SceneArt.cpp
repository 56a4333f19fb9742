/*
 * Paints the game's sprites in code, as simple shapes laid over each other on a SpriteImage whose
 * y grows downwards. Each public function owns a static slot and goes through Cached or
 * CachedFrames, so the first call draws and later calls hand out the same sprites. The running,
 * jumping, flipping, burning and dead characters all come from DrawRunner with different poses.
 * Later shapes cover earlier ones, so the order of the drawing calls is part of the picture:
 * usually a dark shape first, then a slightly smaller coloured one that leaves a rim.
 */
#include "scene/SceneArt.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace SceneArt {
namespace {

// Maps channels of 0..255 to the 0..1 of Color: 51 becomes 0.2.
constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

constexpr Color Outline = Rgb(40, 28, 22);
constexpr Color Skin = Rgb(224, 172, 120);
constexpr Color Poncho = Rgb(214, 58, 48);
constexpr Color PonchoStripe = Rgb(250, 206, 64);
constexpr Color Hat = Rgb(236, 196, 90);
constexpr Color HatBand = Rgb(46, 140, 78);
constexpr Color Trousers = Rgb(52, 60, 110);

// Draws once and keeps the sprite for the life of the process.
SpritePtr Cached(SpritePtr& slot, const std::function<SpritePtr()>& make) {
    // The slot is the caller's own static: two pictures sharing one would both show whichever was
    // drawn first.
    if (!slot) slot = make();
    return slot;
}

Frames CachedFrames(Frames& slot, const std::function<Frames()>& make) {
    // An empty list means not drawn yet, so make has to return at least one frame or it runs again
    // at each call.
    if (slot.empty()) slot = make();
    return slot;
}

// The pivot is a fraction of the image's size; the default is its middle.
SpritePtr Make(SpriteImage image, Vec2 pivot = {0.5f, 0.5f}) {
    return Sprite::Make(std::move(image), PixelsPerUnit, pivot);
}

// The runner: 64 x 84 pixels. legs: -1..1 stride; happy: arms up and a grin; fire: fire colours.
struct Pose {
    // The poses further down are written without names, as {stride, happy, tucked, dead}, so the
    // order of these fields must stay.
    float stride = 0.0f;
    bool happy = false;
    bool tucked = false;  // knees up, as in a jump
    bool dead = false;
};

// Paints from back to front: legs, arms, poncho, head, face, hat. The coordinates are made for an
// image of 64 x 84, with cx as its middle column; dy is added to every y and so shifts the whole
// figure. What the image already holds stays visible around the runner.
void DrawRunner(SpriteImage& im, const Pose& pose, float dy = 0.0f) {
    const float cx = 32.0f;
    // Legs.
    if (!pose.tucked) {
        // A positive stride spreads the feet, a negative one crosses them: 1 puts them at x 17 and
        // 47, -1 at 35 and 29.
        const float s = pose.stride * 9.0f;
        im.DrawLine({cx - 6, 62 + dy}, {cx - 6 - s, 80 + dy}, 7, Outline);
        im.DrawLine({cx + 6, 62 + dy}, {cx + 6 + s, 80 + dy}, 7, Outline);
        // The trousers are 2.5 pixels narrower than the outline and end one pixel earlier, which
        // leaves a rim on both sides and at the foot.
        im.DrawLine({cx - 6, 62 + dy}, {cx - 6 - s, 79 + dy}, 4.5f, Trousers);
        im.DrawLine({cx + 6, 62 + dy}, {cx + 6 + s, 79 + dy}, 4.5f, Trousers);
    } else {
        // Shorter legs that end at y 70 instead of 80; stride has no effect here.
        im.DrawLine({cx - 8, 60 + dy}, {cx - 14, 70 + dy}, 7, Outline);
        im.DrawLine({cx + 8, 60 + dy}, {cx + 14, 70 + dy}, 7, Outline);
        im.DrawLine({cx - 8, 60 + dy}, {cx - 14, 69 + dy}, 4.5f, Trousers);
        im.DrawLine({cx + 8, 60 + dy}, {cx + 14, 69 + dy}, 4.5f, Trousers);
    }
    // Arms.
    const float armY = pose.happy ? 24.0f : 50.0f;
    // The arms start at y 42, so a hand at 24 is raised and one at 50 hangs down.
    im.DrawLine({cx - 12, 42 + dy}, {cx - 24, armY + dy}, 6, Outline);
    im.DrawLine({cx + 12, 42 + dy}, {cx + 24, armY + dy}, 6, Outline);
    im.DrawLine({cx - 12, 42 + dy}, {cx - 24, armY + dy}, 3.5f, Skin);
    im.DrawLine({cx + 12, 42 + dy}, {cx + 24, armY + dy}, 3.5f, Skin);
    // Poncho body.
    const Vec2 body[] = {{cx - 17, 66 + dy}, {cx - 11, 36 + dy}, {cx + 11, 36 + dy}, {cx + 17, 66 + dy}};
    im.FillPolygon(body, Outline);
    const Vec2 inner[] = {{cx - 15, 64 + dy}, {cx - 9.5f, 38 + dy}, {cx + 9.5f, 38 + dy}, {cx + 15, 64 + dy}};
    im.FillPolygon(inner, Poncho);
    // The poncho slants but the stripe is a plain rectangle. At its top, y 52, the red reaches
    // about 12.5 pixels from the middle and the outline 14.2, so the stripe's 13 stays inside the
    // figure.
    im.FillRect(cx - 13, 52 + dy, 26, 4, PonchoStripe);
    // Head.
    im.FillCircle(cx, 28 + dy, 11.5f, Outline);
    im.FillCircle(cx, 28 + dy, 10, Skin);
    if (pose.dead) {
        im.DrawLine({cx - 1, 24 + dy}, {cx + 5, 30 + dy}, 2, Outline);
        im.DrawLine({cx + 5, 24 + dy}, {cx - 1, 30 + dy}, 2, Outline);
    } else {
        im.FillCircle(cx + 4, 26 + dy, 2.2f, Outline);
    }
    // Moustache and mouth.
    im.FillEllipse(cx - 1, 31 + dy, 12, 4, Outline);
    if (pose.happy) im.FillEllipse(cx + 1, 34 + dy, 8, 4, Rgb(150, 40, 40));
    // Sombrero.
    im.FillEllipse(cx - 27, 14 + dy, 54, 11, Outline);
    // FillEllipse takes a corner and a size, where FillCircle takes a centre: cx - 25 with a width
    // of 50 centres the brim on cx.
    im.FillEllipse(cx - 25, 15 + dy, 50, 8, Hat);
    const Vec2 crown[] = {{cx - 11, 18 + dy}, {cx - 7, 2 + dy}, {cx + 7, 2 + dy}, {cx + 11, 18 + dy}};
    // The crown comes after the brim and hides its middle; the band, drawn last, crosses the crown
    // just above the brim's front.
    im.FillPolygon(crown, Outline);
    const Vec2 crownIn[] = {{cx - 9, 17 + dy}, {cx - 5.5f, 4 + dy}, {cx + 5.5f, 4 + dy}, {cx + 9, 17 + dy}};
    im.FillPolygon(crownIn, Hat);
    im.FillRect(cx - 9, 13 + dy, 18, 3, HatBand);
}

SpritePtr Runner(const Pose& pose) {
    SpriteImage im(64, 84);
    DrawRunner(im, pose);
    return Make(std::move(im));
}

void DrawFlames(SpriteImage& im, float phase) {
    const Color flame[] = {Rgb(255, 90, 20, 200), Rgb(255, 160, 30, 220), Rgb(255, 230, 90, 230)};
    for (int layer = 0; layer < 3; ++layer) {
        // The layers have r 30, 22 and 14, from the red outside to the yellow core. The largest
        // must come first, or it would lie over the brighter ones.
        const float r = 30.0f - static_cast<float>(layer) * 8.0f;
        for (int i = 0; i < 7; ++i) {
            const float a = static_cast<float>(i) / 7.0f * 2.0f * std::numbers::pi_v<float> + phase;
            // The term - r * 0.3 moves the outer layer 9 pixels to the left and the core 4.2, so
            // the flames trail behind a runner who faces right.
            im.FillCircle(32 + std::cos(a) * r * 0.35f - r * 0.3f, 44 + std::sin(a) * r * 0.3f, r * 0.55f,
                          flame[layer]);
        }
    }
}

SpritePtr Fireball(float phase) {
    SpriteImage im(64, 84);
    // The flames go on the empty image first, so that the runner stands in front of them.
    DrawFlames(im, phase);
    Pose pose;
    pose.tucked = true;
    pose.happy = true;
    DrawRunner(im, pose);
    return Make(std::move(im));
}

// The base of the round ingredients: rim, fill, then a highlight up and left of the middle. extra
// paints last, on top, and may be empty. radius + 2 must not exceed 24, half the image, or the rim
// is cut off.
SpritePtr ItemCircle(float radius, Color fill, Color shade, const std::function<void(SpriteImage&)>& extra) {
    SpriteImage im(48, 48);
    im.FillCircle(24, 24, radius + 2, Outline);
    im.FillCircle(24, 24, radius, fill);
    im.FillCircle(20, 20, radius * 0.45f, shade);
    if (extra) extra(im);
    return Make(std::move(im));
}

SpritePtr TacoPicture(bool golden) {
    SpriteImage im(56, 40);
    const Color shell = golden ? Rgb(255, 214, 60) : Rgb(236, 180, 70);
    // Fillings peeking out of a half-moon shell.
    im.FillCircle(16, 20, 8, Rgb(80, 170, 60));
    im.FillCircle(28, 17, 8, Rgb(210, 50, 40));
    im.FillCircle(40, 20, 8, Rgb(250, 210, 80));
    // The shell comes after the fillings, so only their upper parts show above it.
    im.FillEllipse(3, 14, 50, 40, Outline);
    im.FillEllipse(5, 16, 46, 36, shell);
    // The ellipses run on below the image; emptying rows 36 to 39 gives the half moon a flat lower
    // edge. This needs FillRect to replace pixels, since a clear colour blended over them would
    // change nothing.
    im.FillRect(0, 36, 56, 4, Color::Clear());
    for (int i = 0; i < 4; ++i) im.FillCircle(14 + static_cast<float>(i) * 9, 28, 1.8f, Rgb(190, 130, 40));
    if (golden) {
        im.DrawLine({2, 4}, {8, 10}, 2, Rgb(255, 255, 200));
        im.DrawLine({54, 4}, {48, 10}, 2, Rgb(255, 255, 200));
    }
    return Make(std::move(im));
}

// t runs from 0 to 1: the spread grows from 10 to 40 pixels and the blobs from 9 to 15, while the
// alpha falls from 1 to 0.2, so the last picture is still faintly there.
SpritePtr Puff(float t, Color color) {
    SpriteImage im(96, 64);
    const float spread = 10.0f + 30.0f * t;
    Color c = color;
    c.a = 1.0f - t * 0.8f;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) / 6.0f * std::numbers::pi_v<float>;
        // The angles go from 0 to 150 degrees and the sine is subtracted, so the blobs form an
        // arch above y 44.
        im.FillCircle(48 + std::cos(a) * spread, 44 - std::sin(a) * spread * 0.6f, 9 + 6 * t, c);
    }
    return Make(std::move(im));
}
}  // namespace

SpritePtr Sky() {
    static SpritePtr s;
    return Cached(s, [] {
        SpriteImage im(64, 360);
        // The colour changes only from top to bottom, so a narrow strip can be stretched sideways
        // without a visible difference.
        im.FillGradient(0, 0, 64, 360, Rgb(64, 150, 230), Rgb(255, 214, 150));
        // Stretched over the whole view by the scene.
        return Make(std::move(im));
    });
}

SpritePtr Hills() {
    static SpritePtr s;
    return Cached(s, [] {
        SpriteImage im(1280, 200);
        for (int x = 0; x < 1280; x += 2) {
            const float fx = static_cast<float>(x);
            // The sines make 2 and 5 whole waves over the 1280 pixels, so the left and right edges
            // meet at the same height, 90, and copies can stand side by side. h stays within
            // 30..150, inside the 200 rows.
            const float h = 90 + 40 * std::sin(fx / 1280.0f * 2 * std::numbers::pi_v<float> * 2) +
                            20 * std::sin(fx / 1280.0f * 2 * std::numbers::pi_v<float> * 5);
            im.FillRect(fx, 200 - h, 2, h, Rgb(120, 170, 90));
        }
        // Cacti on the hills.
        for (float x : {180.0f, 610.0f, 1010.0f}) {
            // The trunks reach down to y 160. The hill line at these three x lies at about y 90,
            // 108 and 136, so each cactus is rooted in its hill; a change of the waves or of an x
            // has to keep that.
            im.FillRoundedRect(x, 70, 14, 90, 7, Rgb(60, 130, 70));
            im.FillRoundedRect(x - 14, 100, 12, 30, 6, Rgb(60, 130, 70));
            im.FillRoundedRect(x + 16, 90, 12, 30, 6, Rgb(60, 130, 70));
        }
        return Make(std::move(im));
    });
}

SpritePtr GroundTile() {
    static SpritePtr s;
    return Cached(s, [] {
        // 20 units x 3.4 units; its top edge is the ground line.
        SpriteImage im(1280, 218);
        im.FillGradient(0, 0, 1280, 218, Rgb(214, 160, 96), Rgb(150, 96, 52));
        im.FillRect(0, 0, 1280, 14, Rgb(96, 168, 72));
        im.FillRect(0, 14, 1280, 4, Rgb(70, 130, 50));
        for (int i = 0; i < 40; ++i) {
            // Multiplying and taking the remainder scatters the spots without random numbers, so
            // the tile is the same in every run: i = 10 gives x = 1370 % 1280 = 90 and y = 40 +
            // 710 % 160 = 110.
            const float x = static_cast<float>((i * 137) % 1280);
            const float y = 40.0f + static_cast<float>((i * 71) % 160);
            im.FillEllipse(x, y, 18, 8, Rgb(176, 120, 70));
        }
        return Make(std::move(im));
    });
}

Frames CharacterRun() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        // Made to be looped: each small stride lies between two large ones, and the last leads
        // back to the first.
        for (float stride : {1.0f, 0.3f, -1.0f, -0.3f}) frames.push_back(Runner({stride, false, false, false}));
        return frames;
    });
}

Frames CharacterRunHappy() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        // The strides of CharacterRun with the arms up, so the two cycles match frame by frame.
        for (float stride : {1.0f, 0.3f, -1.0f, -0.3f}) frames.push_back(Runner({stride, true, false, false}));
        return frames;
    });
}

SpritePtr CharacterJump() {
    static SpritePtr s;
    return Cached(s, [] { return Runner({0.0f, false, true, false}); });
}

SpritePtr CharacterJumpHappy() {
    static SpritePtr s;
    return Cached(s, [] { return Runner({0.0f, true, true, false}); });
}

Frames CharacterFlip() {
    static Frames f;
    return CachedFrames(f, [] {
        // A somersault: the tucked runner turned in eight steps (drawn by rotating the points).
        Frames frames;
        for (int i = 0; i < 8; ++i) {
            SpriteImage im(84, 84);
            SpriteImage runner(64, 84);
            DrawRunner(runner, {0.0f, true, true, false});
            // Divided by the number of frames, so the eighth stops 45 degrees short of a full turn
            // and a loop would not show the upright pose twice.
            const float a = static_cast<float>(i) / 8.0f * 2.0f * std::numbers::pi_v<float>;
            const float c = std::cos(a), s = std::sin(a);
            for (int y = 0; y < 84; ++y)
                for (int x = 0; x < 84; ++x) {
                    // Works backwards, from each target pixel to the runner's pixel it shows:
                    // turning the source pixels forwards would leave holes. The target's middle
                    // (42, 42) falls on the runner's middle (32, 42). At i = 2, a quarter turn,
                    // the hat's top at (32, 2) appears at (82, 42), so the turn is clockwise.
                    const float dx = static_cast<float>(x) - 42.0f, dy = static_cast<float>(y) - 42.0f;
                    const int sx = static_cast<int>(std::lround(c * dx + s * dy + 32.0f));
                    const int sy = static_cast<int>(std::lround(-s * dx + c * dy + 42.0f));
                    // The source can lie outside the runner: at i = 0, x = 0 gives sx = -10.
                    // GetPixel has to accept that and give a clear pixel for the corners to stay
                    // empty.
                    im.SetPixel(x, y, runner.GetPixel(sx, sy));
                }
            frames.push_back(Make(std::move(im)));
        }
        return frames;
    });
}

Frames CharacterFireball() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        // Seven equal blobs look the same after 2 pi / 7, about 0.898 radians, so a step of 0.8
        // shows as a small turn of about 0.1 the other way.
        for (int i = 0; i < 4; ++i) frames.push_back(Fireball(static_cast<float>(i) * 0.8f));
        return frames;
    });
}

SpritePtr CharacterDead() {
    static SpritePtr s;
    return Cached(s, [] {
        // Lying on its back: the standing runner turned a quarter.
        SpriteImage runner(64, 84);
        DrawRunner(runner, {0.0f, false, false, true});
        SpriteImage im(84, 64);
        // Swapping the axes turns the picture without rounding: the hat at source y 2 lands at x
        // 81 and the feet at y 80 land at x 3. The sizes 64 and 84 swap too, so each source pixel
        // is used once.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 84; ++x) im.SetPixel(x, y, runner.GetPixel(y, 83 - x));
        return Make(std::move(im));
    });
}

SpritePtr Wall() {
    static SpritePtr s;
    return Cached(s, [] {
        // 1 x 4.8 units of adobe bricks.
        SpriteImage im(64, 307);
        im.FillRect(0, 0, 64, 307, Outline);
        im.FillRect(3, 3, 58, 301, Rgb(190, 110, 70));
        // Twenty courses of 15 pixels fill 300 of the 301 rows inside the outline.
        for (int row = 0; row < 20; ++row) {
            const float y = 3.0f + static_cast<float>(row) * 15.0f;
            im.FillRect(3, y, 58, 2, Rgb(120, 64, 40));
            // Odd courses shift by 14, half a brick, so the joints do not line up: even ones have
            // them at x 3, 31 and 59, odd ones at 17 and 45.
            const float offset = row % 2 == 0 ? 0.0f : 14.0f;
            for (float x = 3 + offset; x < 61; x += 28) im.FillRect(x, y, 2, 15, Rgb(120, 64, 40));
        }
        // The light cap is painted last, over the outline and the first course, to mark the edge
        // the wall ends at.
        im.FillRect(0, 0, 64, 10, Rgb(230, 200, 150));
        return Make(std::move(im));
    });
}

SpritePtr Tell() {
    static SpritePtr s;
    return Cached(s, [] {
        SpriteImage im(64, 64);
        const Vec2 tri[] = {{32, 4}, {60, 58}, {4, 58}};
        im.FillPolygon(tri, Outline);
        const Vec2 in[] = {{32, 12}, {53, 54}, {11, 54}};
        im.FillPolygon(in, Rgb(255, 210, 40));
        im.FillRoundedRect(29, 22, 6, 20, 3, Outline);
        im.FillCircle(32, 48, 3.5f, Outline);
        return Make(std::move(im));
    });
}

Frames Explosion() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        for (int i = 0; i < 8; ++i) {
            // Divided by 7, one less than the frames, so the last one reaches t = 1: r has then
            // grown from 20 to 80, the outer fire has faded to 0.3 and the core is gone.
            const float t = static_cast<float>(i) / 7.0f;
            SpriteImage im(160, 160);
            const float r = 20.0f + 60.0f * t;
            Color outer = Rgb(255, 120, 20);
            outer.a = 1.0f - t * 0.7f;
            Color inner = Rgb(255, 235, 120);
            inner.a = 1.0f - t;
            for (int k = 0; k < 9; ++k) {
                const float a = static_cast<float>(k) / 9.0f * 2.0f * std::numbers::pi_v<float> + t;
                im.FillCircle(80 + std::cos(a) * r * 0.6f, 80 + std::sin(a) * r * 0.6f, r * 0.45f, outer);
            }
            im.FillCircle(80, 80, r * 0.5f, inner);
            // Flying bricks.
            for (int k = 0; k < 6; ++k) {
                const float a = static_cast<float>(k) / 6.0f * 2.0f * std::numbers::pi_v<float>;
                // The bricks fly at the full r while the fire's blobs are centred at 0.6 of it, so
                // they stay ahead. The - 5 and - 3 centre the 10 x 6 brick on its point.
                im.FillRect(80 + std::cos(a) * r - 5, 80 + std::sin(a) * r - 3, 10, 6, Rgb(190, 110, 70));
            }
            frames.push_back(Make(std::move(im)));
        }
        return frames;
    });
}

Frames Dust() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        for (int i = 0; i < 6; ++i) frames.push_back(Puff(static_cast<float>(i) / 5.0f, Rgb(200, 180, 150)));
        return frames;
    });
}

Frames Confusion() {
    static Frames f;
    return CachedFrames(f, [] {
        // Stars circling over a dazed head.
        Frames frames;
        for (int i = 0; i < 8; ++i) {
            SpriteImage im(96, 48);
            for (int k = 0; k < 3; ++k) {
                // Divided by 8, the number of frames, so a ninth picture would equal the first and
                // the loop has no jump. k sets the three stars a third of a turn apart.
                const float a = (static_cast<float>(i) / 8.0f + static_cast<float>(k) / 3.0f) * 2.0f *
                                std::numbers::pi_v<float>;
                // A circle seen almost from the side: 34 wide but 10 high. With a star's 9 pixels
                // added, 43 and 19 stay within the half sizes 48 and 24.
                const float x = 48 + std::cos(a) * 34, y = 24 + std::sin(a) * 10;
                Vec2 star[10];
                for (int p = 0; p < 10; ++p) {
                    const float pa = static_cast<float>(p) / 10.0f * 2.0f * std::numbers::pi_v<float>;
                    // Ten points with radii 9 and 4 in turn give five tips and the five notches
                    // between them.
                    const float pr = p % 2 == 0 ? 9.0f : 4.0f;
                    star[p] = {x + std::cos(pa) * pr, y + std::sin(pa) * pr};
                }
                im.FillPolygon(star, Rgb(255, 230, 60));
            }
            frames.push_back(Make(std::move(im)));
        }
        return frames;
    });
}

SpritePtr Lettuce() {
    static SpritePtr s;
    return Cached(s, [] {
        return ItemCircle(18, Rgb(110, 200, 80), Rgb(170, 235, 130), [](SpriteImage& im) {
            im.DrawLine({24, 8}, {24, 40}, 2, Rgb(60, 140, 50));
            im.DrawLine({24, 24}, {12, 14}, 2, Rgb(60, 140, 50));
            im.DrawLine({24, 30}, {36, 18}, 2, Rgb(60, 140, 50));
        });
    });
}

SpritePtr Tomato() {
    static SpritePtr s;
    return Cached(s, [] {
        return ItemCircle(17, Rgb(225, 50, 40), Rgb(250, 130, 110), [](SpriteImage& im) {
            const Vec2 leaf[] = {{24, 4}, {30, 10}, {24, 9}, {18, 10}};
            im.FillPolygon(leaf, Rgb(60, 150, 60));
        });
    });
}

SpritePtr Pepper() {
    static SpritePtr s;
    return Cached(s, [] {
        SpriteImage im(48, 48);
        im.FillEllipse(6, 12, 38, 24, Outline);
        im.FillEllipse(8, 14, 34, 20, Rgb(60, 170, 60));
        im.FillEllipse(12, 16, 14, 6, Rgb(150, 230, 140));
        im.DrawLine({40, 22}, {46, 14}, 3, Rgb(90, 120, 40));
        return Make(std::move(im));
    });
}

SpritePtr HotSauce() {
    static SpritePtr s;
    return Cached(s, [] {
        SpriteImage im(48, 48);
        im.FillRoundedRect(14, 14, 20, 32, 5, Outline);
        im.FillRoundedRect(16, 16, 16, 28, 4, Rgb(200, 30, 30));
        // The neck reaches two pixels into the bottle's body, from y 14 to 16, so no gap opens
        // between them.
        im.FillRect(20, 4, 8, 12, Outline);
        im.FillRect(21, 5, 6, 10, Rgb(240, 240, 240));
        im.FillRect(16, 26, 16, 8, Rgb(250, 220, 120));
        return Make(std::move(im));
    });
}

SpritePtr Cheese() {
    static SpritePtr s;
    return Cached(s, [] {
        SpriteImage im(48, 48);
        const Vec2 wedge[] = {{4, 38}, {44, 38}, {44, 16}};
        im.FillPolygon(wedge, Outline);
        // The corner at the sharp tip moves in by 5 pixels. With 2, as at the lower right, (6, 36)
        // would lie outside the outline's slanted edge, which passes y 36.9 there.
        const Vec2 in[] = {{9, 36}, {42, 36}, {42, 19}};
        im.FillPolygon(in, Rgb(250, 205, 60));
        im.FillCircle(34, 30, 3, Rgb(220, 170, 40));
        im.FillCircle(26, 33, 2, Rgb(220, 170, 40));
        return Make(std::move(im));
    });
}

SpritePtr Taco() {
    static SpritePtr s;
    return Cached(s, [] { return TacoPicture(false); });
}

SpritePtr TacoTimeTaco() {
    static SpritePtr s;
    return Cached(s, [] { return TacoPicture(true); });
}

namespace {
// Goes round Make: at one pixel per unit an icon measures 48 units, independent of PixelsPerUnit.
SpritePtr Icon(const std::function<void(SpriteImage&)>& draw) {
    SpriteImage im(48, 48);
    draw(im);
    return Sprite::Make(std::move(im), 1.0f);
}
}  // namespace

SpritePtr IconPause() {
    static SpritePtr s;
    return Cached(s, [] {
        return Icon([](SpriteImage& im) {
            im.FillRoundedRect(12, 10, 9, 28, 3, Color::White());
            im.FillRoundedRect(27, 10, 9, 28, 3, Color::White());
        });
    });
}

SpritePtr IconPlay() {
    static SpritePtr s;
    return Cached(s, [] {
        return Icon([](SpriteImage& im) {
            const Vec2 tri[] = {{14, 8}, {38, 24}, {14, 40}};
            im.FillPolygon(tri, Color::White());
        });
    });
}

namespace {
// Shared by both sound icons. It ends at x 27, which leaves the right side free for the waves or
// the cross.
void Speaker(SpriteImage& im) {
    im.FillRect(8, 18, 9, 12, Color::White());
    const Vec2 cone[] = {{17, 18}, {27, 9}, {27, 39}, {17, 30}};
    im.FillPolygon(cone, Color::White());
}
}  // namespace

// Mind the names: this picture has the sound waves, IconUnmute the cross.
SpritePtr IconMute() {
    static SpritePtr s;
    return Cached(s, [] {
        return Icon([](SpriteImage& im) {
            Speaker(im);
            im.DrawLine({32, 16}, {36, 24}, 2.5f, Color::White());
            im.DrawLine({36, 24}, {32, 32}, 2.5f, Color::White());
            im.DrawLine({37, 11}, {43, 24}, 2.5f, Color::White());
            im.DrawLine({43, 24}, {37, 37}, 2.5f, Color::White());
        });
    });
}

SpritePtr IconUnmute() {
    static SpritePtr s;
    return Cached(s, [] {
        return Icon([](SpriteImage& im) {
            Speaker(im);
            im.DrawLine({32, 17}, {44, 31}, 3, Color::White());
            im.DrawLine({44, 17}, {32, 31}, 3, Color::White());
        });
    });
}

SpritePtr IconHelp() {
    static SpritePtr s;
    return Cached(s, [] {
        return Icon([](SpriteImage& im) {
            // Each line starts where the one before ended, so the four strokes join into the hook
            // of a question mark.
            im.DrawLine({17, 16}, {24, 10}, 4, Color::White());
            im.DrawLine({24, 10}, {31, 16}, 4, Color::White());
            im.DrawLine({31, 16}, {24, 26}, 4, Color::White());
            im.DrawLine({24, 26}, {24, 31}, 4, Color::White());
            im.FillCircle(24, 38, 3, Color::White());
        });
    });
}
}  // namespace SceneArt
