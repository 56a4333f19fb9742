// Many clients submitting at once to the server on loopback: every run is answered, each one
// is stored once (also when a client sends it again), and the table ranks each client once.
// The server runs in this process on 127.0.0.1 with a free port; the counts and waits are bounded.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "ServerTestRuns.h"
#include "server/PlayerName.h"
#include "server/SqliteRunStore.h"
#include "server/WorldTableServer.h"

using nlohmann::json;

namespace {

constexpr int Clients = 32;
constexpr int RunsEach = 8;
constexpr int SentAgainEvery = 4;  // a client that did not hear the answer sends the run again

std::int64_t StoredRuns(const std::string& file) {
    sqlite3* db = nullptr;
    std::int64_t count = -1;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM runs", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        count = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return count;
}

}  // namespace

TEST(ServerLoad, ConcurrentClientsLoseNoRunAndStoreNoneTwice) {
    // Short runs at 60 Hz keep the checking cheap, so the load is on the server itself.
    const std::vector<std::uint8_t> replays[] = {ReplayFile::Write(servertest::PlayedRun(10, 60.0)),
                                                 ReplayFile::Write(servertest::PlayedRun(12, 60.0))};
    const std::string file = gametest::ProcessDataDir("zandoro-server-load-") + "/table.sqlite";
    std::filesystem::remove(file);
    SqliteRunStore store(file);
    WorldTableServer::Options options;
    options.perAddress = {.perMinute = 1e6, .burst = 1e6};
    options.perDevice = {.perMinute = 1e6, .burst = 1e6};
    WorldTableServer server(store, options);
    const int port = server.Bind("127.0.0.1", 0);
    std::thread serving([&] { server.Serve(); });

    std::mutex mutex;
    std::multiset<int> statuses;
    std::set<std::string> firstTimeStored, againAlreadyStored;
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c)
        clients.emplace_back([&, c] {
            const TestDevice device;
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(60, 0);
            for (int r = 0; r < RunsEach; ++r) {
                const std::string id = "load-" + std::to_string(c) + "-" + std::to_string(r);
                const std::string body =
                    device.Submission(id, "Load " + std::to_string(c + 10), replays[r % 2]).dump();
                for (int send = 0; send < (r % SentAgainEvery == 0 ? 2 : 1); ++send) {
                    const auto answer = client.Post("/api/runs", body, "application/json");
                    std::lock_guard lock(mutex);
                    statuses.insert(answer ? answer->status : -1);
                    if (answer && answer->status == 201 && send == 0) firstTimeStored.insert(id);
                    if (answer && answer->status == 200 && send == 1) againAlreadyStored.insert(id);
                }
            }
        });
    for (std::thread& client : clients) client.join();

    EXPECT_EQ(firstTimeStored.size(), static_cast<std::size_t>(Clients * RunsEach))
        << "every run stored when first sent";
    EXPECT_EQ(againAlreadyStored.size(), static_cast<std::size_t>(Clients * RunsEach / SentAgainEvery))
        << "every run sent again answered as already stored";
    EXPECT_EQ(statuses.count(201) + statuses.count(200), statuses.size()) << "no other answer";
    for (const std::string& id : firstTimeStored) EXPECT_TRUE(store.Has(id)) << id;
    EXPECT_EQ(StoredRuns(file), Clients * RunsEach) << "each run once";

    // Each client's name is on the table once, ranked 1 to Clients without a gap.
    const std::vector<TableRow> top = store.Top(0, 100);
    ASSERT_EQ(top.size(), static_cast<std::size_t>(Clients));
    std::set<std::string> names;
    for (std::size_t i = 0; i < top.size(); ++i) {
        names.insert(top[i].Name);
        EXPECT_EQ(store.RowOf(0, PlayerName::Key(top[i].Name))->Rank, static_cast<std::int64_t>(i) + 1)
            << top[i].Name;
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Clients));
    server.Stop();
    serving.join();
}
