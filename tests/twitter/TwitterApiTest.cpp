// GCC 12 warns of uninitialised members inside std::regex when building with sanitizers; a false
// positive in the library's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "RoutineRunner.h"
#include "TwitterPeer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Application.h"
#include "twitter/API.h"

using namespace ZEngine;

using nlohmann::json;
using Orvane::Twitter::AccessTokenResponse;
namespace API = Orvane::Twitter::API;
using Orvane::Twitter::RequestTokenResponse;
using namespace std::chrono_literals;

namespace {

// What one callback received.
template <class Record>
struct Outcome {
    // A count rather than a flag, so that a callback that comes twice is noticed.
    int calls = 0;
    bool success = false;
    std::optional<Record> response;
    std::optional<std::string> error;

    // The callback of a token request, filling this outcome.
    auto TokenCallback() {
        // The lambda writes through this, so the outcome has to stay alive and in place until the
        // callback has come. The helpers below keep it as a local while Finish runs the frames.
        return [this](bool ok, std::optional<Record> r, std::optional<std::string> e) {
            ++calls;
            success = ok;
            response = std::move(r);
            error = std::move(e);
        };
    }
    // The callback of a post, filling this outcome.
    auto PostCallback() {
        return [this](bool ok, std::optional<std::string> e) {
            ++calls;
            success = ok;
            error = std::move(e);
        };
    }
};
// Fills the template's place for posts, whose callback carries no record; response simply stays
// empty there.
struct NoRecord {};

// Runs the API against a local peer. Each helper starts one routine, runs frames through Finish
// until its callback has come, and returns what the callback received. Log records and opened
// addresses are collected on the side for the checks.
class TwitterApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink copies each record because the string_view need not outlive the call. One
        // record may span several lines, as the failure log of a post does.
        Log::SetSink([this](Log::Level, std::string_view line) { logLines.emplace_back(line); });
        API::SetUrlOpener([this](const std::string& address) {
            // Returning true reports the page as opened, so no browser is started by these tests.
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override {
        // Both hooks capture this. They are removed before the members are destroyed, or a record
        // logged while runner and peer shut down could reach a vector that is already gone.
        Log::SetSink({});
        API::SetUrlOpener({});
        // No log line may show a secret, whatever the test did.
        for (const auto& line : logLines) {
            for (const char* secret :
                 {TwitterPeer::ConsumerSecret, TwitterPeer::RequestSecret, TwitterPeer::AccessSecret})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }

    // The secret can be replaced so that a test can sign with a wrong one while everything else
    // stays correct.
    Outcome<RequestTokenResponse> RequestToken(const char* secret = TwitterPeer::ConsumerSecret) {
        Outcome<RequestTokenResponse> out;
        runner.Start(API::GetRequestToken(TwitterPeer::ConsumerKey, secret, out.TokenCallback()));
        // Finish gets the counter by reference and so sees the callback's change while the frames
        // run.
        Finish(out.calls);
        return out;
    }

    Outcome<AccessTokenResponse> AccessToken(const std::string& pin = TwitterPeer::Pin,
                                             const std::string& token = TwitterPeer::RequestToken) {
        Outcome<AccessTokenResponse> out;
        runner.Start(API::GetAccessToken(TwitterPeer::ConsumerKey, TwitterPeer::ConsumerSecret, token, pin,
                                         out.TokenCallback()));
        Finish(out.calls);
        return out;
    }

    // Passing std::nullopt for access posts without a record; the default is the record the peer
    // accepts.
    Outcome<NoRecord> Post(const std::string& text,
                           std::optional<AccessTokenResponse> access = PeerAccess()) {
        Outcome<NoRecord> out;
        runner.Start(API::PostTweet(text, TwitterPeer::ConsumerKey, TwitterPeer::ConsumerSecret,
                                    std::move(access), out.PostCallback()));
        Finish(out.calls);
        return out;
    }

    // Runs frames until the callback came, then a few more: a second callback would show there.
    void Finish(const int& calls) {
        // A failed ASSERT leaves only Finish, not the helper that called it. The caller then gets
        // an outcome with calls at 0 and success false.
        ASSERT_TRUE(runner.RunUntil([&] { return calls > 0; }, 60s)) << "no callback";
        runner.RunFor(50ms);
        EXPECT_EQ(calls, 1);
        // The routine must be over and its request released once the callback has come, so nothing
        // carries over into the next step of a test.
        EXPECT_FALSE(runner.Owner().HasRoutines());
        EXPECT_EQ(HttpClient::Instance().ActiveCount(), 0u);
    }

    bool Logged(const std::string& pattern) const {
        const std::regex re(pattern);
        for (const auto& line : logLines)
            if (std::regex_search(line, re)) return true;
        return false;
    }

    // Declared before runner and so destroyed after it: the scene with its routines goes while the
    // peer still exists.
    TwitterPeer peer;
    RoutineRunner runner;
    std::vector<std::string> logLines;
    std::vector<std::string> opened;
};

// The expected names in the order sent: realm first, then sorted, then the signature. The vectors
// are compared whole, so a missing, extra or misplaced parameter fails. This step has no token
// yet, and its oauth_callback travels in the form.
const std::vector<std::string> RequestTokenHeader = {
    "realm",           "oauth_consumer_key", "oauth_nonce",    "oauth_signature_method",
    "oauth_timestamp", "oauth_version",      "oauth_signature"};
// The only step that carries oauth_verifier, which holds the PIN, next to the request token.
const std::vector<std::string> AccessTokenHeader = {
    "realm",       "oauth_consumer_key", "oauth_nonce",   "oauth_signature_method", "oauth_timestamp",
    "oauth_token", "oauth_verifier",     "oauth_version", "oauth_signature"};
// The access token without a verifier. The status is in the form, not here.
const std::vector<std::string> PostHeader = {
    "realm",           "oauth_consumer_key", "oauth_nonce",   "oauth_signature_method",
    "oauth_timestamp", "oauth_token",        "oauth_version", "oauth_signature"};

std::vector<std::string> HeaderNames(const json& request) {
    return request["header_names"].get<std::vector<std::string>>();
}

}  // namespace

TEST_F(TwitterApiTest, ThePinFlowFromRequestTokenToPostedStatus) {
    const auto request = RequestToken();
    // Asserted rather than expected, because the response is dereferenced from here on.
    ASSERT_TRUE(request.success) << request.error.value_or("");
    EXPECT_FALSE(request.error);
    // Taken as they stand: the peer's token holds an escape that must stay.
    EXPECT_EQ(request.response->Token, TwitterPeer::RequestToken);
    EXPECT_EQ(request.response->TokenSecret, TwitterPeer::RequestSecret);

    // Uses the token the peer returned, so the flow is chained: each step works with the result of
    // the one before.
    API::OpenAuthorizationPage(*request.response->Token);
    ASSERT_EQ(opened.size(), 1u);
    // The escape in the token appears once; encoding it again would give %252D and name another
    // token.
    EXPECT_EQ(opened[0], peer.BaseAddress() + "/oauth/authenticate?oauth_token=req%2Dtoken");

    const auto access = AccessToken(TwitterPeer::Pin, *request.response->Token);
    ASSERT_TRUE(access.success) << access.error.value_or("");
    EXPECT_FALSE(access.error);
    EXPECT_EQ(access.response->Token, TwitterPeer::AccessToken);
    EXPECT_EQ(access.response->TokenSecret, TwitterPeer::AccessSecret);
    EXPECT_EQ(access.response->UserId, TwitterPeer::UserId);
    EXPECT_EQ(access.response->ScreenName, TwitterPeer::ScreenName);

    const std::string text =
        "I just got a score of 42 in Zandoro! Download it at https://zandoro.example.org/!";
    // Posts with the record just received instead of the helper's default, which completes the
    // chain.
    const auto posted = Post(text, access.response);
    EXPECT_TRUE(posted.success) << posted.error.value_or("");
    EXPECT_FALSE(posted.error);
    // Exactly one status with the text unchanged, which shows that its blanks, ! and : survived
    // form encoding and signing.
    EXPECT_EQ(peer.Control("statuses"), json::array({text}));

    // The peer checked every signature itself; each header carries exactly what its step needs.
    const auto requests = peer.Requests();
    // Stops here on another count, because the three requests are indexed below.
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests) EXPECT_TRUE(r["signature_ok"].get<bool>()) << r.dump();
    EXPECT_EQ(HeaderNames(requests[0]), RequestTokenHeader);
    EXPECT_EQ(requests[0]["form"], json({{"oauth_callback", "oob"}}));
    EXPECT_EQ(HeaderNames(requests[1]), AccessTokenHeader);
    EXPECT_EQ(requests[1]["oauth"]["oauth_token"], TwitterPeer::RequestToken);
    EXPECT_EQ(requests[1]["oauth"]["oauth_verifier"], TwitterPeer::Pin);
    // This request's body is a single zero byte, not an empty body.
    EXPECT_EQ(requests[1]["body_hex"], "00");
    EXPECT_EQ(HeaderNames(requests[2]), PostHeader);
    EXPECT_EQ(requests[2]["oauth"]["oauth_token"], TwitterPeer::AccessToken);
    EXPECT_EQ(requests[2]["form"], json({{"status", text}}));
    for (const auto& r : requests) {
        EXPECT_TRUE(r["authorization"].get<std::string>().starts_with(
            "OAuth realm=\"Twitter API\",oauth_consumer_key="));
        EXPECT_EQ(r["oauth"]["oauth_version"], "1.0");
        EXPECT_EQ(r["oauth"]["oauth_signature_method"], "HMAC-SHA1");
    }
}

TEST_F(TwitterApiTest, APeerThatChecksSignaturesRefusesAWrongSecret) {
    // The secret is used only as the signing key and is not sent, so the peer notices the
    // difference through the signature alone.
    const auto request = RequestToken("not-the-consumer-secret");
    EXPECT_FALSE(request.success);
    EXPECT_FALSE(request.response);
    EXPECT_EQ(request.error, "HTTP 401 Unauthorized");
    EXPECT_TRUE(Logged("^GetRequestToken - failed\\. error : HTTP 401 Unauthorized$"));
    const auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request did reach the peer and failed on its signature, not on something earlier.
    EXPECT_FALSE(requests[0]["signature_ok"].get<bool>());
}

TEST_F(TwitterApiTest, TokenAnswersAreReadWithoutPercentDecoding) {
    // Replaces the peer's answer for this endpoint. Decoding would turn ab%2Dcd into ab-cd, a
    // token the server never issued.
    peer.Fault({{"endpoint", "request_token"},
                {"mode", "status"},
                {"status", 200},
                {"body", "oauth_token=ab%2Dcd&oauth_token_secret=s%2D1&oauth_callback_confirmed=true"}});
    const auto request = RequestToken();
    ASSERT_TRUE(request.success);
    EXPECT_EQ(request.response->Token, "ab%2Dcd");
    EXPECT_EQ(request.response->TokenSecret, "s%2D1");
}

TEST_F(TwitterApiTest, AnAccessAnswerWithoutScreenNameIsAFailure) {
    // Token, secret and user id are all present and only screen_name is missing. The step must
    // then fail as a whole instead of handing over a partly filled record.
    peer.Fault({{"endpoint", "access_token"},
                {"mode", "status"},
                {"status", 200},
                {"body", "oauth_token=hidden-token&oauth_token_secret=hidden-secret&user_id=7"}});
    const auto access = AccessToken();
    EXPECT_FALSE(access.success);
    EXPECT_FALSE(access.response);
    EXPECT_EQ(access.error, std::string(API::UnreadableAnswer));
    // The logged answer leaves the token and its secret out.
    EXPECT_TRUE(Logged("^GetAccessToken - failed\\. response : oauth_token=&oauth_token_secret=&user_id=7$"));
    // TearDown looks only for the peer's usual secrets, so the values made up for this answer need
    // a search of their own.
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find("hidden-secret"), std::string::npos);
        EXPECT_EQ(line.find("hidden-token"), std::string::npos);
    }
}

