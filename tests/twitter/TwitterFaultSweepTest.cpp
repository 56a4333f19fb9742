// Every Twitter operation against every way the peer can misbehave: a dropped connection, an
// empty or non-JSON answer, bytes that are no text at all, a server error, an answer slower than
// usual but within the time limit, and one that never comes. Each operation reports exactly once,
// leaves no request running, and the next operation against a healthy peer succeeds.
// GCC 12 warns of uninitialised members inside std::regex (used by the peer's helper) when
// building with sanitizers; a false positive in the library's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoutineRunner.h"
#include "TwitterPeer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "objectfiles/text/Utf8.h"
#include "twitter/API.h"
#include "twitter/ServerText.h"

using namespace ZEngine;

using nlohmann::json;
using Orvane::Twitter::AccessTokenResponse;
namespace API = Orvane::Twitter::API;
using Orvane::Twitter::RequestTokenResponse;
using namespace std::chrono_literals;

namespace {

struct Report {
    int calls = 0;
    bool success = false;
    bool hasRecord = false;
    bool hasError = false;
    std::string error;
};

class TwitterFaultSweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetSink([](Log::Level, std::string_view) {});
        HttpClient::Instance().SetTimeouts(2s, 1s);
    }
    void TearDown() override { Log::SetSink({}); }

    // Starts one operation ("request_token", "access_token" or "update") and runs until it
    // has reported, then a little longer: a second report would show there.
    Report Run(const std::string& endpoint) {
        Report report;
        auto tokens = [&report](bool ok, auto record, std::optional<std::string> error) {
            ++report.calls;
            report.success = ok;
            report.hasRecord = record.has_value();
            report.hasError = error.has_value() && !error->empty();
            report.error = error.value_or("");
        };
        if (endpoint == "request_token") {
            runner.Start(API::GetRequestToken(TwitterPeer::ConsumerKey, TwitterPeer::ConsumerSecret, tokens));
        } else if (endpoint == "access_token") {
            runner.Start(API::GetAccessToken(TwitterPeer::ConsumerKey, TwitterPeer::ConsumerSecret,
                                             TwitterPeer::RequestToken, TwitterPeer::Pin, tokens));
        } else {
            runner.Start(API::PostTweet("sweep " + std::to_string(++posts), TwitterPeer::ConsumerKey,
                                        TwitterPeer::ConsumerSecret, PeerAccess(),
                                        [&report](bool ok, std::optional<std::string> error) {
                                            ++report.calls;
                                            report.success = ok;
                                            report.hasRecord = ok;
                                            report.hasError = error.has_value() && !error->empty();
                                            report.error = error.value_or("");
                                        }));
        }
        EXPECT_TRUE(runner.RunUntil([&] { return report.calls > 0; }, 30s)) << endpoint << ": no report";
        runner.RunFor(100ms);
        EXPECT_FALSE(runner.Owner().HasRoutines()) << endpoint;
        EXPECT_EQ(HttpClient::Instance().ActiveCount(), 0u) << endpoint;
        return report;
    }

    TwitterPeer peer;
    RoutineRunner runner;
    int posts = 0;
};

TEST_F(TwitterFaultSweepTest, EveryOperationReportsOnceUnderEveryFaultAndTheNextOneSucceeds) {
    struct Case {
        const char* name;
        json fault;
        bool succeeds;  // slow but within the time limit is still an answer
    };
    // Control characters, a NUL, brackets and multi-byte letters: no text any reader expects
    // (it has to travel in the peer's JSON, so it stays valid UTF-8).
    const std::string garbage("\x00\x01\x7f{[<\xc3\xa9\xe2\x82\xac>]}\n\r&=&", 19);
    const std::vector<Case> cases = {
        {"drop", {{"mode", "drop"}}, false},
        {"empty", {{"mode", "empty"}}, false},
        {"not json", {{"mode", "not_json"}}, false},
        {"garbage bytes", {{"mode", "status"}, {"status", 200}, {"body", garbage}}, false},
        {"server error", {{"mode", "status"}, {"status", 500}, {"body", "<html>oops</html>"}}, false},
        {"redirect with a whole token answer",
         {{"mode", "status"},
          {"status", 302},
          {"body", "oauth_token=t&oauth_token_secret=s&user_id=1&screen_name=n"}},
         false},
        {"redirect with a posted status",
         {{"mode", "status"}, {"status", 301}, {"body", "{\"id\":1}"}},
         false},
        {"tokens holding controls",
         {{"mode", "status"},
          {"status", 200},
          {"body", "oauth_token=t\x1b[2J&oauth_token_secret=s\x07&user_id=1&screen_name=n\x1b]0;x"}},
         false},
        {"slow", {{"mode", "slow"}, {"delay", 0.5}}, true},
        {"no answer in time", {{"mode", "hang"}, {"delay", 4}}, false},
    };
    for (const char* endpoint : {"request_token", "access_token", "update"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(endpoint) + " / " + c.name);
            json fault = c.fault;
            fault["endpoint"] = endpoint;
            peer.Fault(fault);
            const Report faulty = Run(endpoint);
            EXPECT_EQ(faulty.calls, 1);
            EXPECT_EQ(faulty.success, c.succeeds);
            EXPECT_EQ(faulty.hasRecord, c.succeeds);
            EXPECT_EQ(faulty.hasError, !c.succeeds) << "a failure comes with a message, a success without";
            // The fault was for one request only: the client is not left stuck.
            const Report after = Run(endpoint);
            EXPECT_EQ(after.calls, 1);
            EXPECT_TRUE(after.success);
        }
    }
}

