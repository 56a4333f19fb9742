// The game's world-table client against the real server on loopback (in this process, on a free
// port of 127.0.0.1), with runs the program's own bot played: nothing goes out before the player
// joins, a joined run is ranked, a run made while the server is away waits on disk and goes once
// when a restarted game finds the server, a lost acknowledgement counts once, and a run the
// server refuses leaves the outbox with its reason.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "../server/ServerTestRuns.h"
#include "engine/net/HttpClient.h"
#include "server/DeviceSignature.h"
#include "server/SqliteRunStore.h"
#include "server/WorldTableServer.h"
#include "worldtable/DeviceKey.h"
#include "worldtable/RunOutbox.h"
#include "worldtable/WorldTableChoice.h"
#include "worldtable/WorldTableClient.h"

using namespace ZEngine;
using Standing = WorldTableClient::Standing;

namespace {

const std::vector<std::uint8_t>& Sample(int which) {
    static const std::vector<std::uint8_t> runs[] = {ReplayFile::Write(servertest::PlayedRun(10)),
                                                     ReplayFile::Write(servertest::PlayedRun(12))};
    return runs[which];
}

// Nothing listens on port 1 of loopback: a connection is refused at once.
constexpr const char* AwayServer = "http://127.0.0.1:1";

class WorldTableClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Sample(0);  // played before the table is named, so the bot's own runs go nowhere
        static int count = 0;
        DataDir_ = gametest::ProcessDataDir("zandoro-worldtable-") + "/case" + std::to_string(++count);
        std::filesystem::remove_all(DataDir_);
        std::filesystem::create_directories(DataDir_);
        Settings::SetDataDirectoryOverride(DataDir_);
        Store_ = std::make_unique<SqliteRunStore>(DataDir_ + "/server.sqlite");
        StartServer(std::vector<std::uint8_t>(32, 1));
        UseServer("http://127.0.0.1:" + std::to_string(Port_));
    }
    // The server on the same port and store, sealing tickets with secret; its wall clock runs
    // AheadMs_ ahead of the real one, so a test can let a run's time pass at once.
    void StartServer(std::vector<std::uint8_t> secret) {
        WorldTableServer::Options options;
        options.ticketSecret = std::move(secret);
        options.wallMs = [this] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count() +
                   AheadMs_.load();
        };
        Server_ = std::make_unique<WorldTableServer>(*Store_, options);
        Port_ = Server_->Bind("127.0.0.1", Port_);
        Thread_ = std::thread([this] { Server_->Serve(); });
    }
    void StopServer() {
        Server_->Stop();
        Thread_.join();
    }
    // The wall time the server sees pass while a run of replay is played.
    void PlayOnTheClock(const std::vector<std::uint8_t>& replay) {
        double lasted = 0.0;
        for (const float frame : ReplayFile::Read(replay).Frames) lasted += frame;
        AheadMs_ += static_cast<std::int64_t>(lasted * 1000.0) + 1000;
    }
    // Whether the server's file marks the stored run id as clocked; empty when it holds no such run.
    std::optional<bool> StoredClocked(const std::string& id) const {
        sqlite3* db = nullptr;
        std::optional<bool> clocked;
        if (sqlite3_open_v2((DataDir_ + "/server.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            sqlite3_prepare_v2(db, "SELECT clocked FROM runs WHERE submission_id = ?1", -1, &query, nullptr);
            sqlite3_bind_text(query, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) clocked = sqlite3_column_int(query, 0) != 0;
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return clocked;
    }
    void TearDown() override {
        StopServer();
        unsetenv("ZANDORO_LEADERBOARD");
        Settings::SetDataDirectoryOverride(std::nullopt);
    }
    static void UseServer(const std::string& base) { setenv("ZANDORO_LEADERBOARD", base.c_str(), 1); }

    // Runs the client's frames until done() holds, on a clock that moves a second a frame so
    // that retries come quickly; false after 600 frames (or about 60 s of waiting for sockets).
    bool Drive(WorldTableClient& client, const std::function<bool()>& done) {
        for (int frame = 0; frame < 600; ++frame) {
            HttpClient::Instance().Poll();
            client.Update(Now_);
            if (done()) return true;
            HttpClient::Instance().WaitForActivity(std::chrono::milliseconds(100));
            Now_ += 1.0;
        }
        return false;
    }
    // A few frames with nothing expected to happen.
    void Idle(WorldTableClient& client) {
        Drive(client, [n = 0]() mutable { return ++n > 20; });
    }

    std::string DataDir_;
    std::unique_ptr<SqliteRunStore> Store_;
    std::unique_ptr<WorldTableServer> Server_;
    std::thread Thread_;
    int Port_ = 0;
    double Now_ = 0.0;
    std::atomic<std::int64_t> AheadMs_{0};
};

}  // namespace

TEST_F(WorldTableClientTest, NothingIsSentUntilThePlayerJoinsAndThenTheHeldRunIsRanked) {
    WorldTableClient client;
    ASSERT_TRUE(client.ShouldAsk(true));
    EXPECT_FALSE(client.ShouldAsk(false)) << "only a top-ten run asks";
    client.RunFinished(Sample(0));
    Idle(client);
    EXPECT_TRUE(RunOutbox::Ids().empty());
    EXPECT_TRUE(Store_->Top(0, 10).empty()) << "a run went out before the player joined";
    EXPECT_FALSE(std::filesystem::exists(DeviceKey::FileName())) << "no key is made before joining";

    EXPECT_EQ(client.Answer(true, "Zoe"), "");
    ASSERT_TRUE(Drive(client, [&] { return client.LastRun().State == Standing::Ranked; }))
        << "the run that asked was not ranked";
    EXPECT_EQ(client.LastRun().Rank, 1);
    const auto top = Store_->Top(0, 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].Name, "Zoe");
    EXPECT_EQ(top[0].Score, ReplayFile::Read(Sample(0)).Outcome.Score);
    EXPECT_TRUE(RunOutbox::Ids().empty()) << "a stored run stays in the outbox";

    // The boards the world-table screen shows: the run is at the top and around the name.
    client.RequestBoards(20261225);
    ASSERT_TRUE(Drive(
        client, [&] { return client.CurrentBoards().Status != WorldTableClient::Boards::State::Loading; }));
    const WorldTableClient::Boards& boards = client.CurrentBoards();
    ASSERT_EQ(boards.Status, WorldTableClient::Boards::State::Ready);
    ASSERT_EQ(boards.AllTime.size(), 1u);
    EXPECT_EQ(boards.AllTime[0].Name, "Zoe");
    ASSERT_EQ(boards.Around.size(), 1u);
    EXPECT_EQ(boards.Around[0].Rank, 1);
    EXPECT_TRUE(boards.Today.empty()) << "the bot's run is no daily run";

    // The answer is remembered: a restarted game asks nothing and sends at once.
    WorldTableClient restarted;
    EXPECT_FALSE(restarted.ShouldAsk(true));
    EXPECT_TRUE(restarted.On());
    EXPECT_EQ(restarted.Name(), "Zoe");
}

