// The dialog stack through the real screens, the about screen's text and links, and the
// game-over screen's text and Facebook sharing.
#include <gtest/gtest.h>

#include <locale>
#include <stdexcept>

#include "BuildSettings.h"
#include "ScreenTestScene.h"
#include "engine/social/FB.h"
#include "engine/social/WebFacebookPlatform.h"
#include "screens/About.h"
#include "screens/Restart.h"

using namespace ZEngine;

using screentest::ScreenTestScene;
using screentest::TempDir;

namespace {

// A Facebook platform that records the calls; its login outcome and failures are set per test.
struct RecordingFacebook : FacebookPlatform {
    // Stays false when Init throws, so a later scene tries again.
    bool initialized = false;
    bool initThrows = false;
    bool loginThrows = false;
    bool loginSucceeds = true;
    bool loggedIn = false;
    // Counts attempts: it goes up before the throw, so a failed Init is included. The login
    // counter works the same way.
    int inits = 0;
    int logins = 0;
    struct Share {
        std::string url, title, description, photo;
        bool hasCallback = false;
    };
    // One entry for each ShareLink call, in call order; an empty list proves that nothing was
    // shared.
    std::vector<Share> shares;

    bool IsInitialized() const override { return initialized; }
    void Init(InitCallback done) override {
        ++inits;
        if (initThrows) throw std::runtime_error("no Facebook here");
        initialized = true;
        if (done) done();
    }
    // The outcome is stored before the callback runs, because the callback gets no arguments and
    // its receiver has to ask IsLoggedIn. It runs inside this call, so a share is already recorded
    // when the click that caused it returns. A refused login also clears an earlier logged-in
    // state.
    void LogInWithPublishPermissions(const std::optional<std::vector<std::string>>& permissions,
                                     LoginCallback callback) override {
        ++logins;
        EXPECT_FALSE(permissions.has_value()) << "no permission list is passed";
        if (loginThrows) throw std::runtime_error("login broke");
        loggedIn = loginSucceeds;
        callback();
    }
    bool IsLoggedIn() const override { return loggedIn; }
    // Keeps only whether a callback was given and never calls it.
    void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                   const std::string& photo, ShareCallback callback) override {
        shares.push_back({url, title, description, photo, static_cast<bool>(callback)});
    }
};

// Installs a recording platform for the test and puts the web form back afterwards.
struct FacebookTest : ::testing::Test {
    // Not owned: FB holds the platform, and the pointer is good until the destructor replaces it.
    RecordingFacebook* facebook = nullptr;
    TempDir dir;
    // The raw pointer is taken before the move, which empties the unique_ptr. Installing the
    // platform here puts it in place before a test builds its scene, whose construction already
    // calls Init.
    FacebookTest() {
        auto platform = std::make_unique<RecordingFacebook>();
        facebook = platform.get();
        FB::SetPlatform(std::move(platform));
    }
    ~FacebookTest() override { FB::SetPlatform(nullptr); }
};

// Names the visible screens in the fixed order of the list, each followed by a space, and gives an
// empty string when there are none. Comparing the whole string therefore also proves that the
// other listed screens are hidden: Help over Start must give "HelpScreen " and not both names.
std::string Shown(ScreenTestScene& game) {
    std::string shown;
    for (const char* s : {"StartScreen", "HelpScreen", "AboutScreen", "RestartScreen", "TwitterScreen"})
        if (game.Shown(s)) shown += std::string(s) + " ";
    return shown;
}

// The centre of the first laid-out piece of the link with this identifier, in screen pixels.
Vec2 LinkCentre(const Label& label, const std::string& id) {
    const Vec2 origin = label.BlockTopLeft();
    for (const Label::Fragment& f : label.Layout()) {
        // A negative index marks plain text and must be ruled out before it is used to look up the
        // link.
        if (f.link < 0 || label.Links()[static_cast<std::size_t>(f.link)].id != id) continue;
        return {origin.x + f.x + f.width * 0.5f, origin.y - f.y - f.height * 0.5f};
    }
    throw std::runtime_error("no link " + id);
}

}  // namespace

