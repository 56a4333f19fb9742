// The Twitter dialog when the peer misbehaves at each of its three steps (request token, PIN,
// post): every press gets its answer (a red message, the busy note gone), and the player can
// still go on from there to a sent tweet and close the dialog.
// GCC 12 warns of uninitialised members inside std::regex (used by the peer's helper) when
// building with sanitizers; a false positive in the library's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenTestScene.h"
#include "TwitterPeer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "screens/Twitter.h"
#include "twitter/API.h"

using namespace ZEngine;

using nlohmann::json;
namespace API = Orvane::Twitter::API;
using screentest::ScreenTestScene;
using screentest::TempDir;
using namespace std::chrono_literals;

namespace {

// Drives the dialog through failing requests, using the real scene, a local peer and a set of
// button helpers. OpenDialog builds a fresh scene, Press clicks a button and waits for the answer,
// and Authorise and Post chain presses into working steps. A test arms a fault on the peer,
// presses the button that meets it, checks what the dialog shows, then calls GoOnToASentTweet,
// which starts from whatever state the failure left. The peer, data directory and post counter
// last for a whole test, while OpenDialog replaces the scene.
class TwitterDialogFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ZANDORO_TWITTER_CONSUMER_KEY", TwitterPeer::ConsumerKey, 1);
        setenv("ZANDORO_TWITTER_CONSUMER_SECRET", TwitterPeer::ConsumerSecret, 1);
        Log::SetSink([](Log::Level, std::string_view) {});
        API::SetUrlOpener([](const std::string&) { return true; });
        // Short limits make a hanging peer fail quickly: its delay of 4 in the sweep outlasts
        // both, well inside RunUntil's 20 s.
        HttpClient::Instance().SetTimeouts(2s, 1s);
    }
    void TearDown() override {
        game.reset();
        Log::SetSink({});
        API::SetUrlOpener({});
        unsetenv("ZANDORO_TWITTER_CONSUMER_KEY");
        unsetenv("ZANDORO_TWITTER_CONSUMER_SECRET");
    }

    // A fresh game with no stored record, a finished run and the dialog open.
    void OpenDialog() {
        // The old scene must be gone before the next is built; assigning the new one directly
        // would construct it first, leaving two alive at once.
        game.reset();
        // An earlier round ends authorised with its record stored, and a new scene would load that
        // and start with the send part enabled.
        std::filesystem::remove(dir.File("Twitter.dat"));
        game = std::make_unique<ScreenTestScene>(dir.Path());
        game->StartRun();
        game->EndRun();
        game->Click("RestartScreen/TwitterButton");
        ASSERT_TRUE(game->Shown("TwitterScreen"));
    }
    bool Interactable(const std::string& path) { return game->Get<ControlGroup>(path).Interactable(); }
    bool PinPart() { return Interactable("TwitterScreen/PINCanvas"); }
    bool SendPart() { return Interactable("TwitterScreen/SendCanvas"); }
    std::string Message() { return game->Text("TwitterScreen/ErrorText"); }

    // Presses a button and runs until the dialog's operation has reported.
    void Press(const std::string& button) {
        game->Click(button);
        ASSERT_TRUE(game->RunUntil([&] { return !game->Get<Twitter>("TwitterScreen").HasRoutines(); }))
            << button << ": no answer";
        game->Frame();
        EXPECT_FALSE(game->Shown("TwitterScreen/Busy")) << button;
    }
    void Authorise() {
        // The PIN part is already enabled when a request token is waiting, so a new one is asked
        // for only otherwise.
        if (!PinPart()) Press("TwitterScreen/ChangeButton");
        ASSERT_TRUE(PinPart()) << Message();
        game->Events().Type(game->Get<InputField>("TwitterScreen/PINCanvas/PIN"), TwitterPeer::Pin);
        Press("TwitterScreen/PINCanvas/PINButton");
        ASSERT_TRUE(SendPart()) << Message();
    }
    void Post() {
        // The peer refuses a repeated text as a duplicate, so the counter makes each one new; the
        // full sweep posts 16 times, two per round in the update step.
        game->Events().Type(game->Get<InputField>("TwitterScreen/SendCanvas/SendText"),
                            "fault sweep " + std::to_string(++posts));
        Press("TwitterScreen/SendCanvas/SendButton");
    }
    // From wherever the dialog is: authorise if needed, send, and close.
    void GoOnToASentTweet() {
        if (!SendPart()) Authorise();
        Post();
        EXPECT_EQ(Message(), "Tweet successfully sent!");
        game->Click("TwitterScreen/CancelButton");
        EXPECT_TRUE(game->Shown("RestartScreen"));
        EXPECT_FALSE(game->Shown("TwitterScreen"));
    }

    TwitterPeer peer;
    TempDir dir;
    std::unique_ptr<ScreenTestScene> game;
    int posts = 0;
};

