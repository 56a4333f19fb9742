/*
 * Opening the screen or clicking the toggle requests the boards and redraws at once; later answers
 * are noticed in OnFrame through the client's change count. Refresh rebuilds every label from the
 * client's current state, so the screen keeps nothing of its own but the count last drawn.
 */
#include "screens/WorldTableBoard.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "presentation/Dialogs.h"
#include "rules/DailyRun.h"

using namespace ZEngine;

std::string WorldTableBoard::Column(const std::string& heading,
                                    const std::vector<WorldTableClient::Row>& rows,
                                    const std::string& ownName) {
    std::string text = heading + "\n";
    if (rows.empty()) return text + "No runs yet\n";
    for (const WorldTableClient::Row& row : rows) {
        // Names are letters, digits and spaces, so the server's text is shown as it is; the
        // labels draw no markup either.
        const std::string line =
            std::to_string(row.Rank) + ". " + row.Name + "  " + std::to_string(row.Score);
        // The name must match exactly. For the own name Ann at rank 3 with 900 points the line
        // reads "> 3. Ann  900 <".
        text += (row.Name == ownName ? "> " + line + " <" : line) + "\n";
    }
    return text;
}

void WorldTableBoard::OnActivated() {
    // Requested before the redraw, so Refresh shows whatever state the request leaves.
    WorldTableClient::Instance().RequestBoards(DailyRun::Today());
    Refresh();
}

void WorldTableBoard::OnFrame() {
    if (WorldTableClient::Instance().Changes() != Seen_) Refresh();
}

void WorldTableBoard::ToggleClick() {
    WorldTableClient& table = WorldTableClient::Instance();
    table.SetOn(!table.On());
    // Follows SetOn, so the request is made under the new setting.
    table.RequestBoards(DailyRun::Today());
    Refresh();
}

void WorldTableBoard::DoneClick() {
    // Pops only while this screen is on top; otherwise the click would close the screen lying over
    // it.
    if (Dialogs->Top() == &Object()) Dialogs->Pop();
}

void WorldTableBoard::Refresh() {
    const WorldTableClient& table = WorldTableClient::Instance();
    Seen_ = table.Changes();
    ToggleCaption->SetText(table.On() ? "Send my runs: on" : "Send my runs: off");
    const WorldTableClient::Boards& boards = table.CurrentBoards();
    std::string status;
    // Tested first, so a loading or offline state left in the boards is not reported while sending
    // is off.
    if (!table.On()) {
        status = "Your runs are not sent. Turn sending on to join the world table.";
    } else if (boards.Status == WorldTableClient::Boards::State::Loading) {
        status = "Asking the world table\u2026";
    } else if (boards.Status == WorldTableClient::Boards::State::Offline) {
        status = "The world table cannot be reached; runs wait and go later.";
    } else {
        status = "Playing as " + table.Name();
        if (table.Waiting() > 0) status += " (" + std::to_string(table.Waiting()) + " waiting to be sent)";
    }
    StatusText->SetText(status);
    if (Busy) Busy->SetActive(boards.Status == WorldTableClient::Boards::State::Loading);
    // The columns are emptied in any other state, so rows from an earlier fetch never stand beside
    // a loading or offline message.
    const bool shown = table.On() && boards.Status == WorldTableClient::Boards::State::Ready;
    AllTimeText->SetText(shown ? Column("All time", boards.AllTime, table.Name()) : "");
    TodayText->SetText(shown ? Column("Today's daily run", boards.Today, table.Name()) : "");
    AroundText->SetText(shown ? Column("Around you", boards.Around, table.Name()) : "");
}
