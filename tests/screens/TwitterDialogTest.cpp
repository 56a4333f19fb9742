// The Twitter dialog on the real game-over screen, driven against the local Twitter peer:
// authorisation with a PIN typed on the keyboard, Twitter.dat, posting, and every row of the
// dialog's state table.
// GCC 12 warns of uninitialised members inside std::regex (used by the peer's helper) when
// building with sanitizers; a false positive in the library's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "ScreenTestScene.h"
#include "TwitterPeer.h"
#include "engine/core/Log.h"
#include "objectfiles/Utility.h"
#include "screens/Twitter.h"
#include "twitter/API.h"

using namespace ZEngine;

using nlohmann::json;
namespace Utility = Orvane::Utility;
using Orvane::Twitter::AccessTokenResponse;
namespace API = Orvane::Twitter::API;
using screentest::ScreenTestScene;
using screentest::TempDir;

namespace {

// What the player sees of the dialog.
struct DialogView {
    bool pinEnabled = false;
    bool sendEnabled = false;
    std::string screenName;
    std::string message;
    Color messageColour;
    std::string caption;
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TwitterDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ZANDORO_TWITTER_CONSUMER_KEY", TwitterPeer::ConsumerKey, 1);
        setenv("ZANDORO_TWITTER_CONSUMER_SECRET", TwitterPeer::ConsumerSecret, 1);
        Log::SetSink([this](Log::Level, std::string_view line) { logLines.emplace_back(line); });
        API::SetUrlOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override {
        game.reset();
        Log::SetSink({});
        API::SetUrlOpener({});
        unsetenv("ZANDORO_TWITTER_CONSUMER_KEY");
        unsetenv("ZANDORO_TWITTER_CONSUMER_SECRET");
        for (const auto& line : logLines)
            for (const char* secret :
                 {TwitterPeer::ConsumerSecret, TwitterPeer::RequestSecret, TwitterPeer::AccessSecret})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    // A fresh start of the game (nothing but the data directory carried over), a run that ends
    // at once, and the Twitter button.
    void OpenDialog(int score = 0) {
        game.reset();
        game = std::make_unique<ScreenTestScene>(dir.Path());
        game->StartRun();
        if (score > 0) game->Control().SetScore(score);
        game->EndRun();
        game->Click("RestartScreen/TwitterButton");
        ASSERT_TRUE(game->Shown("TwitterScreen"));
    }
    void Reopen() {
        game->Click("TwitterScreen/CancelButton");
        ASSERT_TRUE(game->Shown("RestartScreen"));
        game->Click("RestartScreen/TwitterButton");
    }

    static bool Enabled(const ControlGroup& group) {
        EXPECT_EQ(group.Opacity(), group.Interactable() ? 1.0f : 0.5f)
            << "a disabled part shows at half opacity";
        return group.Interactable();
    }
    DialogView View() {
        DialogView v;
        v.pinEnabled = Enabled(game->Get<ControlGroup>("TwitterScreen/PINCanvas"));
        v.sendEnabled = Enabled(game->Get<ControlGroup>("TwitterScreen/SendCanvas"));
        v.screenName = game->Text("TwitterScreen/ScreenName");
        v.message = game->Text("TwitterScreen/ErrorText");
        v.messageColour = game->Get<Label>("TwitterScreen/ErrorText").GetColor();
        v.caption = game->Get<Button>("TwitterScreen/CancelButton").GetLabel()->Text();
        return v;
    }
    InputField& PinField() { return game->Get<InputField>("TwitterScreen/PINCanvas/PIN"); }
    InputField& SendText() { return game->Get<InputField>("TwitterScreen/SendCanvas/SendText"); }
    std::string Message() { return game->Text("TwitterScreen/ErrorText"); }
    std::size_t PeerRequests() { return peer.Requests().size(); }

    // Runs until every operation the dialog started has reported.
    void WaitForAnswers() {
        ASSERT_TRUE(game->RunUntil([&] { return !game->Get<Twitter>("TwitterScreen").HasRoutines(); }))
            << "no answer from the peer";
        game->Frame();
    }
    // Presses a button of the dialog and runs until the peer has answered it.
    void PressAndWait(const std::string& button) {
        game->Click(button);
        WaitForAnswers();
    }
    // The change button, then the PIN from the keyboard and return.
    void Authorise(const std::string& typed = TwitterPeer::Pin) {
        PressAndWait("TwitterScreen/ChangeButton");
        ASSERT_TRUE(View().pinEnabled);
        ASSERT_EQ(game->Events().Focused(), &PinField()) << "the PIN field has the focus";
        Input::InjectText(typed);
        game->Frame();
        Input::InjectKey(Key::Return);
        game->Frame();
        WaitForAnswers();
    }

    TwitterPeer peer;
    TempDir dir;
    std::unique_ptr<ScreenTestScene> game;
    std::vector<std::string> logLines;
    std::vector<std::string> opened;
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
};

}  // namespace

TEST_F(TwitterDialogTest, AuthorisesWithAPinStoresTheRecordEncryptedAndARestartShowsTheScreenName) {
    OpenDialog(230);
    DialogView v = View();
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_FALSE(v.sendEnabled);
    EXPECT_EQ(v.screenName, "");
    EXPECT_EQ(v.message, "");
    EXPECT_EQ(v.caption, "Cancel");
    EXPECT_EQ(SendText().Text(), game->Control().SocialTextWithLink());
    EXPECT_EQ(SendText().Text().rfind("I just got a score of 230 in Zandoro! Download it at ", 0), 0u);

    PressAndWait("TwitterScreen/ChangeButton");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], peer.BaseAddress() + "/oauth/authenticate?oauth_token=" + TwitterPeer::RequestToken);
    v = View();
    EXPECT_TRUE(v.pinEnabled);
    EXPECT_FALSE(v.sendEnabled);
    EXPECT_EQ(game->Events().Focused(), &PinField());

    // Keys typed go to the PIN field, which keeps only the digits; return sends it.
    Input::InjectText("27a18-2 81");
    game->Frame();
    EXPECT_EQ(PinField().Text(), TwitterPeer::Pin);
    Input::InjectKey(Key::Return);
    game->Frame();
    WaitForAnswers();
    v = View();
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_EQ(v.screenName, TwitterPeer::ScreenName);
    EXPECT_EQ(v.message, "");
    EXPECT_EQ(game->Events().Focused(), &SendText()) << "authorised: the text has the focus";
    const json accessRequest = peer.Requests().back();
    EXPECT_EQ(accessRequest["endpoint"], "access_token");
    EXPECT_EQ(accessRequest["oauth"]["oauth_verifier"], TwitterPeer::Pin);

    // Twitter.dat: the record, encrypted then compressed, readable by its owner only.
    const std::string file = dir.File("Twitter.dat");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto stored = Utility::ReadCompressedEncryptedFile<AccessTokenResponse>(file, false);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Token, PeerAccess().Token);
    EXPECT_EQ(stored->TokenSecret, PeerAccess().TokenSecret);
    EXPECT_EQ(stored->UserId, PeerAccess().UserId);
    EXPECT_EQ(stored->ScreenName, PeerAccess().ScreenName);
    EXPECT_THROW(Utility::ReadCompressedFile<AccessTokenResponse>(file, false), std::exception)
        << "not merely compressed: encrypted inside";

    // The game starts again: the dialog reads the record back.
    OpenDialog();
    v = View();
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_TRUE(v.sendEnabled);
    EXPECT_EQ(v.screenName, TwitterPeer::ScreenName);
    EXPECT_EQ(v.message, "");
    EXPECT_EQ(SendText().Text(), game->Control().SocialTextWithLink());
    EXPECT_EQ(game->Events().Focused(), &SendText());
}