TEST_F(TwitterApiTest, AWrongPinIsReportedWithTheClientsErrorText) {
    // The consumer secret and request token are right, so the PIN is the only thing the peer can
    // object to.
    const auto access = AccessToken("0000000");
    EXPECT_FALSE(access.success);
    EXPECT_EQ(access.error, "HTTP 401 Unauthorized");
    EXPECT_TRUE(Logged("^GetAccessToken - failed\\. error : HTTP 401 Unauthorized$"));
}

TEST_F(TwitterApiTest, TokenStepsReportTheFirstTwitterErrorOfAnAnswerWithoutTokens) {
    peer.Fault(
        {{"endpoint", "request_token"},
         {"mode", "status"},
         {"status", 200},
         {"body",
          R"({"errors":[{"code":89,"message":"Invalid or expired token."},{"code":1,"message":"x"}]})"}});
    // The status is 200, so the failure comes from the missing tokens and not from HTTP. The first
    // entry's message is reported, and the log shows the body under "response", where a failed
    // status is logged under "error".
    const auto request = RequestToken();
    EXPECT_FALSE(request.success);
    EXPECT_EQ(request.error, "Invalid or expired token.");
    EXPECT_TRUE(Logged("^GetRequestToken - failed\\. response : \\{\"errors\""));
}

