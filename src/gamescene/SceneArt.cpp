#include "gamescene/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "gamescene/SceneTuning.h"

using namespace ZEngine;

namespace SceneArt {
namespace {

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
    if (!slot) slot = make();
    return slot;
}

Frames CachedFrames(Frames& slot, const std::function<Frames()>& make) {
    if (slot.empty()) slot = make();
    return slot;
}

// Most of the art is not on the first screen: a picture is drawn when it is first shown, or in
// the frames after the first one (Sprite::DrawWaiting).
SpritePtr Later(int width, int height, Vec2 pivot, Sprite::Drawing draw) {
    return Sprite::MakeLater(width, height, std::move(draw), PixelsPerUnit, pivot);
}

SpritePtr Later(int width, int height, Sprite::Drawing draw) {
    return Later(width, height, {0.5f, 0.5f}, std::move(draw));
}

// Discs of one faint colour laid over one another on a clear image, each `step` pixels smaller
// than the one before, the largest `outer` in radius: the colour stays, the alpha adds up. Each
// texel is covered fully by the discs larger than its distance and partly (the anti-aliased
// edge, one texel wide) by at most one more, as the discs stand a texel or more apart.
void Glow(SpriteImage& im, Vec2 centre, float outer, float step, int discs, Color color) {
    const float detail = im.Detail();
    // Alpha after n full discs, as "over" adds them up.
    std::vector<float> after(static_cast<std::size_t>(discs) + 1, 0.0f);
    for (int n = 1; n <= discs; ++n) after[n] = color.a + after[n - 1] * (1.0f - color.a);
    for (int ty = 0; ty < im.TexelHeight(); ++ty) {
        for (int tx = 0; tx < im.TexelWidth(); ++tx) {
            const float dx = static_cast<float>(tx) + 0.5f - centre.x * detail;
            const float dy = static_cast<float>(ty) + 0.5f - centre.y * detail;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Disc i (radius outer - i * step) covers this texel fully while its edge is half a
            // texel beyond it.
            const float reach = (outer - (distance + 0.5f) / detail) / step;
            const int full = reach < 0.0f ? 0 : std::min(discs, static_cast<int>(std::floor(reach)) + 1);
            float alpha = after[full];
            if (full < discs) {
                const float edge = (outer - static_cast<float>(full) * step) * detail;
                const float coverage = std::clamp(edge - distance + 0.5f, 0.0f, 1.0f);
                const float a = color.a * coverage;
                alpha = a + alpha * (1.0f - a);
            }
            if (alpha > 0.0f) im.SetTexel(tx, ty, {color.r, color.g, color.b, alpha});
        }
    }
}

// The runner: 64 x 84 pixels, facing right. running: legs and arms at `phase` (radians) of the
// stride, else standing; happy: arms up and a grin; tucked: knees up, as in a jump; dead:
// crossed-out eyes.
struct Pose {
    float phase = 0.0f;
    bool happy = false;
    bool tucked = false;
    bool dead = false;
    bool running = false;
};

void DrawLeg(SpriteImage& im, Vec2 hip, Vec2 knee, Vec2 foot, Color trousers) {
    im.DrawLine(hip, knee, 7, Outline);
    im.DrawLine(knee, foot, 7, Outline);
    im.DrawLine(hip, knee, 4.5f, trousers);
    im.DrawLine(knee, foot, 4.5f, trousers);
    im.FillEllipse(foot.x - 3, foot.y - 2.5f, 9, 5, Outline);  // a boot, toe forward
}

void DrawRunner(SpriteImage& im, const Pose& pose) {
    const float cx = 32.0f;
    const float stride = pose.running ? std::sin(pose.phase) : 0.0f;
    // The body rises a little when the legs are far apart.
    const float dy = pose.running ? -1.5f * std::abs(stride) : 0.0f;
    const Color backTrousers = Rgb(38, 44, 84);
    // Legs: the far one first, darker.
    if (pose.tucked) {
        DrawLeg(im, {cx - 6, 60}, {cx - 13, 66}, {cx - 9, 74}, backTrousers);
        DrawLeg(im, {cx + 6, 60}, {cx + 13, 64}, {cx + 10, 73}, Trousers);
    } else if (pose.running) {
        for (int leg = 0; leg < 2; ++leg) {
            const float phi = pose.phase + (leg == 0 ? std::numbers::pi_v<float> : 0.0f);
            const float s = std::sin(phi), lift = std::max(0.0f, std::cos(phi));
            const Vec2 hip{cx + (leg == 0 ? -3.0f : 3.0f), 60 + dy};
            const Vec2 knee{hip.x + 8 * s + 4 * lift, hip.y + 10 - 3 * lift};
            const Vec2 foot{knee.x + 2 * s - 7 * lift, knee.y + 10 - 3 * lift};
            DrawLeg(im, hip, knee, foot, leg == 0 ? backTrousers : Trousers);
        }
    } else {
        DrawLeg(im, {cx - 6, 62}, {cx - 6, 71}, {cx - 6, 79}, backTrousers);
        DrawLeg(im, {cx + 6, 62}, {cx + 6, 71}, {cx + 6, 79}, Trousers);
    }
    // Arms, swinging against the legs.
    const float swing = 6.0f * stride;
    const Vec2 leftHand =
        pose.happy ? Vec2{cx - 24, 24 + dy} : Vec2{cx - 24 + swing, 50 + dy - std::abs(swing) * 0.4f};
    const Vec2 rightHand =
        pose.happy ? Vec2{cx + 24, 24 + dy} : Vec2{cx + 24 - swing, 50 + dy - std::abs(swing) * 0.4f};
    im.DrawLine({cx - 12, 42 + dy}, leftHand, 6, Outline);
    im.DrawLine({cx + 12, 42 + dy}, rightHand, 6, Outline);
    im.DrawLine({cx - 12, 42 + dy}, leftHand, 3.5f, Skin);
    im.DrawLine({cx + 12, 42 + dy}, rightHand, 3.5f, Skin);
    // Poncho body.
    const Vec2 body[] = {{cx - 17, 66 + dy}, {cx - 11, 36 + dy}, {cx + 11, 36 + dy}, {cx + 17, 66 + dy}};
    im.FillPolygon(body, Outline);
    const Vec2 inner[] = {{cx - 15, 64 + dy}, {cx - 9.5f, 38 + dy}, {cx + 9.5f, 38 + dy}, {cx + 15, 64 + dy}};
    im.FillPolygon(inner, Poncho);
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
    im.FillEllipse(cx - 25, 15 + dy, 50, 8, Hat);
    const Vec2 crown[] = {{cx - 11, 18 + dy}, {cx - 7, 2 + dy}, {cx + 7, 2 + dy}, {cx + 11, 18 + dy}};
    im.FillPolygon(crown, Outline);
    const Vec2 crownIn[] = {{cx - 9, 17 + dy}, {cx - 5.5f, 4 + dy}, {cx + 5.5f, 4 + dy}, {cx + 9, 17 + dy}};
    im.FillPolygon(crownIn, Hat);
    im.FillRect(cx - 9, 13 + dy, 18, 3, HatBand);
}

// The pivot of a picture shown while jumping: the picture sits JumpFeetLift higher on the
// character's position, its feet where the jumping shape's bottom is.
Vec2 JumpingPivot(int height) {
    return {0.5f, 0.5f - SceneTuning::JumpFeetLift * PixelsPerUnit / static_cast<float>(height)};
}

SpritePtr Runner(const Pose& pose) {
    return Later(64, 84, pose.tucked ? JumpingPivot(84) : Vec2{0.5f, 0.5f},
                 [pose](SpriteImage& im) { DrawRunner(im, pose); });
}

// `source` turned by `angle` radians (clockwise on screen) about its centre, placed at
// the centre of a new image of the given size; bilinear, so edges stay smooth.
SpriteImage Rotated(const SpriteImage& source, float angle, int width, int height) {
    SpriteImage out(width, height, source.Detail());
    // Worked in texels: both images are made at the same detail.
    const float c = std::cos(angle), s = std::sin(angle);
    const float scx = static_cast<float>(source.TexelWidth()) * 0.5f,
                scy = static_cast<float>(source.TexelHeight()) * 0.5f;
    const float ocx = static_cast<float>(out.TexelWidth()) * 0.5f,
                ocy = static_cast<float>(out.TexelHeight()) * 0.5f;
    for (int y = 0; y < out.TexelHeight(); ++y)
        for (int x = 0; x < out.TexelWidth(); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - ocx, dy = static_cast<float>(y) + 0.5f - ocy;
            const float sx = c * dx - s * dy + scx - 0.5f, sy = s * dx + c * dy + scy - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
            float r = 0, g = 0, b = 0, a = 0;
            const auto add = [&](int px, int py, float w) {
                const Color p = source.GetTexel(px, py);
                r += p.r * p.a * w;
                g += p.g * p.a * w;
                b += p.b * p.a * w;
                a += p.a * w;
            };
            add(x0, y0, (1 - fx) * (1 - fy));
            add(x0 + 1, y0, fx * (1 - fy));
            add(x0, y0 + 1, (1 - fx) * fy);
            add(x0 + 1, y0 + 1, fx * fy);
            if (a > 0.0f) out.SetTexel(x, y, {r / a, g / a, b / a, a});
        }
    return out;
}

// A sprite's picture turned, on a square of `size` pixels, drawn when it is first needed.
SpritePtr Turned(const SpritePtr& source, float angle, int size) {
    return Later(size, size, [source, angle, size](SpriteImage& im) {
        im = Rotated(source->Image(), angle, size, size);
    });
}

// A fireball around the tucked runner: a teardrop of fire with its tail streaming back (left),
// its tongues flickering with `phase`.
void DrawFlames(SpriteImage& im, float cx, float cy, float phase) {
    const Color layers[] = {Rgb(220, 50, 20, 210), Rgb(255, 120, 20, 225), Rgb(255, 196, 50, 235),
                            Rgb(255, 244, 170, 200)};
    for (int layer = 0; layer < 4; ++layer) {
        const float r = 44.0f - static_cast<float>(layer) * 8.0f;
        std::vector<Vec2> shape;
        for (int i = 0; i < 64; ++i) {
            const float a = static_cast<float>(i) / 64.0f * 2.0f * std::numbers::pi_v<float>;
            // Stretched backwards (cos a < 0), with flickering tongues along the back half.
            const float back = std::max(0.0f, -std::cos(a));
            const float tongue = 0.12f * std::sin(a * 7.0f + phase * 2.3f + static_cast<float>(layer)) * back;
            const float rr = r * (1.0f + 0.65f * back * back + tongue);
            shape.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.82f});
        }
        im.FillPolygon(shape, layers[layer]);
    }
}

