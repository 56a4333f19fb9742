// The world-table server over loopback, with runs the program's own bot played: a verified run
// is stored and ranked, a second post of its id stores nothing, and every abuse is refused
// with a reason (a changed score, a forged signature, another device's name, a bad name, a
// body over the cap, a flood, a run longer than the time since its ticket). The server runs in this process
// on 127.0.0.1, on a free port.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerTestRuns.h"
#include "server/DeviceSignature.h"
#include "server/RunTicket.h"
#include "server/SqliteRunStore.h"
#include "server/WorldTableServer.h"

using namespace ZEngine;
using nlohmann::json;

namespace {

std::vector<std::uint8_t> PlayedRun(std::uint64_t seed) {
    return ReplayFile::Write(servertest::PlayedRun(seed));
}

// Both runs are played on the first call, whichever is asked for, and kept for the rest of the
// process, because each is a whole headless game. Only 0 and 1 are valid.
const std::vector<std::uint8_t>& Sample(int which) {
    static const std::vector<std::uint8_t> runs[] = {PlayedRun(10), PlayedRun(12)};
    return runs[which];
}

// Each test calls Start itself, so that it can choose the server's options first. The client talks
// to the server over a real socket, while Store_ lets a test look behind the answers at what was
// stored.
class WorldTableServerTest : public ::testing::Test {
  protected:
    void Start(WorldTableServer::Options options = {}) {
        // Replaces whatever origins the caller passed; the CORS test counts on this one.
        options.origins = {"https://play.example"};
        // Counts over all tests of the process, so each Start gets a database file of its own and
        // no test sees another's runs.
        static int count = 0;
        const std::string file =
            gametest::ProcessDataDir("zandoro-server-db-") + "/table" + std::to_string(++count) + ".sqlite";
        std::filesystem::remove(file);
        Store_ = std::make_unique<SqliteRunStore>(file);
        Server_ = std::make_unique<WorldTableServer>(*Store_, options);
        // Port 0 lets the system pick a free port. Bind has to come before the client is made,
        // since it returns the port the client needs.
        Port_ = Server_->Bind("127.0.0.1", 0);
        Thread_ = std::thread([this] { Server_->Serve(); });
        Client_ = std::make_unique<httplib::Client>("127.0.0.1", Port_);
        Client_->set_read_timeout(60, 0);
    }
    void TearDown() override {
        // Stop makes Serve return; joining first would wait forever, and destroying a thread that
        // is still joinable would end the program.
        if (Server_) Server_->Stop();
        if (Thread_.joinable()) Thread_.join();
    }
    httplib::Result Post(const json& body) {
        return Client_->Post("/api/runs", body.dump(), "application/json");
    }
    // Without an answer this records a failure and returns a null json, so the caller's own checks
    // on it fail too. A body that is not JSON makes parse throw.
    json Get(const std::string& path, int expected = 200) {
        const auto r = Client_->Get(path.c_str());
        EXPECT_TRUE(r) << path;
        if (!r) return {};
        EXPECT_EQ(r->status, expected) << path << ": " << r->body;
        return json::parse(r->body);
    }
    static std::string Error(const httplib::Result& r) {
        return r ? json::parse(r->body).value("error", "") : "no answer";
    }

    // Declared before the server that is built on it, so it is destroyed after it.
    std::unique_ptr<SqliteRunStore> Store_;
    std::unique_ptr<WorldTableServer> Server_;
    std::thread Thread_;
    std::unique_ptr<httplib::Client> Client_;
    int Port_ = 0;
};

}  // namespace