TEST_F(TwitterApiTest, StatusOf140CharactersIsSentAnd141IsRefusedUnsent) {
    const std::string taco = "\xF0\x9F\x8C\xAE";  // two UTF-16 code units
    // All three are exactly 140 UTF-16 units though their bytes differ: 139 letters plus é are 141
    // bytes, 138 letters plus the taco are 142. A limit on bytes would refuse the last two.
    for (const std::string& text :
         {std::string(140, 'a'), std::string(139, 'b') + "\xC3\xA9", std::string(138, 'c') + taco}) {
        const auto posted = Post(text);
        EXPECT_TRUE(posted.success) << text.size() << ": " << posted.error.value_or("");
    }
    EXPECT_EQ(peer.Requests().size(), 3u);

    // The second text has 140 characters but 141 units, since the taco counts two. The empty text
    // is refused by the same check.
    for (const std::string& text : {std::string(141, 'a'), std::string(139, 'b') + taco, std::string()}) {
        Outcome<NoRecord> out;
        // Started directly instead of through Post, because Finish would run frames and hide
        // whether the refusal came within Start.
        runner.Start(API::PostTweet(text, TwitterPeer::ConsumerKey, TwitterPeer::ConsumerSecret, PeerAccess(),
                                    out.PostCallback()));
        // Refused at once, before any frame ran.
        EXPECT_EQ(out.calls, 1);
        EXPECT_FALSE(out.success);
        EXPECT_EQ(out.error, std::string(API::InvalidTweet));
        EXPECT_EQ(HttpClient::Instance().ActiveCount(), 0u);
        // The log repeats the refused text in full, and for the empty one it shows empty brackets.
        const std::string line = "PostTweet - text[" + text + "] is empty or too long.";
        EXPECT_NE(std::find(logLines.begin(), logLines.end(), line), logLines.end()) << line;
    }
    // Still the three accepted posts, so none of the refused texts reached the peer.
    EXPECT_EQ(peer.Requests().size(), 3u);
}