// The runner inside the fire: tucked, arms up, glowing; the runner's own size, so that his
// outline is the same in every state of a run. The flames around him are FireballFlames.
SpritePtr Fireball(float phase) {
    return Later(64, 84, JumpingPivot(84), [phase](SpriteImage& im) {
        Pose pose;
        pose.tucked = true;
        pose.happy = true;
        DrawRunner(im, pose);
        im.FillCircle(32, 44, 26, Rgb(255, 210, 90, 50 + static_cast<int>(20.0f * std::sin(phase))));
    });
}

SpritePtr Flames(float phase) {
    // Centred like the runner, so the fire stays around him.
    return Later(160, 100, [phase](SpriteImage& im) {
        DrawFlames(im, 88, 50, phase);
        im.FillCircle(80, 50, 30, Rgb(255, 240, 170, 90));
        for (int k = 0; k < 5; ++k) {
            const float a = phase * 1.7f + static_cast<float>(k) * 1.3f;
            im.FillCircle(20 + std::fmod(static_cast<float>(k) * 23.0f + phase * 9.0f, 40.0f),
                          50 + std::sin(a) * 22, 2.5f, Rgb(255, 230, 120, 220));
        }
    });
}

// Items are drawn on 56 x 56 pixels (0.875 units), a little larger than their 0.7-unit catch box
// so that the shape reads at a glance, each with the same dark outline as the runner.
constexpr int ItemPixels = 56;

