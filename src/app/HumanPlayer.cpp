#include "app/HumanPlayer.h"

#include <algorithm>
#include <limits>

#include "app/PlayerView.h"
#include "game/Character.h"

using namespace ZEngine;

namespace {
constexpr float Clearance = 0.5f;     // the feet are meant to pass this far over the wall's top
constexpr double LongestShare = 0.9;  // of a tap's rise time: the slowest climbing rhythm
constexpr int MostTaps = 8;
constexpr double Slack = 0.02;  // how much a player starts early

struct Climb {
    int taps = 1;
    double interval = 0.0;
    double toTop = 0.0;  // seconds from the first tap to the top of the flight
};

// The fewest taps at this interval whose flight rises by need, and when it tops out.
Climb ClimbFor(const PlayerView::JumpFeel& feel, float need, double interval) {
    const double lift = feel.lift, gravity = feel.gravity;
    const double perTap = lift * interval - gravity * interval * interval * 0.5;
    Climb climb;
    climb.interval = interval;
    while (climb.taps < MostTaps && (climb.taps - 1) * perTap + feel.OneTapRise() < need) ++climb.taps;
    climb.toTop = (climb.taps - 1) * interval + feel.SecondsToTop();
    return climb;
}
}  // namespace

HumanPlayer::HumanPlayer(PlayerModel model, std::uint64_t seed)
    : Model_(std::move(model)), Random_(static_cast<std::mt19937::result_type>(seed)) {}

void HumanPlayer::Forget() {
    Walls_.clear();
    Taps_.clear();
}

double HumanPlayer::Gaussian(double deviation) {
    if (deviation <= 0.0) return 0.0;
    return std::normal_distribution<double>(0.0, deviation)(Random_);
}

bool HumanPlayer::Play(const GameControl& control, double now) {
    Look(control, now);
    if (!Taps_.empty()) {
        if (now + 1e-9 < Taps_.front()) return false;
        Taps_.erase(Taps_.begin());
        return true;
    }
    const Character& character = *PlayerView::PlayerOf(control);
    if (character.IsJumping()) return false;  // the next jump starts from the ground
    const float left = PlayerView::SeenBounds(character.Object()).min.x;
    const Wall* next = nullptr;
    Watch* watch = nullptr;
    float nearest = std::numeric_limits<float>::max();
    PlayerView::ForEachWall(control, [&](std::size_t i, const Wall& wall) {
        if (Walls_[i].planned || !PlayerView::Ahead(wall, left)) return;
        const float x = PlayerView::SeenBounds(wall.Object()).min.x;
        if (x < nearest) {
            nearest = x;
            next = &wall;
            watch = &Walls_[i];
        }
    });
    if (!next || watch->noticedAt < 0.0 || now < watch->noticedAt) return false;
    watch->planned = true;
    Plan(control, *next, now);
    return false;
}

void HumanPlayer::Look(const GameControl& control, double now) {
    const float viewRight = PlayerView::ViewRight();
    PlayerView::ForEachWall(control, [&](std::size_t i, const Wall& wall) {
        if (Walls_.size() <= i) Walls_.resize(i + 1);
        Watch& watch = Walls_[i];
        const float left = PlayerView::SeenBounds(wall.Object()).min.x;
        const bool inPlay = wall.Object().IsActive() && !wall.IsDestroyed();
        // Gone, or back at the right as a new wall: a wall still to be seen.
        if (!inPlay || left > watch.lastLeft + 1.0f) watch = Watch{};
        watch.lastLeft = left;
        if (!inPlay || watch.noticedAt >= 0.0 || left > viewRight) return;
        double delay = Model_.reactionSeconds;
        if (std::uniform_real_distribution<double>(0.0, 1.0)(Random_) < Model_.lapseChance)
            delay += Model_.lapseSeconds;
        watch.noticedAt = now + delay;
    });
}

void HumanPlayer::Plan(const GameControl& control, const Wall& wall, double now) {
    const float speed = PlayerView::Approach(wall);
    if (speed <= 0.0f) return;
    const Rect me = PlayerView::SeenBounds(PlayerView::PlayerOf(control)->Object());
    const Rect target = PlayerView::SeenBounds(wall.Object());
    const PlayerView::JumpFeel feel = PlayerView::Feel(control);
    const float need = target.max.y + Clearance - me.min.y;
    // The top of the flight is meant for the moment the wall's middle passes the character's.
    const double untilMiddle = (target.Center().x - me.Center().x) / speed;

    // A climb is tapped as quickly as the thumb goes. It is meant to be quicker than a tap's
    // rise, since a tap in the drop does not count; a thumb too slow for that loses taps there.
    const double interval = std::min(Model_.fastestTapSeconds, LongestShare * feel.SecondsToTop());
    const Climb climb = ClimbFor(feel, need, interval);

    double at = std::max(now, now + untilMiddle - climb.toTop - Slack);
    double last = -std::numeric_limits<double>::max();
    for (int i = 0; i < climb.taps; ++i) {
        double tap = at + i * climb.interval + Gaussian(Model_.tapNoiseSeconds);
        tap = std::max({tap, now, last + Model_.fastestTapSeconds});
        Taps_.push_back(tap);
        last = tap;
    }
}