TEST_F(WorldTableClientTest, APlayerWhoSaidNoSendsNothingUntilTurningItOn) {
    WorldTableClient client;
    client.RunFinished(Sample(0));
    EXPECT_EQ(client.Answer(false, {}), "");
    client.RunFinished(Sample(1));
    Idle(client);
    EXPECT_TRUE(RunOutbox::Ids().empty());
    EXPECT_TRUE(Store_->Top(0, 10).empty());
    client.RequestBoards(20261225);
    EXPECT_EQ(client.CurrentBoards().Status, WorldTableClient::Boards::State::None)
        << "the server was asked while off";

    WorldTableClient restarted;
    EXPECT_FALSE(restarted.ShouldAsk(true)) << "asked once only";
    restarted.SetOn(true);
    restarted.RunFinished(Sample(1));
    ASSERT_TRUE(Drive(restarted, [&] { return restarted.LastRun().State == Standing::Ranked; }));
    EXPECT_EQ(Store_->Top(0, 10).size(), 1u);
}

TEST_F(WorldTableClientTest, ARunMadeWhileTheServerIsAwayGoesOnceWhenARestartedGameFindsIt) {
    UseServer(AwayServer);
    std::string id;
    {
        WorldTableClient client;
        ASSERT_EQ(client.Answer(true, "Ann"), "");
        client.RunFinished(Sample(0));
        ASSERT_TRUE(Drive(client, [&] { return client.LastRun().State == Standing::Offline; }));
        const auto waiting = RunOutbox::Ids();
        ASSERT_EQ(waiting.size(), 1u);
        id = waiting[0];
    }
    EXPECT_FALSE(Store_->Has(id));

    UseServer("http://127.0.0.1:" + std::to_string(Port_));
    WorldTableClient restarted;
    ASSERT_TRUE(Drive(restarted, [&] { return RunOutbox::Ids().empty(); })) << "the waiting run was not sent";
    EXPECT_TRUE(Store_->Has(id));
    ASSERT_EQ(Store_->Top(0, 10).size(), 1u);

    // The game stopped after the server stored the run but before it heard so: the run is back
    // in the outbox, goes again and still counts once.
    const std::optional<RunOutbox::Entry> lost{RunOutbox::Entry{id, "Ann", Sample(0)}};
    RunOutbox::Put(*lost);
    WorldTableClient again;
    ASSERT_TRUE(Drive(again, [&] { return RunOutbox::Ids().empty(); }));
    const auto top = Store_->Top(0, 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].Name, "Ann");
}