// A hostile server's words reach the player and the log only cleaned: no control character (no
// terminal escape), valid UTF-8, and short, however long the reason phrase or message.
TEST_F(TwitterFaultSweepTest, ServerTextIsCleanedBeforeItIsShownOrLogged) {
    std::vector<std::string> logged;
    Log::SetSink([&logged](Log::Level, std::string_view line) { logged.emplace_back(line); });
    // Each character of the reason goes out as one byte: 0xff and 0xc3 alone are no UTF-8, 0x9b
    // is a terminal's one-byte escape.
    const std::string reason = "Bad \x1b[31mred\x1b[0m \u00ff\u00c3 \u009b" + std::string(20000, 'R');
    const std::string message = "\x1b]0;owned\x07\u202eevil\n" + std::string(20000, 'M');
    const json errorBody = {{"errors", {{{"code", 99}, {"message", message}}}}};
    const std::string badBytes = "6f617574685f746f6b656e3dff1b5b324a";  // "oauth_token=" \xff ESC[2J
    const std::vector<json> faults = {
        {{"mode", "status"}, {"status", 502}, {"reason", reason}},
        {{"mode", "status"}, {"status", 403}, {"reason", reason}, {"body", errorBody.dump()}},
        {{"mode", "status"}, {"status", 500}, {"body_hex", badBytes}},
        {{"mode", "status"}, {"status", 200}, {"body_hex", badBytes}},
    };
    const auto clean = [](const std::string& text, std::size_t limit) {
        if (!Orvane::Utf8::IsValid(text))
            return ::testing::AssertionFailure() << "not UTF-8: " << text.substr(0, 80);
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return ::testing::AssertionFailure() << "a control character in: " << text.substr(0, 80);
        if (text.find("\xc2\x9b") != std::string::npos || text.find("\xe2\x80\xae") != std::string::npos)
            return ::testing::AssertionFailure()
                   << "a C1 control or a direction mark in: " << text.substr(0, 80);
        if (text.size() > 4 * limit) return ::testing::AssertionFailure() << text.size() << " bytes";
        return ::testing::AssertionSuccess();
    };
    for (const char* endpoint : {"request_token", "access_token", "update"}) {
        for (const json& base : faults) {
            SCOPED_TRACE(std::string(endpoint) + " / " + base.dump().substr(0, 60));
            json fault = base;
            fault["endpoint"] = endpoint;
            peer.Fault(fault);
            logged.clear();
            const Report report = Run(endpoint);
            ASSERT_EQ(report.calls, 1);
            EXPECT_FALSE(report.success);
            EXPECT_TRUE(report.hasError);
            EXPECT_TRUE(clean(report.error, Orvane::Twitter::ServerText::ShownCharacters));
            EXPECT_FALSE(logged.empty());
            // The client's own line break between the error and the body is the only one.
            for (const std::string& entry : logged) {
                const auto lineBreak = entry.find('\n');
                EXPECT_TRUE(
                    clean(entry.substr(0, lineBreak), Orvane::Twitter::ServerText::LoggedCharacters + 40));
                if (lineBreak != std::string::npos) {
                    EXPECT_TRUE(
                        clean(entry.substr(lineBreak + 1), Orvane::Twitter::ServerText::LoggedCharacters));
                }
            }
        }
    }
    // The message itself is still told, cut short.
    peer.Fault({{"endpoint", "update"}, {"mode", "status"}, {"status", 403}, {"body", errorBody.dump()}});
    const Report report = Run("update");
    EXPECT_EQ(report.error.substr(0, 16), "]0;ownedevil MMM") << report.error.substr(0, 80);
    Log::SetSink([](Log::Level, std::string_view) {});
}

TEST_F(TwitterFaultSweepTest, TokensHoldingControlsAreAnUnreadableAnswerNotAWaitForAPIN) {
    for (const char* endpoint : {"request_token", "access_token"}) {
        SCOPED_TRACE(endpoint);
        peer.Fault({{"endpoint", endpoint},
                    {"mode", "status"},
                    {"status", 200},
                    {"body", "oauth_token=t\x1b[2J&oauth_token_secret=s&user_id=1&screen_name=n"}});
        const Report report = Run(endpoint);
        EXPECT_FALSE(report.success);
        EXPECT_FALSE(report.hasRecord);
        EXPECT_EQ(report.error, API::UnreadableAnswer);
    }
}

}  // namespace