// A leaf-edged blob: a circle whose radius ripples `lobes` times around.
std::vector<Vec2> Ruffle(float cx, float cy, float radius, int lobes, float depth, float turn = 0.0f) {
    std::vector<Vec2> points;
    for (int i = 0; i < 72; ++i) {
        const float a = static_cast<float>(i) / 72.0f * 2.0f * std::numbers::pi_v<float>;
        const float r =
            radius * (1.0f - depth + depth * std::abs(std::cos(a * static_cast<float>(lobes) * 0.5f + turn)));
        points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return points;
}

void DrawTaco(SpriteImage& im, float x, float y, float w, bool golden) {
    // A folded shell (a half disc, flat side up) with lettuce, tomato and meat along its top.
    const float k = w / 56.0f;
    const Color shell = golden ? Rgb(255, 206, 40) : Rgb(240, 184, 80);
    const Color shellDark = golden ? Rgb(228, 150, 20) : Rgb(204, 140, 52);
    im.FillCircle(x + 14 * k, y + 19 * k, 7 * k, Outline);
    im.FillCircle(x + 25 * k, y + 15 * k, 8 * k, Outline);
    im.FillCircle(x + 37 * k, y + 16 * k, 7.5f * k, Outline);
    im.FillCircle(x + 46 * k, y + 21 * k, 5.5f * k, Outline);
    im.FillCircle(x + 14 * k, y + 19 * k, 5.5f * k, Rgb(104, 190, 70));
    im.FillCircle(x + 25 * k, y + 15 * k, 6.5f * k, Rgb(130, 210, 84));
    im.FillCircle(x + 32 * k, y + 18 * k, 4.5f * k, Rgb(226, 56, 44));
    im.FillCircle(x + 39 * k, y + 16 * k, 6 * k, Rgb(120, 74, 44));
    im.FillCircle(x + 46 * k, y + 21 * k, 4 * k, Rgb(104, 190, 70));
    im.FillRect(x + 18 * k, y + 17 * k, 16 * k, 3 * k, Rgb(255, 226, 100));  // grated cheese
    std::vector<Vec2> half;
    for (int i = 0; i <= 24; ++i) {
        const float a = static_cast<float>(i) / 24.0f * std::numbers::pi_v<float>;
        half.push_back({x + 28 * k + std::cos(a) * 27 * k, y + 20 * k + std::sin(a) * 19 * k});
    }
    im.FillPolygon(half, Outline);
    for (auto& p : half)
        p = {x + 28 * k + (p.x - x - 28 * k) * 0.9f, y + 20 * k + (p.y - y - 20 * k) * 0.86f};
    im.FillPolygon(half, shell);
    im.FillEllipse(x + 8 * k, y + 28 * k, 40 * k, 8 * k, shellDark);
    im.FillEllipse(x + 12 * k, y + 23 * k, 26 * k, 4 * k, golden ? Rgb(255, 246, 170) : Rgb(252, 214, 130));
    for (int i = 0; i < 5; ++i)
        im.FillCircle(x + (14 + static_cast<float>(i) * 7) * k, y + 31 * k, 1.4f * k, shellDark);
}

SpritePtr TacoPicture(bool golden) {
    return Later(ItemPixels + 8, ItemPixels, [golden](SpriteImage& im) {
        if (golden) {
            // A warm halo and four twinkles, so the Taco Time shower shines.
            for (int i = 0; i < 10; ++i)
                im.FillCircle(32, 26, 30.0f - static_cast<float>(i) * 1.5f, Rgb(255, 230, 120, 14));
            for (const Vec2 c : {Vec2{6, 8}, Vec2{58, 10}, Vec2{4, 44}, Vec2{60, 46}}) {
                im.DrawLine({c.x - 5, c.y}, {c.x + 5, c.y}, 2, Rgb(255, 255, 220));
                im.DrawLine({c.x, c.y - 5}, {c.x, c.y + 5}, 2, Rgb(255, 255, 220));
            }
        }
        SpriteImage taco(ItemPixels + 8, ItemPixels, im.Detail());
        DrawTaco(taco, 4, 6, 56, golden);
        // Tipped back a little, the open side up and right, as a taco is held.
        im.Blit(Rotated(taco, -0.3f, ItemPixels + 8, ItemPixels), 0, 0);
    });
}

SpritePtr Puff(float t, Color color) {
    // The controller puts the dust 1 unit under the body's centre, 0.4 under the ground line;
    // the pivot lifts the picture so the cloud rises from the ground.
    return Later(96, 64, {0.5f, -0.4f}, [t, color](SpriteImage& im) {
        const float spread = 10.0f + 30.0f * t;
        Color c = color;
        c.a = 1.0f - t * 0.8f;
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) / 6.0f * std::numbers::pi_v<float>;
            im.FillCircle(48 + std::cos(a) * spread, 44 - std::sin(a) * spread * 0.6f, 9 + 6 * t, c);
        }
    });
}
}  // namespace

namespace {
constexpr float Pi = std::numbers::pi_v<float>;

// A strip profile that repeats every `width` pixels: a sum of sines with whole periods.
float Wave(float x, float width, std::initializer_list<std::pair<int, float>> parts, float phase = 0.0f) {
    float h = 0.0f;
    for (const auto& [periods, amplitude] : parts)
        h += amplitude * std::sin(x / width * 2.0f * Pi * static_cast<float>(periods) +
                                  phase * static_cast<float>(periods));
    return h;
}

// A saguaro: trunk and two arms, with a lighter stripe down the sun side.
void Saguaro(SpriteImage& im, float x, float bottom, float height, Color body, Color light) {
    const float w = height * 0.16f;
    im.FillRoundedRect(x - w * 0.5f, bottom - height, w, height, w * 0.5f, body);
    const float armW = w * 0.8f;
    im.FillRoundedRect(x - w * 0.5f - armW * 1.6f, bottom - height * 0.72f, armW, height * 0.32f, armW * 0.5f,
                       body);
    im.FillRect(x - w * 0.5f - armW * 1.6f, bottom - height * 0.48f, armW * 1.9f, armW, body);
    im.FillRoundedRect(x + w * 0.5f + armW * 0.6f, bottom - height * 0.6f, armW, height * 0.26f, armW * 0.5f,
                       body);
    im.FillRect(x + w * 0.2f, bottom - height * 0.4f, armW * 1.4f, armW, body);
    im.FillRect(x - w * 0.12f, bottom - height + w * 0.4f, w * 0.18f, height - w * 0.6f, light);
}
}  // namespace