TEST_F(TwitterApiTest, ARepeatedStatusReportsExactlyTheDuplicateMessage) {
    EXPECT_TRUE(Post("same words").success);
    // The peer remembers the first post, so the same text again draws its duplicate error without
    // any fault being set.
    const auto again = Post("same words");
    EXPECT_FALSE(again.success);
    // The callback gets only this fixed message; the status and the raw body go to the log, joined
    // by a line break.
    EXPECT_EQ(again.error, std::string(API::DuplicateTweet));
    EXPECT_TRUE(Logged("^PostTweet - failed\\. HTTP 403 Forbidden\n\\{\"errors\": \\[\\{\"code\": 187"));
}

TEST_F(TwitterApiTest, PostAnswersDecideByTheirErrorEntries) {
    struct Case {
        json fault;
        bool success;
        std::string error;
    };
    // Entries in "errors" outrank the HTTP status: a 200 with an entry fails, and a 500 gives the
    // entry's message. With a 200, an empty or absent list means success. An entry without a
    // message falls back on the status text, or on its code when the status is 200, as with error
    // 64. A body that isn't JSON gives the status text if that is an error, otherwise
    // UnreadableAnswer.
    const std::vector<Case> cases = {
        {{{"mode", "status"},
          {"status", 500},
          {"body", R"({"errors":[{"code":131,"message":"Internal error."}]})"}},
         false,
         "Internal error."},
        {{{"mode", "status"},
          {"status", 200},
          {"body", R"({"errors":[{"code":185,"message":"Over the daily limit."}]})"}},
         false,
         "Over the daily limit."},
        {{{"mode", "status"}, {"status", 200}, {"body", R"({"errors":[],"id":5})"}}, true, ""},
        {{{"mode", "status"}, {"status", 200}, {"body", R"({"id":5})"}}, true, ""},
        {{{"mode", "status"}, {"status", 403}, {"body", R"({"errors":[{"code":64}]})"}},
         false,
         "HTTP 403 Forbidden"},
        {{{"mode", "status"}, {"status", 200}, {"body", R"({"errors":[{"code":64}]})"}},
         false,
         "Twitter reported error 64."},
        {{{"mode", "status"}, {"status", 502}, {"body", "<html>Bad gateway</html>"}},
         false,
         "HTTP 502 Bad Gateway"},
        {{{"mode", "duplicate"}}, false, std::string(API::DuplicateTweet)},
        {{{"mode", "empty"}}, false, std::string(API::NoAnswer)},
        {{{"mode", "not_json"}}, false, std::string(API::UnreadableAnswer)},
    };
    int n = 0;
    for (const auto& c : cases) {
        json fault = c.fault;
        fault["endpoint"] = "update";
        peer.Fault(fault);
        // Numbered so that no two texts are equal; otherwise the peer's own duplicate check could
        // refuse a post and mask the case under test.
        const auto posted = Post("post number " + std::to_string(++n));
        EXPECT_EQ(posted.success, c.success) << fault.dump();
        EXPECT_EQ(posted.error.value_or(""), c.error) << fault.dump();
        // An error is present exactly when the post failed, so a success must not carry even an
        // empty string.
        EXPECT_EQ(posted.error.has_value(), !c.success);
    }
}