TEST_F(WorldTableServerTest, AVerifiedRunIsStoredOnceAndRanked) {
    Start();
    const TestDevice device;
    const Replay played = ReplayFile::Read(Sample(0));
    // The expected score is read from the replay, not written here, so a change in the game's
    // rules does not break the test. A score of 0 would prove little.
    ASSERT_GT(played.Outcome.Score, 0);

    const auto first = Post(device.Submission("run-0001", "Zoe", Sample(0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 201) << first->body;
    EXPECT_EQ(json::parse(first->body)["rank"], 1);
    const auto again = Post(device.Submission("run-0001", "Zoe", Sample(0)));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200) << again->body;
    EXPECT_EQ(json::parse(again->body)["status"], "already stored");

    const json top = Get("/api/top?board=all&limit=5");
    ASSERT_EQ(top["rows"].size(), 1u) << "the second post stored nothing";
    EXPECT_EQ(top["rows"][0]["name"], "Zoe");
    EXPECT_EQ(top["rows"][0]["score"], played.Outcome.Score);
    EXPECT_EQ(Store_->Top(0, 5).at(0).Score, played.Outcome.Score);
    // Asked for as "zoe" and answered as "Zoe": the lookup ignores case, and the name comes back
    // as it was sent.
    const json rank = Get("/api/rank?name=zoe&around=3");
    EXPECT_EQ(rank["row"]["rank"], 1);
    EXPECT_EQ(rank["row"]["name"], "Zoe");
    Get("/api/rank?name=Nobody", 404);
    // A day's board is named by eight digits: with dashes it is a bad request, while 20261225 is
    // valid and merely has no runs yet.
    Get("/api/top?board=2026-12-25", 400);
    Get("/api/top?limit=1000", 400);
    EXPECT_EQ(Get("/api/top?board=20261225")["rows"].size(), 0u);
}

TEST_F(WorldTableServerTest, AbuseIsRefusedWithAReasonAndStoresNothing) {
    Start();
    const TestDevice device, other;
    // This run gives the first device the name Bill, which the 409 case needs, and is the one row
    // that may be left at the end.
    ASSERT_EQ(Post(device.Submission("taken-0001", "Bill", Sample(0)))->status, 201);

    // Submission signs the changed bytes, so the signature is right and only replaying the run can
    // show that the score is wrong.
    Replay raised = ReplayFile::Read(Sample(1));
    raised.Outcome.Score += 1000;
    json forged = device.Submission("forged-001", "Bill", Sample(1));
    // The message is the right one and the key sent is still the first device's; only the signer
    // differs.
    forged["signature"] = other.Sign(DeviceSignature::Message("forged-001", "Bill", Sample(1)));
    json bigBody = device.Submission("big-000001", "Bill", Sample(1));
    // 2u << 20 is 2,097,152 characters of padding in a field of its own, so the other fields stay
    // valid and size alone decides.
    bigBody["padding"] = std::string(2u << 20, 'x');

    struct Case {
        const char* name;
        json body;
        int status;
        const char* reason;
    };
    // Each case spoils one thing, so that its status points to one rule. "BI1L" counts as "Bill"
    // once case is ignored and 1 is read as l. The empty reason of the last case means that only
    // its status is checked.
    const Case cases[] = {
        {"a raised score", device.Submission("raised-001", "Bill", ReplayFile::Write(raised)), 422,
         "does not reproduce"},
        {"another device's look-alike name", other.Submission("other-0001", "BI1L", Sample(1)), 409, "taken"},
        {"a signature by another key", forged, 403, "signature"},
        {"a bad name", device.Submission("badname-01", "Bill\xE2\x80\xAE", Sample(1)), 422, "non-ASCII"},
        {"bytes that are no replay", device.Submission("noreplay-1", "Bill", {1, 2, 3, 4}), 422,
         "not a replay"},
        {"a bad id", device.Submission("a b", "Bill", Sample(1)), 400, "id"},
        {"a missing field", json{{"id", "missing-01"}}, 400, "missing"},
        {"a body over the cap", bigBody, 413, ""},
    };
    for (const Case& c : cases) {
        const auto r = Post(c.body);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name << ": " << r->body;
        if (*c.reason) {
            EXPECT_NE(Error(r).find(c.reason), std::string::npos) << c.name << ": " << r->body;
        }
    }
    const auto notJson = Client_->Post("/api/runs", "{not json", "application/json");
    EXPECT_EQ(notJson->status, 400);
    EXPECT_EQ(Store_->Top(0, 10).size(), 1u);
}

TEST_F(WorldTableServerTest, AFloodFromOneDeviceIsHeldBack) {
    WorldTableServer::Options options;
    // A burst of 2 lets the first two of four quick posts through to the replay check; the next
    // allowance comes only after a minute, so the other two get 429.
    options.perDevice = {.perMinute = 1.0, .burst = 2.0};
    Start(options);
    const TestDevice device;
    // Bytes that are no replay still spend the device's allowance: the gate stands before the replay.
    int refused = 0;
    for (int i = 0; i < 4; ++i) {
        const auto r = Post(device.Submission("flood-000" + std::to_string(i), "Flo", {9, 9, 9}));
        ASSERT_TRUE(r);
        if (r->status == 429) {
            ++refused;
            EXPECT_FALSE(r->get_header_value("Retry-After").empty());
        }
    }
    EXPECT_EQ(refused, 2);
    // It posts from the same address under the same name, so being let through to the 422 shows
    // that the allowance goes by the key.
    const TestDevice fresh;
    EXPECT_EQ(Post(fresh.Submission("flood-0100", "Flo", {9, 9, 9}))->status, 422)
        << "another device is not held back";
}

TEST_F(WorldTableServerTest, ARunIsWeighedAgainstItsTicket) {
    WorldTableServer::Options options;
    // A secret known to the test lets it build a second RunTicket that issues tickets for any
    // moment it likes, which the server takes as its own.
    options.ticketSecret.assign(32, 5);
    Start(options);
    const RunTicket sameSecret(options.ticketSecret);
    const TestDevice device;
    const Replay played = ReplayFile::Read(Sample(0));
    double lasted = 0.0;
    // Frames holds each frame's length in seconds, so their sum is how long the run lasted.
    for (const float frame : played.Frames) lasted += frame;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const auto lastedMs = static_cast<std::int64_t>(lasted * 1000);
    const auto fresh = Client_->Post("/api/tickets", "", "application/json");
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->status, 201);
    // Issued 5 s before the run can have begun, so the run fits into the ticket's age. Three cases
    // share it.
    const std::string onTime = sameSecret.Issue(now - lastedMs - 5'000);

    struct Case {
        const char* name;
        std::string id;
        std::string ticket;
        int status;
        bool clocked;        // when stored
        const char* reason;  // when refused
    };
    // For a run of 58 s the first ticket is 0 s old and refused, the second 56 s old and within
    // the slack, and the one on time 63 s old. A ticket that cannot be used, or is far too old,
    // does not cost the player the run: it is stored with clocked false. The order counts, because
    // ticket-007 must be stored before it is sent again and before ticket-008 finds its ticket
    // spent.
    const Case cases[] = {
        {"a run longer than the time since its ticket", "ticket-001", json::parse(fresh->body)["ticket"], 422,
         false, "ticket is 0 s old: a stretched clock"},
        {"a ticket just short of the run, within the slack", "ticket-002",
         sameSecret.Issue(now - lastedMs + 2'000), 201, true, ""},
        {"a ticket of a server restarted with a new secret", "ticket-003",
         RunTicket(std::vector<std::uint8_t>(32, 6)).Issue(now - 600'000), 201, false, ""},
        {"a damaged ticket", "ticket-004", "12345.abc", 201, false, ""},
        {"a ticket from the future", "ticket-005", sameSecret.Issue(now + 600'000), 201, false, ""},
        {"an hour for a short run: sent late, or a slowed clock", "ticket-006",
         sameSecret.Issue(now - 3'600'000), 201, false, ""},
        {"on time", "ticket-007", onTime, 201, true, ""},
        {"the same run sent again with its ticket", "ticket-007", onTime, 200, true, ""},
        {"another run with a spent ticket", "ticket-008", onTime, 422, false, "spent on another run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json body = device.Submission(c.id, "Tess", Sample(0));
        body["ticket"] = c.ticket;
        const auto answer = Post(body);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, c.status) << answer->body;
        // The repeated post, answered with 200, has only its status checked.
        if (c.status == 422) {
            EXPECT_NE(Error(answer).find(c.reason), std::string::npos) << answer->body;
            EXPECT_FALSE(Store_->Has(c.id));
        } else if (c.status == 201) {
            EXPECT_EQ(json::parse(answer->body)["clocked"], c.clocked) << answer->body;
        }
    }
}

TEST_F(WorldTableServerTest, CorsAnswersOnlyTheConfiguredOrigin) {
    Start();
    const auto allowed = Client_->Get("/api/health", {{"Origin", "https://play.example"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    // A foreign origin still gets its answer, but without the header a browser keeps that answer
    // from the page.
    const auto foreign = Client_->Get("/api/health", {{"Origin", "https://evil.example"}});
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin"));
    const auto preflight = Client_->Options("/api/runs", {{"Origin", "https://play.example"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "GET, POST, OPTIONS");
}
