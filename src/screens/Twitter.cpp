/*
 * The network buttons each start a routine whose callback updates Access and Request and then
 * calls Validate, which derives the enabled parts and the focus from those two records. Handlers
 * that use or replace Access call ReadStoredAccess first, so that a late read of the file cannot
 * overwrite a newer state. SetError and SetSuccess share one label, and both must run before
 * Validate, which leaves the focus alone after a successful post.
 */
#include "screens/Twitter.h"

#include <exception>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/GameSettings.h"
#include "game/ScreenFlow.h"
#include "game/ScreenRun.h"
#include "objectfiles/Utility.h"
#include "presentation/Extensions.h"
#include "twitter/API.h"

using namespace ZEngine;

namespace API = Orvane::Twitter::API;

Twitter::Twitter()
    : ConsumerKey(GameSettings::TwitterConsumerKey()),
      ConsumerSecret(GameSettings::TwitterConsumerSecret()) {}

std::string Twitter::FileName() {
    return (std::filesystem::path(Application::PersistentDataPath()) / TwitterFileName).string();
}

void Twitter::ReadStoredAccess() {
    // Its key is derived the first time any encrypted file is read, a long moment on a phone:
    // not at the game's start, only once the dialog is used, and never without an API address.
    if (AccessRead_ || !API::HasApi()) return;
    // Set before the attempt, so a missing or unreadable file is tried once and not again at each
    // click.
    AccessRead_ = true;
    try {
        const std::string file = FileName();
        try {
            Access = Orvane::Utility::ReadCompressedEncryptedFile<AccessTokenResponse>(file, false);
        } catch (const std::exception&) {
            // An older file may be compressed only.
            Access = Orvane::Utility::ReadCompressedFile<AccessTokenResponse>(file, false);
        }
    } catch (const std::exception&) {
        Access.reset();  // unreadable either way: not authorised, and nothing to tell the player
    }
}

void Twitter::OnActivated() {
    ReadStoredAccess();
    SetError(std::nullopt);
    if (SendText != nullptr) SendText->SetText(Run->SocialTextWithLink());
    // SetError with no value leaves Success_ as it was, so a "Done" state from an earlier showing
    // is cleared here, before Validate reads it.
    SetSuccess(false);
    Validate();
}

void Twitter::OnFrame() { ShowBusy(); }

void Twitter::ShowBusy() {
    // Compared first, so SetActive is called only when the note has to change.
    if (Busy != nullptr && Busy->ActiveSelf() != HasRoutines()) Busy->SetActive(HasRoutines());
}

void Twitter::ChangeClick() {
    ReadStoredAccess();
    StartRoutine(API::GetRequestToken(
        ConsumerKey, ConsumerSecret,
        [this](bool success, std::optional<RequestTokenResponse> response, std::optional<std::string> error) {
            OnRequestTokenCallback(success, std::move(response), std::move(error));
        }));
    // Shows the note at once instead of waiting for the next OnFrame.
    ShowBusy();
}

void Twitter::PINClick() {
    ReadStoredAccess();
    // A request record can exist without a token, so both are checked before the token is
    // dereferenced below.
    if (!Request || !Request->Token) return;
    StartRoutine(API::GetAccessToken(
        ConsumerKey, ConsumerSecret, *Request->Token, PIN->Text(),
        [this](bool success, std::optional<AccessTokenResponse> response, std::optional<std::string> error) {
            OnPINCallback(success, std::move(response), std::move(error));
        }));
    ShowBusy();
}

void Twitter::SendClick() {
    // Sharing by page needs no access record and starts no routine, so this branch returns before
    // the stored file is read or the busy note shown.
    if (!API::HasApi()) {
        API::OpenSharePage(SendText->Text());
        return;
    }
    ReadStoredAccess();
    StartRoutine(API::PostTweet(SendText->Text(), ConsumerKey, ConsumerSecret, Access,
                                [this](bool success, std::optional<std::string> error) {
                                    OnSendCallback(success, std::move(error));
                                }));
    ShowBusy();
}

void Twitter::CancelClick() { Screens->Close(); }

const std::string& Twitter::Error() const { return ErrorText->Text(); }

void Twitter::SetError(const std::optional<std::string>& value) {
    ErrorText->SetText(value.value_or(std::string()));
    // SetSuccess(false) changes only the flag, colour and caption, so the message just written
    // stays.
    if (value) SetSuccess(false);
}

void Twitter::SetSuccess(bool value) {
    Success_ = value;
    ErrorText->SetColor(value ? Color{0.0f, 1.0f, 0.0f, 1.0f} : Color{1.0f, 0.0f, 0.0f, 1.0f});
    if (Label* caption = CancelButton->GetLabel()) caption->SetText(value ? "Done" : "Cancel");
    if (value) ErrorText->SetText(SuccessText);
}

void Twitter::Validate() {
    if (!API::HasApi()) {
        ValidateSharePage();
        return;
    }
    // Access outranks Request: after a PIN is accepted both are set, and only the send part is
    // enabled.
    Orvane::Extensions::SetEnabled(*PINCanvas, !Access && Request);
    Orvane::Extensions::SetEnabled(*SendCanvas, Access.has_value());
    if (Access) {
        ScreenName->SetText(Access->ScreenName.value_or(std::string()));
        if (!Success()) SendText->Focus();
    } else {
        ScreenName->SetText("");
        if (Request) PIN->Focus();
    }
}

void Twitter::ValidateSharePage() {
    if (ChangeButton != nullptr) ChangeButton->Object().SetActive(false);
    if (AccountLabel != nullptr) AccountLabel->Object().SetActive(false);
    PINCanvas->Object().SetActive(false);
    Orvane::Extensions::SetEnabled(*SendCanvas, true);
    ScreenName->SetText("");
    if (!Success()) SendText->Focus();
}

void Twitter::OnRequestTokenCallback(bool success, std::optional<RequestTokenResponse> response,
                                     std::optional<std::string> error) {
    // Dropped whether or not the request succeeded, so a failed attempt also disables the send
    // part.
    Access.reset();
    if (success && response) {
        Request = std::move(response);
        SetError(std::nullopt);
        // A missing token is passed on as an empty string; PINClick then does nothing, since it
        // needs a token.
        API::OpenAuthorizationPage(Request->Token.value_or(std::string()));
    } else {
        SetError(error);
        Request.reset();
    }
    Validate();
}

void Twitter::OnPINCallback(bool success, std::optional<AccessTokenResponse> response,
                            std::optional<std::string> error) {
    if (success && response) {
        AccessRead_ = true;  // the new record replaces whatever was stored
        Access = std::move(response);
        try {
            Orvane::Utility::WriteCompressedEncryptedFile(*Access, FileName(), false);
        } catch (const std::exception&) {
            // Not stored: authorised for this scene all the same.
        }
        SetError(std::nullopt);
    } else {
        // Request is kept, so Validate leaves the PIN part usable and another PIN can be tried.
        SetError(error);
        Access.reset();
    }
    Validate();
}

void Twitter::OnSendCallback(bool success, std::optional<std::string> error) {
    if (success) {
        SetSuccess(true);
    } else {
        SetError(error);
        // A duplicate or invalid tweet concerns the text, so the authorisation stays and the text
        // can be edited and sent again. After another error both records go, and the dialog
        // returns to its unauthorised state.
        if (error != API::DuplicateTweet && error != API::InvalidTweet) {
            Access.reset();
            Request.reset();
        }
    }
    Validate();
}