TEST_F(TwitterDialogTest, ASuccessfulPostTurnsTheMessageGreenAndTheCaptionToDoneUntilReopened) {
    Utility::WriteCompressedEncryptedFile(PeerAccess(), dir.File("Twitter.dat"), false);
    OpenDialog(410);
    const std::string text = SendText().Text();
    PressAndWait("TwitterScreen/SendCanvas/SendButton");
    DialogView v = View();
    EXPECT_EQ(v.message, "Tweet successfully sent!");
    EXPECT_EQ(v.messageColour, green);
    EXPECT_EQ(v.caption, "Done");
    EXPECT_TRUE(v.sendEnabled);
    EXPECT_EQ(v.screenName, TwitterPeer::ScreenName);
    EXPECT_EQ(peer.Control("statuses"), json::array({text}));

    // Closing and opening again: message emptied, caption back, the text reset.
    SendText().SetText("something else");
    Reopen();
    v = View();
    EXPECT_EQ(v.message, "");
    EXPECT_EQ(v.caption, "Cancel");
    EXPECT_EQ(SendText().Text(), text);

    // Return in the text field sends as well; the same text again is a duplicate. It is the
    // field's return only: it presses none of the dialog's buttons.
    game->Events().SetFocus(&SendText());
    Input::InjectKey(Key::Return);
    game->Frame();
    WaitForAnswers();
    EXPECT_EQ(Message(), API::DuplicateTweet);
    EXPECT_TRUE(game->Shown("TwitterScreen"));
}

