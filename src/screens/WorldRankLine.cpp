/*
 * LineFor turns the standing of the client's latest run into text, and Refresh writes it to the
 * label. OnFrame compares the client's change count with Seen_, so several changes between two
 * frames cost one redraw.
 */
#include "screens/WorldRankLine.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "worldtable/WorldTableClient.h"

using namespace ZEngine;

std::string WorldRankLine::LineFor(const WorldTableClient& table) {
    const WorldTableClient::RunStanding& run = table.LastRun();
    // A refusal may have turned sending off (a name another device owns): it is still told.
    if (!table.On() && !(table.Available() && run.State == WorldTableClient::Standing::Refused)) return {};
    switch (run.State) {
        case WorldTableClient::Standing::None:
            return {};
        case WorldTableClient::Standing::Sending:
            return "World table: sending\u2026";
        case WorldTableClient::Standing::Offline:
            return "World table: offline, will send later";
        case WorldTableClient::Standing::Ranked:
            // Rank 12 gives "World rank: #12 of all time"; a rank not above 0 is not shown, only
            // that the run was sent.
            return run.Rank > 0 ? "World rank: #" + std::to_string(run.Rank) + " of all time"
                                : "World table: sent";
        case WorldTableClient::Standing::Refused:
            return "World table: not taken: " + run.Reason;
    }
    return {};
}

void WorldRankLine::Refresh() {
    const WorldTableClient& table = WorldTableClient::Instance();
    Seen_ = table.Changes();
    Text->SetText(LineFor(table));
    // On() is tested as well, so turning the table off during a send hides the note at the next
    // refresh.
    if (Busy) Busy->SetActive(table.On() && table.LastRun().State == WorldTableClient::Standing::Sending);
}

void WorldRankLine::OnActivated() { Refresh(); }

void WorldRankLine::OnFrame() {
    if (WorldTableClient::Instance().Changes() != Seen_) Refresh();
}