SpritePtr Sky() {
    static SpritePtr s;
    return Cached(s, [] {
        // Deep blue overhead, paling to a warm haze at the horizon (the ground line is 65% down).
        return Later(8, 512, [=](SpriteImage& im) {
            im.FillGradient(0, 0, 8, 200, Rgb(40, 96, 186), Rgb(86, 158, 226));
            im.FillGradient(0, 200, 8, 140, Rgb(86, 158, 226), Rgb(178, 212, 232));
            im.FillGradient(0, 340, 8, 172, Rgb(178, 212, 232), Rgb(250, 214, 160));
        });
    });
}

SpritePtr Sun() {
    static SpritePtr s;
    return Cached(s, [] {
        return Later(192, 192, [=](SpriteImage& im) {
            // A soft glow: 28 faint discs, each 2 pixels smaller, worked out texel by texel (drawn
            // disc by disc it was the dearest picture of the first screen).
            Glow(im, {96, 96}, 96.0f, 2.0f, 28, Rgb(255, 244, 200, 6));
            im.FillCircle(96, 96, 40, Rgb(255, 236, 160));
            im.FillCircle(96, 96, 34, Rgb(255, 248, 214));
        });
    });
}

SpritePtr FarMesas() {
    static SpritePtr s;
    return Cached(s, [] {
        // 24 x 4 units of flat-topped buttes in the blue distance; the bottom is the horizon.
        constexpr int W = 1536, H = 256;
        return Later(W, H, {0.5f, 0.0f}, [=](SpriteImage& im) {
            const Color back = Rgb(176, 170, 204), front = Rgb(170, 140, 170), top = Rgb(214, 180, 180);
            for (int x = 0; x < W; ++x) {
                const float fx = static_cast<float>(x);
                // A far ridge, then mesas: a sine profile clipped flat at a height gives plateaus.
                const float ridge = 70.0f + Wave(fx, W, {{3, 18.0f}, {7, 9.0f}, {13, 4.0f}});
                im.FillRect(fx, static_cast<float>(H) - ridge, 1, ridge, back);
                float mesa = Wave(fx, W, {{4, 120.0f}, {9, 40.0f}}, 0.7f);
                mesa = std::min(mesa, 95.0f + Wave(fx, W, {{2, 22.0f}}));
                if (mesa > 20.0f) {
                    const float h = mesa + 40.0f;
                    im.FillRect(fx, static_cast<float>(H) - h, 1, h, front);
                    im.FillRect(fx, static_cast<float>(H) - h, 1, 5, top);
                }
            }
        });
    });
}

SpritePtr Clouds() {
    static SpritePtr s;
    return Cached(s, [] {
        // 24 x 4 units of sky with a few soft clouds, none across the tile's edges.
        constexpr int W = 1536, H = 256;
        return Later(W, H, {0.5f, 0.0f}, [=](SpriteImage& im) {
            struct Cloud {
                float x, y, size;
            };
            const Cloud clouds[] = {{160, 110, 1.0f}, {560, 180, 0.7f}, {880, 120, 1.2f}, {1280, 170, 0.85f}};
            for (const Cloud& c : clouds) {
                const float k = c.size;
                const Color shade = Rgb(214, 226, 240, 235), white = Rgb(255, 255, 255, 240);
                im.FillEllipse(c.x - 90 * k, c.y - 6 * k, 180 * k, 44 * k, shade);
                im.FillCircle(c.x - 40 * k, c.y - 10 * k, 30 * k, white);
                im.FillCircle(c.x + 10 * k, c.y - 26 * k, 40 * k, white);
                im.FillCircle(c.x + 55 * k, c.y - 6 * k, 26 * k, white);
                im.FillEllipse(c.x - 80 * k, c.y - 8 * k, 160 * k, 26 * k, white);
            }
        });
    });
}

SpritePtr Hills() {
    static SpritePtr s;
    return Cached(s, [] {
        // 24 x 3.5 units of rolling scrub hills with saguaros; the bottom sits under the ground.
        constexpr int W = 1536, H = 224;
        return Later(W, H, {0.5f, 0.0f}, [=](SpriteImage& im) {
            const Color dark = Rgb(112, 150, 86), light = Rgb(150, 182, 104), rim = Rgb(176, 200, 120);
            for (int x = 0; x < W; ++x) {
                const float fx = static_cast<float>(x);
                const float back = 120.0f + Wave(fx, W, {{2, 34.0f}, {5, 16.0f}, {11, 5.0f}}, 1.3f);
                im.FillRect(fx, static_cast<float>(H) - back, 1, back, light);
                im.FillRect(fx, static_cast<float>(H) - back, 1, 3, rim);
                const float front = 70.0f + Wave(fx, W, {{3, 28.0f}, {7, 10.0f}});
                im.FillRect(fx, static_cast<float>(H) - front, 1, front, dark);
            }
            for (float x : {150.0f, 420.0f, 760.0f, 1010.0f, 1330.0f}) {
                const float ground =
                    static_cast<float>(H) - (70.0f + Wave(x, W, {{3, 28.0f}, {7, 10.0f}})) + 8.0f;
                Saguaro(im, x, ground, 70.0f + std::fmod(x, 37.0f), Rgb(58, 118, 70), Rgb(92, 150, 88));
            }
            // Scrub bushes along the front hills.
            for (int i = 0; i < 26; ++i) {
                const float x = 30.0f + static_cast<float>((i * 389) % (W - 60));
                const float y = static_cast<float>(H) - (70.0f + Wave(x, W, {{3, 28.0f}, {7, 10.0f}})) +
                                14.0f + static_cast<float>((i * 53) % 30);
                im.FillEllipse(x - 10, y - 6, 20, 12, Rgb(88, 128, 70));
            }
        });
    });
}