TEST_F(WorldTableClientTest, ARunWithATicketIsClockedAndOneWithoutGoesUnclocked) {
    WorldTableClient client;
    ASSERT_EQ(client.Answer(true, "Tia"), "");
    client.RunStarted();
    ASSERT_TRUE(Drive(client, [&] { return client.HasTicket(); })) << "no ticket came";
    PlayOnTheClock(Sample(0));
    client.RunFinished(Sample(0));
    ASSERT_EQ(RunOutbox::Ids().size(), 1u);
    EXPECT_FALSE(RunOutbox::Read(RunOutbox::Ids()[0])->Ticket.empty()) << "the ticket is kept with the run";
    ASSERT_TRUE(Drive(client, [&] { return client.LastRun().State == Standing::Ranked; }))
        << client.LastRefusal();
    EXPECT_TRUE(client.LastRun().Clocked);
    EXPECT_EQ(StoredClocked(Store_->Top(0, 1)[0].SubmissionId), std::optional<bool>(true));

    // The ticket was that run's: the next run, started without asking, goes without one.
    client.RunFinished(Sample(1));
    ASSERT_TRUE(Drive(client, [&] { return client.LastRun().State == Standing::Ranked; }))
        << client.LastRefusal();
    EXPECT_FALSE(client.LastRun().Clocked);
    EXPECT_EQ(Store_->Top(0, 10).size(), 1u) << "one name, its best run";
}

TEST_F(WorldTableClientTest, ARunPlayedFasterThanItsTicketIsRefusedWithTheReason) {
    // What a headless run would meet if it took a ticket: its game time passes in no time.
    WorldTableClient client;
    ASSERT_EQ(client.Answer(true, "Flo"), "");
    client.RunStarted();
    ASSERT_TRUE(Drive(client, [&] { return client.HasTicket(); }));
    client.RunFinished(Sample(0));
    ASSERT_TRUE(Drive(client, [&] { return client.LastRun().State == Standing::Refused; }));
    EXPECT_NE(client.LastRun().Reason.find("a stretched clock"), std::string::npos)
        << client.LastRun().Reason;
    EXPECT_TRUE(Store_->Top(0, 10).empty());
}

TEST_F(WorldTableClientTest, AQueuedRunWhoseServerRestartedWithANewSecretIsStoredUnclocked) {
    std::string id;
    {
        WorldTableClient client;
        ASSERT_EQ(client.Answer(true, "Rex"), "");
        client.RunStarted();
        ASSERT_TRUE(Drive(client, [&] { return client.HasTicket(); }));
        StopServer();
        PlayOnTheClock(Sample(0));
        client.RunFinished(Sample(0));
        ASSERT_TRUE(Drive(client, [&] { return client.LastRun().State == Standing::Offline; }));
        ASSERT_EQ(RunOutbox::Ids().size(), 1u);
        id = RunOutbox::Ids()[0];
        ASSERT_FALSE(RunOutbox::Read(id)->Ticket.empty());
    }
    StartServer(std::vector<std::uint8_t>(32, 2));
    WorldTableClient restarted;
    ASSERT_TRUE(Drive(restarted, [&] { return RunOutbox::Ids().empty(); })) << restarted.LastRefusal();
    EXPECT_EQ(StoredClocked(id), std::optional<bool>(false))
        << "the run was lost with its ticket: " << restarted.LastRefusal();
}