TEST(DialogStackOnTheScreens, StartHelpAboutThenBackDownAndPlay) {
    TempDir dir;
    ScreenTestScene game(dir.Path());
    game.Frame();
    EXPECT_EQ(Shown(game), "StartScreen ");
    game.Click("StartScreen/HelpButton");
    EXPECT_EQ(Shown(game), "HelpScreen ");
    game.Click("HelpScreen/AboutButton");
    EXPECT_EQ(Shown(game), "AboutScreen ");
    game.Click("AboutScreen/OKButton");
    EXPECT_EQ(Shown(game), "HelpScreen ");
    game.Click("HelpScreen/DoneButton");
    EXPECT_EQ(Shown(game), "StartScreen ");
    // About is reached from the start screen this time, so OK must uncover that one and not the
    // help screen: the way back follows the stack, not a fixed target.
    game.Click("StartScreen/AboutButton");
    game.Click("AboutScreen/OKButton");
    EXPECT_EQ(Shown(game), "StartScreen ");
    game.Click("StartScreen/PlayButton");
    EXPECT_EQ(Shown(game), "") << "play pops the last screen: nothing shown";
    EXPECT_EQ(game.Dialogs().Count(), 0u);
    EXPECT_TRUE(game.Control().InGame());
}

// During a run no screen lies under the help screen, so popping it leaves the stack with nothing
// to show.
TEST(DialogStackOnTheScreens, HelpDuringARunLeavesTheGamePausedWhenDone) {
    TempDir dir;
    ScreenTestScene game(dir.Path());
    game.StartRun();
    game.Click("RunDisplay/HelpButton");
    EXPECT_EQ(Shown(game), "HelpScreen ");
    EXPECT_TRUE(game.Control().IsPaused());
    game.Click("HelpScreen/DoneButton");
    EXPECT_EQ(Shown(game), "");
    EXPECT_TRUE(game.Control().IsPaused()) << "done does not unpause";
}

TEST(DialogStackOnTheScreens, TwitterOverTheGameOverScreenAndBackThenRestartClearsEverything) {
    TempDir dir;
    ScreenTestScene game(dir.Path());
    game.StartRun();
    game.EndRun();
    EXPECT_EQ(Shown(game), "RestartScreen ");
    game.Click("RestartScreen/TwitterButton");
    EXPECT_EQ(Shown(game), "TwitterScreen ");
    // The covered game-over screen is hidden but still on the stack, which is how Cancel can bring
    // it back.
    EXPECT_EQ(game.Dialogs().Count(), 2u);
    game.Click("TwitterScreen/CancelButton");
    EXPECT_EQ(Shown(game), "RestartScreen ");
    game.Click("RestartScreen/RestartButton");
    // Lets the reload asked for by the click take place before the state is checked.
    game.Frame();
    EXPECT_EQ(game.Dialogs().Count(), 0u);
    EXPECT_EQ(Shown(game), "") << "the reloaded scene begins a run at once";
    EXPECT_TRUE(game.Control().InGame());
}

// An announcement follows whichever screen is on top, whether it was pushed or uncovered, so
// closing a screen repeats the text of the one below.
TEST(DialogStackOnTheScreens, AScreenReaderHearsEachScreenThatComesOnTopAndTheScoreAtGameOver) {
    TempDir dir;
    ScreenTestScene game(dir.Path());
    game.Frame();
    EXPECT_EQ(Application::LastAnnouncement(), "Zandoro. Play, Help or About.");
    game.Click("StartScreen/HelpButton");
    EXPECT_EQ(Application::LastAnnouncement(), "Help");
    game.Click("HelpScreen/DoneButton");
    EXPECT_EQ(Application::LastAnnouncement(), "Zandoro. Play, Help or About.") << "uncovered by a pop";
    game.Click("StartScreen/PlayButton");
    // The score is set before the run ends because the announcement is put together when the
    // game-over screen appears.
    game.Control().SetScore(1234);
    game.EndRun();
    EXPECT_EQ(Application::LastAnnouncement(), "Game over. Your score: 1234, level 1.");
    game.Click("RestartScreen/TwitterButton");
    EXPECT_EQ(Application::LastAnnouncement(), "Share on Twitter");
    game.Click("TwitterScreen/CancelButton");
    EXPECT_EQ(Application::LastAnnouncement(), "Game over. Your score: 1234, level 1.");
}