SpritePtr GroundTile() {
    static SpritePtr s;
    return Cached(s, [] {
        // 20 units x 3.4 units; its top edge is the ground line. Every mark keeps clear of the
        // left and right edges, so two tiles meet without a seam.
        constexpr int W = 1280, H = 218;
        return Later(W, H, [=](SpriteImage& im) {
            im.FillGradient(0, 0, W, H, Rgb(222, 170, 104), Rgb(160, 100, 56));
            // Layers of the earth.
            for (int band = 0; band < 3; ++band) {
                const float y0 = 70.0f + static_cast<float>(band) * 48.0f;
                for (int x = 0; x < W; x += 2) {
                    const float fx = static_cast<float>(x);
                    const float y =
                        y0 + Wave(fx, W, {{3 + band, 6.0f}, {11, 2.0f}}, static_cast<float>(band));
                    im.FillRect(fx, y, 2, 5, Rgb(190, 128, 72, 150));
                }
            }
            // The trodden path along the top, with a sunlit lip and a shaded edge beneath.
            im.FillRect(0, 0, W, 16, Rgb(236, 196, 134));
            im.FillRect(0, 0, W, 4, Rgb(250, 222, 170));
            im.FillRect(0, 16, W, 4, Rgb(176, 118, 66));
            // Pebbles and stones.
            for (int i = 0; i < 70; ++i) {
                const float x = 24.0f + static_cast<float>((i * 397) % (W - 48));
                const float y = 30.0f + static_cast<float>((i * 131) % 170);
                const float r = 3.0f + static_cast<float>((i * 7) % 6);
                im.FillEllipse(x - r, y - r * 0.6f + 2, r * 2, r * 1.2f, Rgb(140, 88, 48, 160));
                im.FillEllipse(x - r, y - r * 0.6f, r * 2, r * 1.2f, Rgb(200, 150, 100));
                im.FillEllipse(x - r * 0.5f, y - r * 0.5f, r, r * 0.4f, Rgb(232, 196, 150));
            }
            // Little cracks.
            for (int i = 0; i < 12; ++i) {
                const float x = 60.0f + static_cast<float>((i * 211) % (W - 120));
                const float y = 40.0f + static_cast<float>((i * 89) % 140);
                im.DrawLine({x, y}, {x + 10, y + 6}, 1.5f, Rgb(130, 80, 42));
                im.DrawLine({x + 10, y + 6}, {x + 16, y + 4}, 1.5f, Rgb(130, 80, 42));
            }
            // Desert grass tufts on the path's edge.
            for (int i = 0; i < 16; ++i) {
                const float x = 40.0f + static_cast<float>((i * 283) % (W - 80));
                for (int blade = -2; blade <= 2; ++blade) {
                    const float b = static_cast<float>(blade);
                    im.DrawLine({x + b * 2, 14}, {x + b * 5, 3 - std::abs(b)}, 2, Rgb(130, 150, 70));
                }
            }
        });
    });
}

Frames CharacterRun() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        for (int i = 0; i < 6; ++i)
            frames.push_back(Runner({static_cast<float>(i) / 6.0f * 2.0f * Pi, false, false, false, true}));
        return frames;
    });
}

Frames CharacterRunHappy() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        for (int i = 0; i < 6; ++i)
            frames.push_back(Runner({static_cast<float>(i) / 6.0f * 2.0f * Pi, true, false, false, true}));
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

void DrawHappyJump(SpriteImage& im) { DrawRunner(im, {0.0f, true, true, false}); }

void DrawPlainTaco(SpriteImage& im, float x, float y, float width) { DrawTaco(im, x, y, width, false); }

Frames CharacterFlip() {
    static Frames f;
    return CachedFrames(f, [] {
        // A somersault: the tucked, happy runner turned backwards in eight steps.
        Frames frames;
        const SpritePtr runner = Runner({0.0f, true, true, false});
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) / 8.0f * 2.0f * std::numbers::pi_v<float>;
            frames.push_back(Turned(runner, a, 84));
        }
        return frames;
    });
}

Frames CharacterFireball() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        for (int i = 0; i < 4; ++i) frames.push_back(Fireball(static_cast<float>(i) * 0.8f));
        return frames;
    });
}

Frames FireballFlames() {
    static Frames f;
    return CachedFrames(f, [] {
        Frames frames;
        for (int i = 0; i < 6; ++i) frames.push_back(Flames(static_cast<float>(i) * 0.9f));
        return frames;
    });
}

Frames CharacterDie() {
    static Frames f;
    return CachedFrames(f, [] {
        // Struck: the runner reels back, arms up and eyes crossed out, then lies flat.
        Frames frames;
        const SpritePtr runner = Runner({0.0f, true, false, true});
        frames.push_back(Turned(runner, -0.35f, 96));
        frames.push_back(Turned(runner, -0.9f, 96));
        frames.push_back(CharacterDead());
        return frames;
    });
}

SpritePtr CharacterDead() {
    static SpritePtr s;
    return Cached(s, [] {
        // Knocked flat on his back, thrown backwards from the wall: head to the left, knees up,
        // crossed-out eyes, the sombrero fallen beside him. The bottom edge is the ground under
        // the body's collider, 0.6 units below the object's position.
        return Later(112, 64, {0.5f, 0.6f}, [=](SpriteImage& im) {
            const float g = 62.0f;  // the ground line in the image
            // Sombrero on the ground.
            im.FillEllipse(1, g - 10, 34, 11, Outline);
            im.FillEllipse(3, g - 8.5f, 30, 8, Hat);
            const Vec2 crown[] = {{9, g - 6}, {12, g - 22}, {24, g - 22}, {27, g - 6}};
            im.FillPolygon(crown, Outline);
            const Vec2 crownIn[] = {{11, g - 7}, {13.5f, g - 20}, {22.5f, g - 20}, {25, g - 7}};
            im.FillPolygon(crownIn, Hat);
            im.FillRect(11, g - 12, 15, 3, HatBand);
            // Legs: thighs up from the hips, shins down to the feet.
            for (const float dx : {0.0f, 6.0f}) {
                im.DrawLine({78 + dx, g - 10}, {92 + dx, g - 28}, 7, Outline);
                im.DrawLine({92 + dx, g - 28}, {104 + dx * 0.5f, g - 4}, 7, Outline);
                im.DrawLine({78 + dx, g - 10}, {92 + dx, g - 28}, 4.5f, Trousers);
                im.DrawLine({92 + dx, g - 28}, {104 + dx * 0.5f, g - 4}, 4.5f, Trousers);
            }
            // Arms flung out.
            im.DrawLine({56, g - 14}, {60, g - 36}, 6, Outline);
            im.DrawLine({56, g - 14}, {60, g - 36}, 3.5f, Skin);
            im.DrawLine({54, g - 6}, {40, g - 2}, 6, Outline);
            im.DrawLine({54, g - 6}, {40, g - 2}, 3.5f, Skin);
            // The poncho, lying along the ground.
            const Vec2 body[] = {{50, g}, {50, g - 20}, {82, g - 16}, {82, g}};
            im.FillPolygon(body, Outline);
            const Vec2 inner[] = {{52, g - 2}, {52, g - 18}, {80, g - 14.5f}, {80, g - 2}};
            im.FillPolygon(inner, Poncho);
            im.FillRect(64, g - 16.5f, 4, 14.5f, PonchoStripe);
            // Head, face up: crossed-out eyes, the moustache.
            im.FillCircle(42, g - 11, 11.5f, Outline);
            im.FillCircle(42, g - 11, 10, Skin);
            for (const float ex : {37.0f, 45.0f}) {
                im.DrawLine({ex - 2.5f, g - 20}, {ex + 2.5f, g - 15}, 2, Outline);
                im.DrawLine({ex + 2.5f, g - 20}, {ex - 2.5f, g - 15}, 2, Outline);
            }
            im.FillEllipse(35, g - 10, 14, 4, Outline);
            im.FillEllipse(39, g - 6, 6, 3, Rgb(150, 40, 40));
        });
    });
}