TEST_F(WorldTableClientTest, ARefusedRunLeavesTheOutboxWithItsReason) {
    Replay raised = ReplayFile::Read(Sample(1));
    raised.Outcome.Score += 1000;
    // Another device owns the name "Bill".
    const TestDevice other;
    httplib::Client http("127.0.0.1", Port_);
    http.set_read_timeout(60, 0);
    const auto taken =
        http.Post("/api/runs", other.Submission("other-0001", "Bill", Sample(0)).dump(), "application/json");
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->status, 201) << taken->body;

    struct Case {
        const char* name;
        std::string player;
        std::vector<std::uint8_t> replay;
        const char* reason;
        bool asksAgain;  // the name cannot be used again: sending stops until a new name
    };
    const Case cases[] = {
        {"a score the replay does not reproduce", "Cleo", ReplayFile::Write(raised), "does not reproduce",
         false},
        {"a name another device owns", "Bill", Sample(1), "taken by another device", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(DataDir_ + "/WorldTable.dat");
        WorldTableClient client;
        ASSERT_EQ(client.Answer(true, c.player), "");
        client.RunFinished(c.replay);
        ASSERT_TRUE(Drive(client, [&] { return client.LastRun().State == Standing::Refused; }));
        EXPECT_NE(client.LastRun().Reason.find(c.reason), std::string::npos) << client.LastRun().Reason;
        EXPECT_EQ(client.LastRefusal(), client.LastRun().Reason);
        EXPECT_TRUE(RunOutbox::Ids().empty()) << "a refused run is tried again for ever";
        EXPECT_EQ(client.On(), !c.asksAgain);
        EXPECT_EQ(WorldTableClient().ShouldAsk(true), c.asksAgain) << "as a restarted game finds it";
    }
    EXPECT_EQ(Store_->Top(0, 10).size(), 1u) << "only the other device's run is stored";
}

TEST_F(WorldTableClientTest, TheDeviceKeyIsMadeOncePrivateAndSignsAsTheServerChecks) {
    const DeviceKey key = DeviceKey::LoadOrMake();
    struct stat info {};
    ASSERT_EQ(stat(DeviceKey::FileName().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(DeviceKey::LoadOrMake().PublicKey(), key.PublicKey()) << "a second load made a new key";

    const std::vector<std::uint8_t>& replay = Sample(0);
    const auto message = DeviceKey::SubmissionMessage("run-12345678", "Zoe", replay);
    EXPECT_EQ(message, DeviceSignature::Message("run-12345678", "Zoe", replay));
    const auto signature = key.Sign(message);
    EXPECT_TRUE(DeviceSignature::Verify(key.PublicKey(), message, signature));
    EXPECT_FALSE(DeviceSignature::Verify(
        key.PublicKey(), DeviceKey::SubmissionMessage("run-12345678", "Zo", replay), signature));

    // A damaged key is kept aside for the name it may own, and a new one is made.
    { std::ofstream(DeviceKey::FileName(), std::ios::trunc) << "not a key"; }
    const DeviceKey fresh = DeviceKey::LoadOrMake();
    EXPECT_NE(fresh.PublicKey(), key.PublicKey());
    EXPECT_TRUE(std::filesystem::exists(DeviceKey::FileName() + ".damaged"));
}

TEST_F(WorldTableClientTest, ADamagedOutboxEntryIsSetAsideAndTheOthersStillGo) {
    RunOutbox::Put({"0000000000001-aaaaaaaaaaaaaaaa", "Dora", Sample(0)});
    { std::ofstream(RunOutbox::PathOf("0000000000000-bbbbbbbbbbbbbbbb")) << "{\"id\": 3"; }
    WorldTableClient client;
    client.SetOn(true);
    ASSERT_TRUE(Drive(client, [&] { return RunOutbox::Ids().empty(); }));
    EXPECT_TRUE(Store_->Has("0000000000001-aaaaaaaaaaaaaaaa"));
    EXPECT_TRUE(std::filesystem::exists(RunOutbox::PathOf("0000000000000-bbbbbbbbbbbbbbbb") + ".damaged"));
}

TEST(WorldTableName, RefusesWhatTheTableWouldRefuse) {
    struct Case {
        const char* name;
        bool taken;
    };
    const Case cases[] = {
        {"Zoe", true},
        {"Runner 4821", true},
        {"Zo", false},
        {"Seventeen letters", false},
        {" Zoe", false},
        {"Zoe ", false},
        {"Zo  e", false},
        {"Zoë", false},
        {"Zoe\u200b", false},
        {"Zoe_1", false},
        {"sixteen letterss", true},
    };
    for (const Case& c : cases) EXPECT_EQ(WorldTableClient::NameRefusal(c.name).empty(), c.taken) << c.name;
}
