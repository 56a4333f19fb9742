/*
 * Gathers the focusable buttons below an object and picks one of them by geometry. Candidates
 * builds and sorts the list, which is then handed to First or Next. Nothing is kept between calls,
 * so rectangles are read afresh and a list goes stale once buttons appear or hide. List order
 * matters in both searches, because an equally good later candidate does not replace an earlier
 * one.
 */
#include "engine/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"

namespace ZEngine {

namespace FocusNavigation {

namespace {

// Depth first, parent before children. A hidden or disabled button is left out itself, but its
// children are still visited.
void Collect(const SceneObject& object, std::vector<Button*>& out) {
    if (Button* button = object.GetComponent<Button>();
        button && button->IsShown() && button->IsInteractable())
        out.push_back(button);
    for (const SceneObject* child : object.Children()) Collect(*child, out);
}

// Centres closer than this in y count as one row (buttons of a row are rarely exactly level).
constexpr float RowTolerance = 8.0f;

}  // namespace

std::vector<Button*> Candidates(const SceneObject& root) {
    std::vector<Button*> buttons;
    Collect(root, buttons);
    std::stable_sort(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
        const Vec2 ca = a->ScreenRectangle().Center();
        const Vec2 cb = b->ScreenRectangle().Center();
        if (std::fabs(ca.y - cb.y) > RowTolerance) return ca.y > cb.y;  // y counts up: higher first
        return ca.x < cb.x;
    });
    return buttons;
}

Button* First(const std::vector<Button*>& candidates) {
    const Vec2 centre{static_cast<float>(Screen::Width()) * 0.5f,
                      static_cast<float>(Screen::Height()) * 0.5f};
    Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Button* candidate : candidates) {
        const Vec2 c = candidate->ScreenRectangle().Center();
        const float distance = std::hypot(c.x - centre.x, c.y - centre.y);
        // Half a pixel of margin lets nearly equal distances count as equal: after 100.0, a
        // distance of 99.7 keeps the earlier button and 99.4 replaces it. The first candidate
        // passes because infinity less 0.5 is still infinity.
        if (distance < bestDistance - 0.5f) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

Button* Next(const std::vector<Button*>& candidates, const Button* from, Direction direction) {
    if (!from) return First(candidates);
    const Vec2 start = from->ScreenRectangle().Center();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Button* candidate : candidates) {
        if (candidate == from) continue;
        const Vec2 c = candidate->ScreenRectangle().Center();
        const float dx = c.x - start.x;
        const float dy = c.y - start.y;
        float ahead = 0.0f, aside = 0.0f;
        // Screen y counts up, so Up takes dy as it is and Down negates it. The sign of aside does
        // not matter, as only its size is scored.
        switch (direction) {
            case Direction::Up:
                ahead = dy;
                aside = dx;
                break;
            case Direction::Down:
                ahead = -dy;
                aside = dx;
                break;
            case Direction::Right:
                ahead = dx;
                aside = dy;
                break;
            case Direction::Left:
                ahead = -dx;
                aside = dy;
                break;
        }
        // Drops buttons behind or level with the start; a difference of up to half a pixel still
        // counts as level.
        if (ahead <= 0.5f) continue;
        // Off to the side costs twice as much as straight ahead.
        const float score = ahead + 2.0f * std::fabs(aside);
        // A button 100 ahead and 30 aside scores 160, so one 150 straight ahead wins.
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

bool IsUnder(const Button& button, const SceneObject& root) {
    // Climbs from the button's own object, so a button sitting on root itself counts as under it.
    for (const SceneObject* o = &button.Object(); o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

}  // namespace FocusNavigation

}  // namespace ZEngine