namespace {
void DrawWallPiece(SpriteImage& im, float x, float y, float w, float h) {
    // Adobe bricks in staggered rows, each brick with a sunlit top and a shaded bottom, under a
    // pale cap stone.
    const Color mortar = Rgb(120, 66, 42), brick = Rgb(196, 112, 70), lit = Rgb(222, 146, 96),
                shade = Rgb(160, 86, 54);
    im.FillRect(x, y, w, h, Outline);
    im.FillRect(x + 3, y + 3, w - 6, h - 6, mortar);
    const float rowH = 16.0f, brickW = 28.0f;
    for (int row = 0; y + 12 + static_cast<float>(row) * rowH < y + h - 3; ++row) {
        const float ry = y + 12 + static_cast<float>(row) * rowH;
        const float offset = row % 2 == 0 ? -14.0f : 0.0f;
        for (float bx = x + 3 + offset; bx < x + w - 3; bx += brickW) {
            const float left = std::max(bx + 1, x + 3), right = std::min(bx + brickW - 1, x + w - 3);
            const float bottom = std::min(ry + rowH - 2, y + h - 3);
            if (right <= left || bottom <= ry) continue;
            im.FillRect(left, ry, right - left, bottom - ry, brick);
            im.FillRect(left, ry, right - left, 3, lit);
            im.FillRect(left, bottom - 3, right - left, 3, shade);
            if ((row * 7 + static_cast<int>(bx)) % 5 == 0) im.FillCircle(left + 8, ry + 7, 1.6f, shade);
        }
    }
    im.FillRect(x, y, w, 12, Outline);
    im.FillRect(x + 2, y + 2, w - 4, 8, Rgb(236, 206, 156));
    im.FillRect(x + 2, y + 2, w - 4, 3, Rgb(250, 232, 196));
}
}  // namespace

SpritePtr Wall() {
    static SpritePtr s;
    return Cached(s, [] {
        // 1 x 4.8 units, the size of its collider.
        return Later(64, 307, [=](SpriteImage& im) { DrawWallPiece(im, 0, 0, 64, 307); });
    });
}

SpritePtr WallPicture() {
    static SpritePtr s;
    return Cached(s, [] {
        return Later(64, 64, [=](SpriteImage& im) {
            DrawWallPiece(im, 8, 0, 48, 64);
            const Vec2 arrow[] = {{2, 22}, {8, 8}, {14, 22}};
            im.FillPolygon(arrow, Rgb(255, 216, 74));
            im.FillRect(6, 20, 4, 40, Rgb(255, 216, 74));
        });
    });
}

SpritePtr WallTacoPicture() {
    static SpritePtr s;
    return Cached(s, [] {
        return Later(64, 64, [=](SpriteImage& im) {
            DrawWallPiece(im, 14, 34, 36, 30);
            DrawTaco(im, 6, 0, 52, false);
        });
    });
}

SpritePtr Tell() {
    static SpritePtr s;
    return Cached(s, [] {
        // A roadside warning sign on a wooden post, planted in the ground: a wall is coming.
        return Later(64, 64, [=](SpriteImage& im) {
            im.FillRect(28, 36, 8, 28, Outline);
            im.FillRect(30, 36, 4, 28, Rgb(150, 100, 56));
            im.FillEllipse(20, 59, 24, 6, Rgb(170, 116, 64));
            const Vec2 tri[] = {{32, 1}, {59, 47}, {5, 47}};
            im.FillPolygon(tri, Outline);
            const Vec2 in[] = {{32, 8}, {53, 43.5f}, {11, 43.5f}};
            im.FillPolygon(in, Rgb(255, 206, 40));
            const Vec2 shine[] = {{32, 10}, {37, 18}, {27, 18}};
            im.FillPolygon(shine, Rgb(255, 236, 140));
            im.FillRoundedRect(29.5f, 17, 5, 16, 2.5f, Outline);
            im.FillCircle(32, 38, 3, Outline);
        });
    });
}

