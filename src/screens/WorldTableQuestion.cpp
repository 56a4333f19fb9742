/*
 * A run's end reaches OnRunEnded through Control's event, which pushes this screen if the client
 * wants to ask; the two buttons pass the answer to the client and pop it.
 */
#include "screens/WorldTableQuestion.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/GameControl.h"
#include "game/RunEnd.h"
#include "game/RunSession.h"
#include "presentation/Dialogs.h"
#include "worldtable/WorldTableClient.h"

using namespace ZEngine;

void WorldTableQuestion::OnCreate() {
    // The handler holds a bare this, so the component must outlive any call of RunEnded.
    Control->RunEnded.Subscribe([this](RunEnd& end) { OnRunEnded(end); });
}

void WorldTableQuestion::OnRunEnded(const RunEnd& end) {
    // A checked replay enters no table and asks nothing.
    if (!Control->Session || !Control->Session->KeepsTable) return;
    WorldTableClient& table = WorldTableClient::Instance();
    if (!table.ShouldAsk(end.ScoreAdded)) return;
    NameField->SetText(table.Name());
    // Clears a refusal left from an earlier opening.
    Message->SetText("");
    Dialogs->Push(&Object());
}

void WorldTableQuestion::JoinClick() {
    const std::string why = WorldTableClient::Instance().Answer(true, NameField->Text());
    // An empty string means the answer was accepted.
    if (!why.empty()) {
        Message->SetText(why);
        return;
    }
    if (Dialogs->Top() == &Object()) Dialogs->Pop();
}

void WorldTableQuestion::NotNowClick() {
    WorldTableClient::Instance().Answer(false, {});
    if (Dialogs->Top() == &Object()) Dialogs->Pop();
}