TEST(AboutScreen, FillsInTheVersionAndTheBuildDateInTheLocalesShortFormat) {
    TempDir dir;
    ScreenTestScene game(dir.Path());
    // Read before the first frame and before the screen is opened, while the template text is
    // still untouched.
    EXPECT_NE(game.Text("AboutScreen/Text").find("{BuildDate}"), std::string::npos)
        << "filled in only when shown";
    game.Frame();
    game.Click("StartScreen/AboutButton");
    ASSERT_TRUE(game.Shown("AboutScreen"));
    const std::string text = game.Text("AboutScreen/Text");
    const About& about = game.Get<About>("AboutScreen");
    EXPECT_EQ(text.find("{Version}"), std::string::npos);
    EXPECT_EQ(text.find("{BuildDate}"), std::string::npos);
    EXPECT_NE(text.find("version 1.0.0,"), std::string::npos) << text;
    // The expected date goes through the same ShortDate call with the same default locale, so the
    // test holds whatever the machine's locale is. The line break pins the end of the date.
    EXPECT_NE(text.find("built " + About::ShortDate(about.BuildDate()) + "\n"), std::string::npos) << text;
    for (const char* id : {"home", "privacy", "source", "support"})
        EXPECT_NE(text.find("<link=\"" + std::string(id) + "\">"), std::string::npos) << id;
}

TEST(AboutScreen, ABuildWithoutADateSettingShowsTheReleaseDayNotTheDayOfTheBuild) {
    // The string_view makes this compare characters; two plain C strings would be compared by
    // address. A build configured with another date is skipped, as the expected day would not
    // apply.
    if (std::string_view(BuildSettings::BuildDate) != "2017-03-31")
        GTEST_SKIP() << "configured with ZANDORO_RELEASE_DATE=" << BuildSettings::BuildDate;
    TempDir dir;
    ScreenTestScene game(dir.Path());
    const About& about = game.Get<About>("AboutScreen");
    EXPECT_EQ(About::ShortDate(about.BuildDate(), std::locale::classic()), "03/31/17");
}

TEST(AboutScreen, PlaceholdersAreReplacedEverywhereAndOtherTextIsLeftAlone) {
    EXPECT_EQ(About::ReplaceAll("{Version} and {Version}", "{Version}", "1.0.0"), "1.0.0 and 1.0.0");
    EXPECT_EQ(About::ReplaceAll("no placeholders {Versio}", "{Version}", "1.0.0"),
              "no placeholders {Versio}");
    // A replacement that contains the placeholder is not replaced again.
    EXPECT_EQ(About::ReplaceAll("{V}", "{V}", "<{V}>"), "<{V}>");
}

TEST(AboutScreen, ShortDatesFollowTheLocale) {
    const std::tm date = About::ParseDate("2017-03-31", {});
    EXPECT_EQ(About::ShortDate(date, std::locale::classic()), "03/31/17");
    // Other devices show the same day otherwise; where a German locale is installed, check it.
    try {
        // The locale constructor throws runtime_error when the system does not have this locale,
        // which leads to the message below instead of a failure.
        EXPECT_EQ(About::ShortDate(date, std::locale("de_DE.UTF-8")), "31.03.2017");
    } catch (const std::runtime_error&) {
        std::cout << "(no de_DE.UTF-8 locale here: only the classic format was checked)\n";
    }
}

TEST(AboutScreen, AnUnreadableBuildDateFallsBackToTheGivenDay) {
    // A tm counts years from 1900 and months from 0, so 117, 2 and 31 mean 31 March 2017.
    std::tm fallback{};
    fallback.tm_year = 117;
    fallback.tm_mon = 2;
    fallback.tm_mday = 31;
    // Covers a month without its leading zero, days and months that do not exist, a letter among
    // the digits, other separators and trailing text.
    for (const char* bad :
         {"", "2017-3-31", "2017-02-30", "2017-13-01", "20x7-03-31", "2017/03/31", "2017-03-31x"}) {
        SCOPED_TRACE(bad);
        const std::tm got = About::ParseDate(bad, fallback);
        EXPECT_EQ(About::ShortDate(got, std::locale::classic()), "03/31/17");
    }
    // A real leap day must be accepted. It differs from the fallback, so the result can only come
    // from parsing.
    const std::tm leap = About::ParseDate("2024-02-29", fallback);
    EXPECT_EQ(About::ShortDate(leap, std::locale::classic()), "02/29/24");
}