Frames Explosion() {
    static Frames f;
    return CachedFrames(f, [] {
        // A flash, a ball of fire with a shock ring, then smoke; bricks and sparks fly out
        // throughout and fall a little.
        Frames frames;
        constexpr int Count = 10;
        for (int i = 0; i < Count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(Count - 1);
            frames.push_back(Later(192, 192, [=](SpriteImage& im) {
                const float cx = 96, cy = 104;
                // Smoke grows and rises as the fire dies.
                if (t > 0.25f) {
                    const float st = (t - 0.25f) / 0.75f;
                    for (int k = 0; k < 7; ++k) {
                        const float a = static_cast<float>(k) / 7.0f * 2.0f * Pi + 0.5f;
                        Color smoke = Rgb(110, 100, 96);
                        smoke.a = 0.75f * (1.0f - st * st);
                        im.FillCircle(cx + std::cos(a) * 34 * (0.6f + st),
                                      cy - 20 * st + std::sin(a) * 26 * (0.6f + st), 16 + 16 * st, smoke);
                    }
                }
                // Fire: three ragged layers shrinking away after the middle.
                const float fire =
                    t < 0.35f ? 0.4f + t / 0.35f * 0.6f : std::max(0.0f, 1.0f - (t - 0.35f) / 0.55f);
                if (fire > 0.0f) {
                    const Color colours[] = {Rgb(230, 60, 20), Rgb(255, 140, 30), Rgb(255, 226, 110)};
                    for (int layer = 0; layer < 3; ++layer) {
                        Color c = colours[layer];
                        c.a = std::min(1.0f, fire * 1.4f);
                        const float r = (62.0f - static_cast<float>(layer) * 16.0f) * (0.5f + 0.5f * fire);
                        im.FillPolygon(Ruffle(cx, cy, r, 11, 0.28f, t * 3.0f + static_cast<float>(layer)), c);
                    }
                }
                if (i == 0) im.FillCircle(cx, cy, 40, Rgb(255, 255, 230, 230));
                // The shock ring.
                if (t > 0.05f && t < 0.6f) {
                    const float rr = 30 + 110 * t;
                    Color ring = Rgb(255, 240, 200);
                    ring.a = 0.6f * (1.0f - t / 0.6f);
                    for (int k = 0; k < 48; ++k) {
                        const float a0 = static_cast<float>(k) / 48.0f * 2.0f * Pi;
                        const float a1 = static_cast<float>(k + 1) / 48.0f * 2.0f * Pi;
                        im.DrawLine({cx + std::cos(a0) * rr, cy + std::sin(a0) * rr * 0.8f},
                                    {cx + std::cos(a1) * rr, cy + std::sin(a1) * rr * 0.8f}, 3, ring);
                    }
                }
                // Bricks thrown up and out, falling back under gravity, each turned its own way.
                for (int k = 0; k < 8; ++k) {
                    const float a = static_cast<float>(k) / 8.0f * 2.0f * Pi + 0.2f;
                    const float speed = 70.0f + static_cast<float>((k * 37) % 30);
                    const float bx = cx + std::cos(a) * speed * t;
                    const float by = cy - std::abs(std::sin(a)) * speed * t * 1.1f + 60.0f * t * t;
                    SpriteImage brick(14, 9, im.Detail());
                    brick.FillRect(0, 0, 14, 9, Outline);
                    brick.FillRect(1.5f, 1.5f, 11, 6, Rgb(196, 112, 70));
                    brick.FillRect(1.5f, 1.5f, 11, 2, Rgb(222, 146, 96));
                    const SpriteImage turned = Rotated(brick, a * 3.0f + t * 6.0f, 18, 18);
                    im.Blit(turned, static_cast<int>(bx) - 9, static_cast<int>(by) - 9);
                }
                // Sparks.
                if (t < 0.7f)
                    for (int k = 0; k < 12; ++k) {
                        const float a = static_cast<float>(k) / 12.0f * 2.0f * Pi + 0.13f;
                        const float d = 30 + 120 * t + static_cast<float>((k * 13) % 20);
                        Color spark = Rgb(255, 236, 140);
                        spark.a = 1.0f - t / 0.7f;
                        im.DrawLine({cx + std::cos(a) * d, cy + std::sin(a) * d},
                                    {cx + std::cos(a) * (d + 8), cy + std::sin(a) * (d + 8)}, 2.5f, spark);
                    }
            }));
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
            frames.push_back(Later(96, 48, {0.29f, 1.63f}, [=](SpriteImage& im) {
                for (int k = 0; k < 3; ++k) {
                    const float a = (static_cast<float>(i) / 8.0f + static_cast<float>(k) / 3.0f) * 2.0f *
                                    std::numbers::pi_v<float>;
                    const float x = 48 + std::cos(a) * 34, y = 24 + std::sin(a) * 10;
                    Vec2 star[10];
                    for (int p = 0; p < 10; ++p) {
                        const float pa = static_cast<float>(p) / 10.0f * 2.0f * std::numbers::pi_v<float>;
                        const float pr = p % 2 == 0 ? 9.0f : 4.0f;
                        star[p] = {x + std::cos(pa) * pr, y + std::sin(pa) * pr};
                    }
                    // Stars in front (lower half of the ring) are larger and brighter.
                    std::vector<Vec2> outline(star, star + 10);
                    for (auto& p : outline) p = {x + (p.x - x) * 1.35f, y + (p.y - y) * 1.35f};
                    im.FillPolygon(outline, Outline);
                    im.FillPolygon(star, std::sin(a) > 0 ? Rgb(255, 236, 80) : Rgb(230, 196, 60));
                }
                // The controller puts the confusion 0.5 units left of and 1 unit over the body's
                // centre; the pivot brings the ring down around the fallen head.
            }));
        }
        return frames;
    });
}

SpritePtr Lettuce() {
    static SpritePtr s;
    return Cached(s, [] {
        // A round head of lettuce: ruffled outer leaves, a paler heart, a light rib on each leaf.
        return Later(ItemPixels, ItemPixels, [=](SpriteImage& im) {
            im.FillPolygon(Ruffle(28, 29, 26, 9, 0.14f), Outline);
            im.FillPolygon(Ruffle(28, 29, 23.5f, 9, 0.14f), Rgb(74, 164, 60));
            im.FillPolygon(Ruffle(28, 30, 17, 7, 0.16f, 0.4f), Rgb(124, 204, 84));
            im.FillPolygon(Ruffle(29, 31, 10, 5, 0.2f, 1.0f), Rgb(186, 234, 132));
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) / 6.0f * 2.0f * std::numbers::pi_v<float> + 0.3f;
                im.DrawLine({28 + std::cos(a) * 6, 30 + std::sin(a) * 6},
                            {28 + std::cos(a) * 20, 30 + std::sin(a) * 20}, 1.6f, Rgb(210, 244, 170));
            }
            im.FillEllipse(15, 14, 10, 6, Rgb(230, 255, 210, 160));
        });
    });
}

SpritePtr Tomato() {
    static SpritePtr s;
    return Cached(s, [] {
        // A ripe tomato: a slightly flattened red ball, a shine, a green star of sepals on top.
        return Later(ItemPixels, ItemPixels, [=](SpriteImage& im) {
            im.FillEllipse(2, 7, 52, 46, Outline);
            im.FillEllipse(4.5f, 9.5f, 47, 41, Rgb(222, 44, 36));
            im.FillEllipse(10, 28, 40, 20, Rgb(184, 28, 28));
            im.FillEllipse(8, 13, 40, 30, Rgb(236, 64, 48));
            im.FillEllipse(13, 15, 12, 8, Rgb(255, 190, 170));
            Vec2 star[10];
            for (int p = 0; p < 10; ++p) {
                const float a = static_cast<float>(p) / 10.0f * 2.0f * std::numbers::pi_v<float> - 1.57f;
                const float r = p % 2 == 0 ? 12.0f : 4.0f;
                star[p] = {28 + std::cos(a) * r, 11 + std::sin(a) * r * 0.6f};
            }
            im.FillPolygon(star, Rgb(40, 110, 40));
            im.DrawLine({28, 11}, {31, 2}, 3, Rgb(60, 120, 40));
        });
    });
}