// The record is read when the dialog is first used, not at the game's start: one stored after
// the start (another tab's authorisation, taken when this tab came back into sight) is the one
// a post sent at the dialog's very first frame goes out with.
TEST_F(TwitterDialogTest, ARecordStoredAfterTheStartIsTheOneTheFirstPostUses) {
    game = std::make_unique<ScreenTestScene>(dir.Path());
    game->StartRun();
    game->Control().SetScore(520);
    game->EndRun();
    Utility::WriteCompressedEncryptedFile(PeerAccess(), dir.File("Twitter.dat"), false);
    game->Click("RestartScreen/TwitterButton");
    ASSERT_TRUE(game->Shown("TwitterScreen"));
    game->Click("TwitterScreen/SendCanvas/SendButton");
    WaitForAnswers();
    EXPECT_EQ(Message(), "Tweet successfully sent!");
    EXPECT_EQ(View().screenName, TwitterPeer::ScreenName);
    EXPECT_EQ(peer.Control("statuses"), json::array({SendText().Text()}));
}

TEST_F(TwitterDialogTest, ADuplicateOrAnEmptyTextKeepsTheAccessRecordAnyOtherFailureForgetsIt) {
    Utility::WriteCompressedEncryptedFile(PeerAccess(), dir.File("Twitter.dat"), false);
    const std::string storedBytes = FileBytes(dir.File("Twitter.dat"));
    OpenDialog();

    peer.Fault({{"endpoint", "update"}, {"mode", "duplicate"}});
    PressAndWait("TwitterScreen/SendCanvas/SendButton");
    DialogView v = View();
    EXPECT_EQ(v.message, "Status is a duplicate.");
    EXPECT_EQ(v.messageColour, red);
    EXPECT_EQ(v.caption, "Cancel");
    EXPECT_TRUE(v.sendEnabled) << "a duplicate keeps the access record";
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_EQ(v.screenName, TwitterPeer::ScreenName);

    const std::size_t sent = PeerRequests();
    game->Events().Type(SendText(), "");
    PressAndWait("TwitterScreen/SendCanvas/SendButton");
    EXPECT_EQ(Message(), "Tweet is empty or too long.");
    EXPECT_TRUE(View().sendEnabled);
    EXPECT_EQ(PeerRequests(), sent) << "an empty text is refused before anything is sent";

    game->Events().Type(SendText(), "a fresh text");
    peer.Fault({{"endpoint", "update"},
                {"mode", "status"},
                {"status", 503},
                {"body", R"({"errors":[{"code":130,"message":"Over capacity"}]})"},
                {"content_type", "application/json"}});
    PressAndWait("TwitterScreen/SendCanvas/SendButton");
    v = View();
    EXPECT_EQ(v.message, "Over capacity");
    EXPECT_EQ(v.messageColour, red);
    EXPECT_FALSE(v.sendEnabled) << "any other failure forgets the record";
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_EQ(v.screenName, "");
    EXPECT_EQ(FileBytes(dir.File("Twitter.dat")), storedBytes) << "forgetting leaves the file alone";

    // Reopening in the same scene keeps it forgotten; the next start reads the file again.
    Reopen();
    EXPECT_FALSE(View().sendEnabled);
    OpenDialog();
    EXPECT_TRUE(View().sendEnabled);
    EXPECT_EQ(View().screenName, TwitterPeer::ScreenName);
}

