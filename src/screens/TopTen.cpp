/*
 * Open settles the page and keeps the run beneath, Fill writes that page's slots from the saved
 * scores, and the click handlers work from the same Page_. Fill and WatchClick derive a row's rank
 * from page and slot by the same formula, so the two must change together.
 */
#include "screens/TopTen.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/ScreenFlow.h"
#include "game/ScreenRun.h"
#include "persistence/Scores.h"

using namespace ZEngine;

namespace {
// An empty table still counts as one page, so the modulo in MoreClick never divides by zero.
int PagesOf(std::size_t rows) { return rows <= TopTen::RowsPerPage ? 1 : 2; }
}  // namespace

void TopTen::Open(int page, const RunEnd& under) {
    Under_ = under;
    // A page past the end falls back to the first: with six rows, page 1 becomes 0.
    Page_ = page < PagesOf(Scores::Instance().TopScores.size()) ? page : 0;
    Fill();
    if (!Screens->IsTop(GameScreen::Table)) Screens->Open(GameScreen::Table);
}

void TopTen::Fill() {
    const auto& rows = Scores::Instance().TopScores;
    const ReplayBook* replays = Run->Replays();
    for (int slot = 0; slot < RowsPerPage; ++slot) {
        // Counted from zero: page 1, slot 2 gives 1 * 6 + 2 = 8, shown as "9.".
        const std::size_t rank = static_cast<std::size_t>(Page_ * RowsPerPage + slot);
        Row& place = Rows[static_cast<std::size_t>(slot)];
        const bool filled = rank < rows.size();
        place.Text->Object().SetActive(filled);
        place.Watch->Object().SetActive(filled && replays && replays->HasReplay(rank));
        if (!filled) continue;
        place.Text->SetText(std::to_string(rank + 1) + ".  " + std::to_string(rows[rank].Score) +
                            "  (level " + std::to_string(rows[rank].Level) + ")");
    }
    const bool more = PagesOf(rows.size()) > 1;
    MoreButton->Object().SetActive(more);
    if (auto* rect = BackButton->Object().GetComponent<UiRect>()) {
        // Back mirrors More about the centre: with More at x 120 it goes to -120.
        const Vec2 at = rect->Position();
        rect->SetPosition(
            {more ? -std::abs(MoreButton->Object().GetComponent<UiRect>()->Position().x) : 0.0f, at.y});
    }
}

void TopTen::WatchClick(int slot) {
    ReplayBook* replays = Run->Replays();
    if (!replays) return;
    replays->Watch(static_cast<std::size_t>(Page_ * RowsPerPage + slot), {Under_, Page_});
}

void TopTen::MoreClick() {
    Page_ = (Page_ + 1) % PagesOf(Scores::Instance().TopScores.size());
    Fill();
}

void TopTen::BackClick() {
    if (Screens->IsTop(GameScreen::Table)) Screens->Close();
}
