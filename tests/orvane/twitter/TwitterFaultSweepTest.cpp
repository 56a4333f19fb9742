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
#include "orvane/twitter/API.h"

using nlohmann::json;
using Orvane::Twitter::AccessTokenResponse;
using Orvane::Twitter::API;
using Orvane::Twitter::RequestTokenResponse;
using namespace std::chrono_literals;

namespace {

struct Report {
    int calls = 0;
    bool success = false;
    bool hasRecord = false;
    bool hasError = false;
};

class TwitterFaultSweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetSink([](Log::Level, std::string_view) {});
        HttpClient::Instance().SetTimeouts(2s, 1s);
    }
    void TearDown() override {
        Log::SetSink({});
        HttpClient::Instance().SetTimeouts(0ms, 0ms);
    }

    // Starts one operation ("request_token", "access_token" or "update") and runs until it
    // has reported, then a little longer: a second report would show there.
    Report Run(const std::string& endpoint) {
        Report report;
        auto tokens = [&report](bool ok, auto record, std::optional<std::string> error) {
            ++report.calls;
            report.success = ok;
            report.hasRecord = record.has_value();
            report.hasError = error.has_value() && !error->empty();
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

}  // namespace