TEST_F(TwitterDialogTest, AWrongPinKeepsThePinPartForAnotherTry) {
    OpenDialog();
    Authorise("1111");
    DialogView v = View();
    EXPECT_FALSE(v.message.empty());
    EXPECT_EQ(v.messageColour, red);
    EXPECT_TRUE(v.pinEnabled);
    EXPECT_FALSE(v.sendEnabled);
    EXPECT_FALSE(std::filesystem::exists(dir.File("Twitter.dat")));

    game->Events().Type(PinField(), TwitterPeer::Pin);
    PressAndWait("TwitterScreen/PINCanvas/PINButton");
    v = View();
    EXPECT_TRUE(v.sendEnabled);
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_EQ(v.message, "") << "a success empties the message";
    EXPECT_EQ(v.screenName, TwitterPeer::ScreenName);
    EXPECT_TRUE(std::filesystem::exists(dir.File("Twitter.dat")));
}

TEST_F(TwitterDialogTest, ARefusedRequestTokenLeavesItNotAuthorisedWithTheMessageInRed) {
    OpenDialog();
    peer.Fault({{"endpoint", "request_token"},
                {"mode", "status"},
                {"status", 401},
                {"body", R"({"errors":[{"code":32,"message":"Could not authenticate you."}]})"}});
    PressAndWait("TwitterScreen/ChangeButton");
    DialogView v = View();
    // The token steps report the HTTP client's words for an error status.
    EXPECT_EQ(v.message, "HTTP 401 Unauthorized");
    EXPECT_EQ(v.messageColour, red);
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_FALSE(v.sendEnabled);
    EXPECT_TRUE(opened.empty()) << "no authorisation page without a request token";
}

TEST_F(TwitterDialogTest, ChangingWhileAuthorisedForgetsTheRecordWhenTheAnswerComesEitherWay) {
    Utility::WriteCompressedEncryptedFile(PeerAccess(), dir.File("Twitter.dat"), false);
    OpenDialog();
    PressAndWait("TwitterScreen/SendCanvas/SendButton");
    ASSERT_EQ(View().caption, "Done");

    // A request token arrives: waiting for the PIN. The empty message keeps its colour and the
    // caption stays, since only a message (not an emptied one) clears the success.
    PressAndWait("TwitterScreen/ChangeButton");
    DialogView v = View();
    EXPECT_TRUE(v.pinEnabled);
    EXPECT_FALSE(v.sendEnabled);
    EXPECT_EQ(v.screenName, "");
    EXPECT_EQ(v.message, "");
    EXPECT_EQ(v.messageColour, green);
    EXPECT_EQ(v.caption, "Done");

    // Authorised again, then a change that is refused: not authorised at all.
    Authorise();
    ASSERT_TRUE(View().sendEnabled);
    peer.Fault({{"endpoint", "request_token"}, {"mode", "drop"}});
    PressAndWait("TwitterScreen/ChangeButton");
    v = View();
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_FALSE(v.sendEnabled);
    EXPECT_EQ(v.screenName, "");
    EXPECT_FALSE(v.message.empty());
    EXPECT_EQ(v.caption, "Cancel");
}

