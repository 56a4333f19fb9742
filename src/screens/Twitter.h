// Twitter: the Twitter share dialog over the game-over screen. It has a PIN part, where the
// player types the PIN that Twitter shows after the game was authorised in the browser, and a
// send part, where the prepared text can be edited and posted. The state follows from the
// access record (set once authorised) and the request record (set while a PIN is awaited):
//   not authorised       both parts dimmed, no screen name
//   waiting for the PIN  PIN part usable and focused
//   authorised           send part usable, the account's screen name shown, the text focused
//   sent                 as authorised, the message "Tweet successfully sent!" in green, "Done"
// The access record is kept in Twitter.dat (compressed and encrypted), read back the first time
// the dialog is shown or one of its buttons is pressed, so an authorisation outlives a restart. Forgetting
// the record in memory (a failed post, a new authorisation) leaves the file alone; only the next successful
// authorisation replaces it. Errors are shown in red in the message label, in the client's
// words; a busy note shows while an answer is awaited. A routine started here runs to its end even when the
// dialog is closed meanwhile, and its result applies: the dialog then opens in the state the answer left.
// Without an API address (a web page that has no relay to Twitter's API) there is nothing to
// authorise: the account row, the authorise button and the PIN part are hidden, the send part is
// usable, and the send button opens Twitter's share page with the text instead of posting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "twitter/AccessTokenResponse.h"
#include "twitter/RequestTokenResponse.h"

namespace ZEngine {
class Button;
class ControlGroup;
class InputField;
class Label;
class SceneObject;
}  // namespace ZEngine
class ScreenFlow;
class ScreenRun;

class Twitter : public ZEngine::Component {
  public:
    static constexpr std::string_view SuccessText = "Tweet successfully sent!";
    static constexpr std::string_view TwitterFileName = "Twitter.dat";

    // --- Scene references ---
    ScreenRun* Run = nullptr;                 // the run whose score is shared; set by the scene
    ScreenFlow* Screens = nullptr;            // the scene's screens; set by the scene
    ZEngine::Button* CancelButton = nullptr;  // its caption reads "Cancel", or "Done" after a post
    ZEngine::Label* ErrorText = nullptr;      // errors in red, the success text in green
    ZEngine::InputField* PIN = nullptr;
    ZEngine::ControlGroup* PINCanvas = nullptr;  // the PIN field and its button
    ZEngine::Label* ScreenName = nullptr;
    ZEngine::ControlGroup* SendCanvas = nullptr;  // the text field and the send button
    ZEngine::InputField* SendText = nullptr;
    ZEngine::SceneObject* Busy = nullptr;     // shown while an answer from Twitter is awaited (optional)
    ZEngine::Button* ChangeButton = nullptr;  // hidden without an API address (optional)
    ZEngine::Label* AccountLabel = nullptr;   // the account row's caption, hidden likewise (optional)

    // Reads the consumer key and secret from the build settings.
    Twitter();

    // Starts an authorisation: asks for a request token; the browser then opens Twitter's page.
    void ChangeClick();
    // Exchanges the request token and the typed PIN for an access record. Without a request
    // record (the PIN part is disabled then) it does nothing.
    void PINClick();
    // Posts the text of SendText with the access record; without an API address, opens
    // Twitter's share page with it.
    void SendClick();
    // Closes the dialog, back to the game-over screen.
    void CancelClick();

    // Twitter.dat in the persistent data directory.
    static std::string FileName();

    // Each time the dialog is shown: message emptied, share text reset, success cleared.
    void OnActivated() override;
    // Hides the busy note once every answer has come.
    void OnFrame() override;

  private:
    using AccessTokenResponse = Orvane::Twitter::AccessTokenResponse;
    using RequestTokenResponse = Orvane::Twitter::RequestTokenResponse;

    const std::string& Error() const;
    // Writes the message (empty for none); a message, not none, also clears Success.
    void SetError(const std::optional<std::string>& value);
    bool Success() const { return Success_; }
    // Colours the message green or red and captions the cancel button "Done" or "Cancel"; true
    // also writes the success text.
    void SetSuccess(bool value);
    // Reads the stored access record once (none when unreadable); nothing without an API address.
    void ReadStoredAccess();
    // Makes the parts, the screen name and the focus agree with Access and Request.
    void Validate();
    // Shows the busy note while an operation runs.
    void ShowBusy();
    // Validate() without an API address: only the send part, which opens the share page.
    void ValidateSharePage();

    void OnRequestTokenCallback(bool success, std::optional<RequestTokenResponse> response,
                                std::optional<std::string> error);
    void OnPINCallback(bool success, std::optional<AccessTokenResponse> response,
                       std::optional<std::string> error);
    void OnSendCallback(bool success, std::optional<std::string> error);

    std::string ConsumerKey;
    std::string ConsumerSecret;                   // a secret: never logged or shown
    std::optional<AccessTokenResponse> Access;    // set once authorised
    std::optional<RequestTokenResponse> Request;  // set while a PIN is awaited
    bool Success_ = false;
    bool AccessRead_ = false;  // Twitter.dat has been read (or replaced by a new authorisation)
};
