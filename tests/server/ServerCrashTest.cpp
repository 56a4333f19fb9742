// The server program under load from concurrent clients, killed with SIGKILL mid-load and
// started again on the same file: every run it acknowledged is still there, every run the
// clients send again is answered, and no run is stored twice. The program runs on 127.0.0.1
// with a free port; the counts and every wait are bounded.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "ServerTestRuns.h"

// Loads a child server from six threads, kills it after a few answers, then starts a second one on
// the same database file and posts all 48 runs again. IdOf gives a run the same id in both rounds,
// so the second server must answer 200 for the ids in acknowledged, while the others may be new or
// already stored. The ServerProcess constructor returns once the port is read or given up, and
// port 0 stands for a failed start. The rows are counted after the last kill.
extern char** environ;

namespace {

constexpr int Clients = 6;
constexpr int RunsEach = 8;
// Few against the 48 runs in all, so that the kill falls while clients are still posting.
constexpr int AcksBeforeKill = 6;

// zandoro-server as a child process; killed when it goes out of scope.
class ServerProcess {
  public:
    explicit ServerProcess(const std::string& db) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program = ZANDORO_BINARY_DIR "/src/zandoro-server";
        // Port 0 lets the system pick a free one, which ReadPort then learns from the output. The
        // bursts lie far above the 48 posts of a round, which all come from one address.
        std::vector<std::string> args = {program,           "--listen", "127.0.0.1:0",    "--db", db,
                                         "--address-burst", "10000",    "--device-burst", "10000"};
        // The pointers lead into the strings of args, so args must stay unchanged until the spawn;
        // the list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&Pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) Pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copy of the write end before reading. Otherwise a child that
        // dies early would not bring an end of file, and ReadPort would wait its full 30 seconds.
        close(out[1]);
        Port_ = ReadPort(out[0]);
        close(out[0]);
    }
    ~ServerProcess() { Kill(); }
    int Port() const { return Port_; }
    void Kill() {
        // Lets the destructor follow an explicit Kill, and keeps -1 away from kill(), where it
        // would mean every process the test may signal.
        if (Pid_ <= 0) return;
        kill(Pid_, SIGKILL);
        // Returns once the child is gone and reaped, so nothing of it still writes to the database
        // when the next server or StoredRuns opens the file.
        waitpid(Pid_, nullptr, 0);
        Pid_ = -1;
    }

  private:
    // The port of "zandoro-server: listening on 127.0.0.1:PORT"; 0 when it did not come in 30 s.
    static int ReadPort(int fd) {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            // Waits a second at most, so the deadline is looked at again even when the child
            // prints nothing.
            if (poll(&p, 1, 1000) <= 0) continue;
            char buffer[256];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        // The port follows the last colon, and atoi stops at the line end. With no output there is
        // no colon and the result is 0.
        const auto colon = line.rfind(':');
        return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    }

    pid_t Pid_ = -1;
    int Port_ = 0;
};

std::string IdOf(int client, int run) { return "load-" + std::to_string(client) + "-" + std::to_string(run); }

std::int64_t StoredRuns(const std::string& db) {
    sqlite3* handle = nullptr;
    // Stays -1 when a step fails, so an unreadable file cannot pass for an empty table or match
    // the expected count.
    std::int64_t count = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM runs", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            count = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(handle);
    return count;
}

}  // namespace

TEST(ServerCrash, AKilledServerLosesNoAcknowledgedRunAndStoresNoneTwice) {
    const std::vector<std::uint8_t> replay = ReplayFile::Write(servertest::PlayedRun(10));
    const std::string db = gametest::ProcessDataDir("zandoro-server-crash-") + "/table.sqlite";
    std::filesystem::remove(db);
    // Made once for both rounds, so a run is sent again by the device that sent it first.
    std::vector<TestDevice> devices(Clients);
    const auto body = [&](int client, int run) {
        return devices[client]
            .Submission(IdOf(client, run), "Load " + std::to_string(client + 2), replay)
            .dump();
    };

    std::mutex mutex;
    std::set<std::string> acknowledged;
    {
        ServerProcess server(db);
        ASSERT_GT(server.Port(), 0) << "the server did not start";
        std::vector<std::thread> clients;
        for (int c = 0; c < Clients; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.Port());
                client.set_read_timeout(30, 0);
                for (int r = 0; r < RunsEach; ++r) {
                    const auto answer = client.Post("/api/runs", body(c, r), "application/json");
                    if (!answer) return;  // the server is gone
                    // An id is noted only after its answer arrived. A run stored just before the
                    // kill, its answer lost, is not in the set, which is why the second round
                    // takes 200 or 201 for such ids.
                    if (answer->status == 200 || answer->status == 201) {
                        std::lock_guard lock(mutex);
                        acknowledged.insert(IdOf(c, r));
                    }
                }
            });
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            {
                std::lock_guard lock(mutex);
                if (acknowledged.size() >= AcksBeforeKill) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Killed before the join: the posts under way then fail and the threads return, instead of
        // finishing their load first.
        server.Kill();
        for (std::thread& t : clients) t.join();
    }
    ASSERT_GE(acknowledged.size(), static_cast<std::size_t>(AcksBeforeKill));
    // With all 48 acknowledged, the kill would have interrupted nothing.
    ASSERT_LT(acknowledged.size(), static_cast<std::size_t>(Clients * RunsEach))
        << "killed too late to test anything";

    ServerProcess server(db);
    ASSERT_GT(server.Port(), 0) << "the server did not start again";
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(30, 0);
    for (int c = 0; c < Clients; ++c) {
        for (int r = 0; r < RunsEach; ++r) {
            const auto answer = client.Post("/api/runs", body(c, r), "application/json");
            ASSERT_TRUE(answer) << IdOf(c, r);
            if (acknowledged.count(IdOf(c, r)))
                EXPECT_EQ(answer->status, 200)
                    << IdOf(c, r) << " was acknowledged before the kill: " << answer->body;
            else
                EXPECT_TRUE(answer->status == 200 || answer->status == 201)
                    << IdOf(c, r) << ": " << answer->body;
        }
    }
    server.Kill();
    // Less than 48 means a lost run, more means one stored twice.
    EXPECT_EQ(StoredRuns(db), Clients * RunsEach) << "each run stored once";
}