TEST_F(TwitterDialogTest, StoredRecordsCompressedOnlyLoadAndCorruptedOnesLeaveItNotAuthorised) {
    Utility::WriteCompressedFile(PeerAccess(), dir.File("Twitter.dat"), false);
    OpenDialog();
    EXPECT_TRUE(View().sendEnabled);
    EXPECT_EQ(View().screenName, TwitterPeer::ScreenName);
    PressAndWait("TwitterScreen/SendCanvas/SendButton");
    EXPECT_EQ(Message(), "Tweet successfully sent!") << "the record read from the older mode works";

    for (const std::string& bytes : {std::string("not a record at all"), std::string()}) {
        std::ofstream(dir.File("Twitter.dat"), std::ios::binary | std::ios::trunc) << bytes;
        OpenDialog();
        EXPECT_FALSE(View().sendEnabled);
        EXPECT_FALSE(View().pinEnabled);
        EXPECT_EQ(View().screenName, "");
        EXPECT_EQ(View().message, "") << "nothing is shown for an unreadable file";
    }
}

TEST_F(TwitterDialogTest, AnAnswerThatComesAfterTheDialogWasClosedStillApplies) {
    OpenDialog();
    peer.Fault({{"endpoint", "request_token"}, {"mode", "slow"}, {"delay", 0.5}});
    game->Click("TwitterScreen/ChangeButton");
    EXPECT_TRUE(game->Shown("TwitterScreen/Busy")) << "the busy note shows while Twitter is asked";
    game->Click("TwitterScreen/CancelButton");
    ASSERT_TRUE(game->Shown("RestartScreen"));
    ASSERT_TRUE(game->RunUntil([&] { return !game->Get<Twitter>("TwitterScreen").HasRoutines(); }));
    EXPECT_EQ(opened.size(), 1u) << "the authorisation page opens when the token comes";
    game->Click("RestartScreen/TwitterButton");
    const DialogView v = View();
    EXPECT_TRUE(v.pinEnabled) << "waiting for the PIN";
    EXPECT_FALSE(v.sendEnabled);
    EXPECT_FALSE(game->Shown("TwitterScreen/Busy"));
}

TEST_F(TwitterDialogTest, AnAuthorisationThatCannotBeStoredStillHoldsForTheScene) {
    // A directory where the file should be: nothing can be read from it or replace it.
    std::filesystem::create_directory(dir.File("Twitter.dat"));
    OpenDialog();
    EXPECT_FALSE(View().sendEnabled);
    Authorise();
    DialogView v = View();
    EXPECT_TRUE(v.sendEnabled) << "authorised although the record could not be written";
    EXPECT_FALSE(v.pinEnabled);
    EXPECT_EQ(v.screenName, TwitterPeer::ScreenName);
    EXPECT_EQ(v.message, "") << "the failed write is not shown";
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("Twitter.dat")));

    PressAndWait("TwitterScreen/SendCanvas/SendButton");
    EXPECT_EQ(Message(), "Tweet successfully sent!");
    // The next start has nothing stored.
    OpenDialog();
    EXPECT_FALSE(View().sendEnabled);
    EXPECT_EQ(View().screenName, "");
}

// A page without a relay has no API address: nothing to authorise, and Tweet hands the text to
// Twitter's share page instead of posting it.
TEST_F(TwitterDialogTest, WithoutAnApiAddressTweetOpensTheSharePageWithTheText) {
    setenv("ZANDORO_TWITTER_API", "", 1);
    OpenDialog(57);
    EXPECT_FALSE(game->Shown("TwitterScreen/ChangeButton"));
    EXPECT_FALSE(game->Shown("TwitterScreen/AccountLabel"));
    EXPECT_FALSE(game->Shown("TwitterScreen/PINCanvas"));
    EXPECT_TRUE(View().sendEnabled);
    EXPECT_EQ(game->Events().Focused(), &SendText());

    game->Events().Type(SendText(), "57 & rising: 100% taco!");
    game->Click("TwitterScreen/SendCanvas/SendButton");
    game->Frame();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://twitter.com/intent/tweet?text=57%20%26%20rising%3A%20100%25%20taco%21");
    EXPECT_EQ(PeerRequests(), 0u);
    EXPECT_EQ(Message(), "");
    setenv("ZANDORO_TWITTER_API", peer.BaseAddress().c_str(), 1);
}