TEST(AboutScreen, AClickOnTheSecondLinkOpensOnlyTheSecondAddress) {
    // The addresses are read while the scene is built, so they are set before it and removed right
    // after. The later clicks still open them, and the following tests do not inherit them.
    setenv("ZANDORO_HOME_PAGE", "https://home.test/", 1);
    setenv("ZANDORO_PRIVACY_PAGE", "https://privacy.test/", 1);
    setenv("ZANDORO_SOURCE_PAGE", "https://source.test/", 1);
    setenv("ZANDORO_SUPPORT_PAGE", "https://support.test/", 1);
    TempDir dir;
    ScreenTestScene game(dir.Path());
    for (const char* name :
         {"ZANDORO_HOME_PAGE", "ZANDORO_PRIVACY_PAGE", "ZANDORO_SOURCE_PAGE", "ZANDORO_SUPPORT_PAGE"})
        unsetenv(name);
    const About& about = game.Get<About>("AboutScreen");
    // Ties the second place in the table to the identifier that is clicked below.
    ASSERT_EQ(about.LinkTable()[1].id, "privacy");
    game.Frame();
    game.Click("StartScreen/AboutButton");
    const Label& text = game.Get<Label>("AboutScreen/Text");

    // Opening an address prints an "open-url" line, so the captured output tells which one was
    // opened, and an empty result means none was. The injected click is handled only by the frame
    // that follows, which is why the frame runs inside the capture.
    auto clickAt = [&](Vec2 at) {
        testing::internal::CaptureStdout();
        screentest::InjectClick(at);
        game.Frame();
        return testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(clickAt(LinkCentre(text, "privacy")), "open-url https://privacy.test/\n");
    EXPECT_EQ(clickAt(LinkCentre(text, "support")), "open-url https://support.test/\n");
    // Beside the links, on the text and on the panel: nothing.
    const ScreenRect box = text.ScreenRectangle();
    // The rectangle starts at its lower left corner, so this point is just inside the text box,
    // and the next one is 20 pixels above its top edge.
    EXPECT_EQ(clickAt({box.x + 4.0f, box.y + 4.0f}), "");
    EXPECT_EQ(clickAt({box.x + box.width * 0.5f, box.y + box.height + 20.0f}), "");
    EXPECT_TRUE(game.Shown("AboutScreen"));

    // Links the table does not know, or without an identifier, do nothing either.
    game.Get<Label>("AboutScreen/Text")
        .SetText("<link=\"Home\">Home</link> <link=\"\">None</link> <link=\"home\">ok</link>");
    // Run after the text change and before LinkCentre asks for the positions of the new links.
    game.Frame();
    EXPECT_EQ(clickAt(LinkCentre(text, "Home")), "") << "identifiers are compared case-sensitively";
    EXPECT_EQ(clickAt(LinkCentre(text, "")), "");
    EXPECT_EQ(clickAt(LinkCentre(text, "home")), "open-url https://home.test/\n");
}

TEST(GameOverScreen, AnEmptyTableGivesExactlyTheFourHeaderLines) {
    TempDir dir;
    ScreenTestScene game(dir.Path());
    game.StartRun();
    game.EndRun();  // score 0: the table refuses it, so it stays empty
    EXPECT_FALSE(game.Control().ScoreAdded);
    EXPECT_EQ(game.Text("RestartScreen/Text"),
              "Your score (level): <color=red>0 (1)</color>\n\nHigh Scores:\n\n");
}

TEST(GameOverScreen, ARunThatDidNotEnterTheTableMarksNoRowEvenAnEqualOne) {
    TempDir dir;
    ScreenTestScene game(dir.Path());
    // Ten rows in steps of 50, from 900 down to 900 - 50 * 9 = 450. The run then ties with the
    // last row in both score and level, so a screen that marked rows by comparing values would
    // colour that row wrongly.
    for (int i = 0; i < 10; ++i) Scores::Add(2, 900 - 50 * i);  // 900 .. 450, full
    game.StartRun();
    game.Control().SetScore(450);
    game.Control().SetLevel(2);
    game.EndRun();
    EXPECT_FALSE(game.Control().ScoreAdded);
    const std::string text = game.Text("RestartScreen/Text");
    EXPECT_EQ(text,
              "Your score (level): <color=red>450 (2)</color>\n\nHigh Scores:\n\n"
              "900 (2)\n850 (2)\n800 (2)\n750 (2)\n700 (2)\n650 (2)\n600 (2)\n550 (2)\n500 (2)\n450 (2)\n");
}

TEST_F(FacebookTest, TheButtonSharesTheStoreLinkAfterALoginEvenWhenLoggedInAlready) {
    ScreenTestScene game(dir.Path());
    EXPECT_EQ(facebook->inits, 1);
    game.StartRun();
    game.Control().SetScore(120);
    game.EndRun();
    // Set before the click, so a login count of 1 shows that an existing login is no shortcut.
    facebook->loggedIn = true;
    game.Click("RestartScreen/FacebookButton");
    EXPECT_EQ(facebook->logins, 1) << "the login flow runs before every share";
    ASSERT_EQ(facebook->shares.size(), 1u);
    const auto& share = facebook->shares[0];
    EXPECT_EQ(share.url, game.Control().DownloadLink);
    EXPECT_EQ(share.title, "Zandoro!");
    EXPECT_EQ(share.description, "I just got a score of 120 in Zandoro!");
    EXPECT_EQ(share.photo, "");
    EXPECT_FALSE(share.hasCallback);
    EXPECT_TRUE(game.Shown("RestartScreen"));
}

// Two ways to fail: a refused login still runs the callback, which finds nobody logged in, while a
// throwing one never reaches it. In both cases the click returns normally and the game-over screen
// stays.
TEST_F(FacebookTest, ARefusedOrFailingLoginSharesNothing) {
    ScreenTestScene game(dir.Path());
    game.StartRun();
    game.EndRun();
    facebook->loginSucceeds = false;
    game.Click("RestartScreen/FacebookButton");
    // Put back so that the exception alone can stop the second share.
    facebook->loginSucceeds = true;
    facebook->loginThrows = true;
    game.Click("RestartScreen/FacebookButton");
    EXPECT_EQ(facebook->logins, 2);
    EXPECT_TRUE(facebook->shares.empty());
    EXPECT_TRUE(game.Shown("RestartScreen"));
}

TEST_F(FacebookTest, InitialisedOnceAndAFailureHidesOnlyTheFacebookButton) {
    {
        ScreenTestScene game(dir.Path());
        game.StartRun();
        game.EndRun();
        EXPECT_TRUE(game.Shown("RestartScreen/FacebookButton"));
        game.Click("RestartScreen/RestartButton");
        game.Frame();
        EXPECT_EQ(facebook->inits, 1) << "an initialised SDK is not initialised again after a reload";
    }
    // Makes the platform look new to the next scene, which then calls Init a second time and meets
    // the exception.
    facebook->initialized = false;
    facebook->initThrows = true;
    ScreenTestScene game(dir.Path());
    game.StartRun();
    game.EndRun();
    EXPECT_EQ(facebook->inits, 2);
    EXPECT_FALSE(game.Shown("RestartScreen/FacebookButton"));
    EXPECT_TRUE(game.Shown("RestartScreen/TwitterButton"));
    EXPECT_TRUE(game.Shown("RestartScreen/RestartButton"));
    EXPECT_TRUE(game.Shown("RestartScreen/Text"));
}

TEST(FacebookOnTheWeb, SwitchedOffTheButtonIsHiddenAndOnItOpensTheShareDialog) {
    TempDir dir;
    // This test has no fixture, so it installs the platform itself and has to reset it at the end.
    FB::SetPlatform(std::make_unique<WebFacebookPlatform>());
    // The setting stays in force for the whole first scene, which is destroyed before the variable
    // is removed.
    setenv("ZANDORO_FACEBOOK", "off", 1);
    {
        ScreenTestScene game(dir.Path());
        game.StartRun();
        game.EndRun();
        EXPECT_FALSE(game.Shown("RestartScreen/FacebookButton"));
    }
    unsetenv("ZANDORO_FACEBOOK");
    setenv("ZANDORO_DOWNLOAD_LINK", "https://store.test/zandoro?x=1", 1);
    ScreenTestScene game(dir.Path());
    unsetenv("ZANDORO_DOWNLOAD_LINK");
    game.StartRun();
    game.EndRun();
    testing::internal::CaptureStdout();
    game.Click("RestartScreen/FacebookButton");
    // The link is percent-encoded, ':' as %3A, '/' as %2F, '?' as %3F and '=' as %3D, so its own
    // query stays part of the u parameter.
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "open-url https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fstore.test%2Fzandoro%3Fx%3D1\n");
    FB::SetPlatform(nullptr);
}