TEST_F(TwitterDialogFaultsTest, EachStepAnswersEveryFaultAndThePlayerCanStillTweet) {
    // The garbage body's length of 12 is 11 characters plus the literal's closing NUL, so the
    // answer carries a zero byte as well.
    const std::vector<std::pair<const char*, json>> faults = {
        {"drop", {{"mode", "drop"}}},
        {"garbage", {{"mode", "status"}, {"status", 200}, {"body", std::string("\x01{[<\xc3\xa9>]}&=", 12)}}},
        {"server error", {{"mode", "status"}, {"status", 500}, {"body", "<html>oops</html>"}}},
        {"no answer in time", {{"mode", "hang"}, {"delay", 4}}},
    };
    const Color red{1, 0, 0, 1};
    for (const char* step : {"request_token", "access_token", "update"}) {
        for (const auto& [name, fault] : faults) {
            SCOPED_TRACE(std::string(step) + " / " + name);
            OpenDialog();
            // The steps before the faulty one must succeed first: for update, this press gets the
            // request token and Authorise then only enters the PIN.
            if (std::string(step) != "request_token") Press("TwitterScreen/ChangeButton");
            if (std::string(step) == "update") Authorise();
            json f = fault;
            f["endpoint"] = step;
            // Armed last, so that the preparatory requests miss it; the recovery repeats the same
            // step without clearing it, so it must hit one request only.
            peer.Fault(f);
            if (std::string(step) == "request_token") {
                Press("TwitterScreen/ChangeButton");
            } else if (std::string(step) == "access_token") {
                game->Events().Type(game->Get<InputField>("TwitterScreen/PINCanvas/PIN"), TwitterPeer::Pin);
                Press("TwitterScreen/PINCanvas/PINButton");
            } else {
                Post();
            }
            EXPECT_FALSE(Message().empty()) << "the failure is shown";
            EXPECT_EQ(game->Get<Label>("TwitterScreen/ErrorText").GetColor(), red);
            // Only in the update step was this part enabled beforehand, so there it shows that the
            // record was dropped.
            EXPECT_FALSE(SendPart()) << "a failed step leaves no access record in use";
            GoOnToASentTweet();
        }
    }
}

TEST_F(TwitterDialogFaultsTest, ALongHostileErrorIsShownCleanAndInsideItsBox) {
    // The long runs hold no spaces, so wrapping at words alone could not keep them inside the box.
    const std::string reason =
        "Bad \x1b[31mGateway\x1b[0m " + std::string(3000, 'W') + " and " + std::string(2000, 'x');
    OpenDialog();
    peer.Fault({{"endpoint", "request_token"}, {"mode", "status"}, {"status", 502}, {"reason", reason}});
    Press("TwitterScreen/ChangeButton");
    const Label& label = game->Get<Label>("TwitterScreen/ErrorText");
    // Searching backwards from position 0 tests for a prefix; the escape bytes are gone while
    // their printable tails, such as [31m, remain.
    EXPECT_EQ(Message().rfind("HTTP 502 Bad [31mGateway[0m WWW", 0), 0u) << Message().substr(0, 80);
    const ScreenRect box = label.ScreenRectangle();
    EXPECT_LE(label.BlockHeight(), box.height + 1.0f);
    for (const auto& fragment : label.Layout()) {
        EXPECT_GE(fragment.x, 0.0f);
        EXPECT_LE(fragment.x + fragment.width, box.width + 1.0f) << fragment.texture.Text().substr(0, 40);
    }
    GoOnToASentTweet();
}

TEST_F(TwitterDialogFaultsTest, ARedirectCarryingATokenAuthorisesNothing) {
    std::vector<std::string> opened;
    API::SetUrlOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    OpenDialog();
    peer.Fault({{"endpoint", "request_token"},
                {"mode", "status"},
                {"status", 302},
                {"body", "oauth_token=elsewhere&oauth_token_secret=s&oauth_callback_confirmed=true"}});
    Press("TwitterScreen/ChangeButton");
    EXPECT_EQ(Message(), "HTTP 302 Found");
    // Checked before the recovery, which opens the page for its own token.
    EXPECT_TRUE(opened.empty()) << "no authorisation page for a token from a redirect";
    EXPECT_FALSE(PinPart()) << "no wait for a PIN";
    GoOnToASentTweet();
}

}  // namespace