TEST_F(TwitterApiTest, TokenStepsWithoutAReadableAnswerStillReportOnce) {
    struct Case {
        json fault;
        std::string error;  // empty: any non-empty text
    };
    // A 503 without a body still reports its status, while no usable status or body gives
    // NoAnswer. An empty error list counts as success for a post but not here, since a token step
    // needs its tokens. The text for a dropped connection comes from the HTTP client and is left
    // open.
    const std::vector<Case> cases = {
        {{{"mode", "empty"}}, std::string(API::NoAnswer)},
        {{{"mode", "not_json"}}, std::string(API::UnreadableAnswer)},
        {{{"mode", "status"}, {"status", 503}, {"body", ""}}, "HTTP 503 Service Unavailable"},
        {{{"mode", "status"}, {"status", 200}, {"body", R"({"errors":[]})"}},
         std::string(API::UnreadableAnswer)},
        {{{"mode", "drop"}}, ""},
    };
    for (const auto& c : cases) {
        // Both token steps go through the same cases and have to report the same text for each.
        for (const char* endpoint : {"request_token", "access_token"}) {
            json fault = c.fault;
            fault["endpoint"] = endpoint;
            peer.Fault(fault);
            std::optional<std::string> error;
            // The two outcomes have different record types, so only the error, which they share,
            // is carried out of the branches.
            if (std::string(endpoint) == "request_token") {
                const auto out = RequestToken();
                EXPECT_FALSE(out.success);
                EXPECT_FALSE(out.response);
                error = out.error;
            } else {
                const auto out = AccessToken();
                EXPECT_FALSE(out.success);
                EXPECT_FALSE(out.response);
                error = out.error;
            }
            // Asserted because the text is dereferenced below.
            ASSERT_TRUE(error.has_value()) << fault.dump();
            if (c.error.empty())
                EXPECT_NE(*error, "") << fault.dump();
            else
                EXPECT_EQ(*error, c.error) << fault.dump();
        }
    }
}