SpritePtr Pepper() {
    static SpritePtr s;
    return Cached(s, [] {
        // A jalapeño: a plump pod bending down to a blunt tip, a shine along its back, a green
        // cap and a crooked stalk at the shoulder. Drawn as discs along a curved spine: first all
        // of them a little larger in the outline colour, then the green.
        return Later(ItemPixels, ItemPixels, [=](SpriteImage& im) {
            const auto spine = [](float t) { return Vec2{14 + t * 34, 20 + t * t * 20}; };
            const auto radius = [](float t) { return 11.0f - 5.0f * t; };
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 0; i <= 24; ++i) {
                    const float t = static_cast<float>(i) / 24.0f;
                    const Vec2 p = spine(t);
                    im.FillCircle(p.x, p.y, radius(t) + (pass == 0 ? 2.5f : 0.0f),
                                  pass == 0 ? Outline : Rgb(40, 140, 52));
                }
            for (int i = 2; i <= 16; ++i) {
                const float t = static_cast<float>(i) / 24.0f;
                const Vec2 p = spine(t);
                im.FillCircle(p.x - 1, p.y - radius(t) * 0.45f, 2.0f, Rgb(150, 226, 130));
            }
            im.FillEllipse(6, 11, 12, 18, Outline);
            im.FillEllipse(8, 13, 8, 14, Rgb(84, 130, 44));
            im.DrawLine({11, 15}, {6, 4}, 5, Outline);
            im.DrawLine({6, 4}, {12, 1}, 5, Outline);
            im.DrawLine({11, 15}, {6, 4}, 2.5f, Rgb(120, 160, 60));
            im.DrawLine({6, 4}, {12, 1}, 2.5f, Rgb(120, 160, 60));
        });
    });
}

SpritePtr HotSauce() {
    static SpritePtr s;
    return Cached(s, [] {
        // A bottle of hot sauce: red glass with a shoulder, a white label with a chili, a cap.
        return Later(ItemPixels, ItemPixels, [=](SpriteImage& im) {
            im.FillRoundedRect(16, 20, 24, 34, 6, Outline);
            im.FillRect(22, 6, 12, 18, Outline);
            im.FillRoundedRect(18.5f, 22.5f, 19, 29, 4, Rgb(204, 26, 26));
            im.FillRect(24, 8, 8, 16, Rgb(204, 26, 26));
            im.FillRoundedRect(21, 1, 14, 9, 3, Outline);
            im.FillRoundedRect(22.5f, 2.5f, 11, 6, 2, Rgb(250, 220, 90));
            im.FillRect(18.5f, 31, 19, 13, Rgb(250, 244, 228));
            im.DrawLine({22, 40}, {33, 35}, 3, Rgb(214, 40, 30));
            im.DrawLine({33, 35}, {35, 33}, 1.5f, Rgb(60, 130, 40));
            im.FillRect(21, 24, 3, 6, Rgb(255, 140, 130));
        });
    });
}

SpritePtr Cheese() {
    static SpritePtr s;
    return Cached(s, [] {
        // A wedge of cheese seen from the side: a lighter top face, holes on the front.
        return Later(ItemPixels, ItemPixels, [=](SpriteImage& im) {
            const Vec2 outline[] = {{2, 42}, {2, 30}, {46, 12}, {54, 24}, {54, 42}};
            im.FillPolygon(outline, Outline);
            const Vec2 top[] = {{5, 30}, {45, 15}, {51, 24}, {11, 31}};
            im.FillPolygon(top, Rgb(255, 232, 120));
            const Vec2 front[] = {{5, 33}, {51, 26}, {51, 39}, {5, 39}};
            im.FillPolygon(front, Rgb(250, 196, 50));
            for (const Vec2 hole : {Vec2{14, 35}, Vec2{30, 32}, Vec2{42, 35}})
                im.FillCircle(hole.x, hole.y, 3.2f, Rgb(214, 150, 30));
            im.FillEllipse(26, 20, 6, 3, Rgb(236, 196, 70));
        });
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
// A white glyph on a round dark plate, so it reads over sky and ground alike; the glyph is drawn
// twice, first offset as a soft shadow. None is on the start screen: each is drawn when first
// shown, or in the idle time after the first frame.
SpritePtr Icon(std::function<void(SpriteImage&)> draw) {
    return Sprite::MakeLater(
        48, 48,
        [draw = std::move(draw)](SpriteImage& im) {
            SpriteImage glyph(48, 48, im.Detail());
            draw(glyph);
            SpriteImage shadow(48, 48, im.Detail());
            for (int y = 0; y < glyph.TexelHeight(); ++y)
                for (int x = 0; x < glyph.TexelWidth(); ++x) {
                    Color c = glyph.GetTexel(x, y);
                    shadow.SetTexel(x, y, {0.0f, 0.0f, 0.0f, c.a * 0.45f});
                }
            im.FillCircle(24, 24, 23.5f, Rgb(20, 24, 40, 110));
            im.FillCircle(24, 24, 21.5f, Rgb(40, 48, 80, 90));
            im.Blit(shadow, 1, 2);
            im.Blit(glyph, 0, 0);
        },
        1.0f);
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
void Speaker(SpriteImage& im) {
    im.FillRect(8, 18, 9, 12, Color::White());
    const Vec2 cone[] = {{17, 18}, {27, 9}, {27, 39}, {17, 30}};
    im.FillPolygon(cone, Color::White());
}
}  // namespace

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
            im.DrawLine({17, 16}, {24, 10}, 4, Color::White());
            im.DrawLine({24, 10}, {31, 16}, 4, Color::White());
            im.DrawLine({31, 16}, {24, 26}, 4, Color::White());
            im.DrawLine({24, 26}, {24, 31}, 4, Color::White());
            im.FillCircle(24, 38, 3, Color::White());
        });
    });
}
}  // namespace SceneArt