TEST_F(TwitterApiTest, ASlowAnswerRunsIntoTheTimeoutAndReportsOnce) {
    // Both limits are shorter than the peer's delay, so the client gives up before an answer can
    // come.
    HttpClient::Instance().SetTimeouts(2s, 1s);
    // The fault has to hold for two requests, the token step and the post that follows it.
    peer.Fault({{"endpoint", "*"}, {"mode", "slow"}, {"delay", 4}, {"count", 0}});
    const auto request = RequestToken();
    EXPECT_FALSE(request.success);
    ASSERT_TRUE(request.error);
    // Only this part of the text is checked, as the rest of the wording belongs to the HTTP
    // client.
    EXPECT_NE(request.error->find("timed out"), std::string::npos) << *request.error;
    const auto posted = Post("slow post");
    EXPECT_FALSE(posted.success);
    ASSERT_TRUE(posted.error);
    EXPECT_NE(posted.error->find("timed out"), std::string::npos) << *posted.error;
    // The record ends in the line break that otherwise separates the error from the answer's body,
    // because no body arrived.
    EXPECT_TRUE(Logged("^PostTweet - failed\\. .*timed out.*\n$"));
}

TEST_F(TwitterApiTest, AnOwnerDestroyedMidRequestGetsNoCallbackAndTheRequestIsAborted) {
    peer.Fault({{"endpoint", "*"}, {"mode", "slow"}, {"delay", 2}, {"count", 0}});
    int calls = 0;
    // Started directly, without Finish, because no callback is supposed to come. Both lambdas
    // refer to the local counter.
    runner.Start(API::GetRequestToken(TwitterPeer::ConsumerKey, TwitterPeer::ConsumerSecret,
                                      [&](bool, auto, auto) { ++calls; }));
    runner.Start(API::PostTweet("left behind", TwitterPeer::ConsumerKey, TwitterPeer::ConsumerSecret,
                                PeerAccess(), [&](bool, auto) { ++calls; }));
    // Long enough for both requests to get under way and short enough that neither answer has
    // arrived; the count of 2 confirms it.
    runner.RunFor(200ms);
    EXPECT_EQ(HttpClient::Instance().ActiveCount(), 2u);
    runner.DestroyOwner();
    // Checked before another frame runs, so the requests must end with the owner itself and not at
    // a later poll.
    EXPECT_EQ(HttpClient::Instance().ActiveCount(), 0u);
    // Runs on past the peer's delay, so that an answer arriving late would still have the chance
    // to trigger a callback.
    runner.RunFor(2500ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(TwitterApiTest, APostWithoutAnAccessRecordFailsUnsent) {
    const auto posted = Post("hello", std::nullopt);
    EXPECT_FALSE(posted.success);
    // Any text will do, but the failure must not come without one.
    EXPECT_NE(posted.error.value_or(""), "");
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(TwitterApiTest, AnAddressThatIsNotAbsoluteIsReportedToTheCallback) {
    // Set after the fixture has built its peer, so it replaces the address for this test. It has
    // no scheme, which makes signing throw; the routine has to turn that into a callback, or the
    // caller would never hear of the failure.
    setenv("ZANDORO_TWITTER_API", "api.twitter.com", 1);
    const auto request = RequestToken();
    EXPECT_FALSE(request.success);
    EXPECT_NE(request.error.value_or("").find("not an absolute address"), std::string::npos);
}

// A plain TEST, because the fixture installs its own opener and the default one is wanted here.
TEST(TwitterAuthorizationPage, OpensThroughTheEnginesBrowserOpenerByDefault) {
    setenv("ZANDORO_TWITTER_API", "https://peer.test:8443", 1);
    // Cleared so that a setting from the surrounding shell can't change which way the page is
    // opened.
    unsetenv("ZANDORO_BROWSER");
    Application::SetHeadless(true);  // headless: the address is printed, no browser starts
    // Capturing starts just before the call, so the comparison below covers the complete output,
    // including its line break.
    testing::internal::CaptureStdout();
    API::OpenAuthorizationPage("ab%2Dcd");
    const std::string printed = testing::internal::GetCapturedStdout();
    unsetenv("ZANDORO_TWITTER_API");
    EXPECT_EQ(printed, "open-url https://peer.test:8443/oauth/authenticate?oauth_token=ab%2Dcd\n");
}
