// GCC 12 warns of uninitialised members inside std::regex when building with sanitizers; a false
// positive in the library's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "TwitterPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

using namespace ZEngine;

// Runs a Python HTTPS server as a child process for the life of one object. The constructor spawns
// it, waits for its first output line to learn the port and certificate, and only then publishes
// both through environment variables. Control requests then travel through the same process-wide
// HttpClient singleton that is under test, and FinishRequest pumps it because no game loop does.
// Since the variables belong to the whole process, two peers alive at once would overwrite each
// other's address.
extern char** environ;

namespace {

std::string ReadLine(int fd, std::chrono::seconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waking every 100 ms lets the deadline be checked while the child is silent; a timeout
        // and an interrupted poll both just go round again.
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        // One byte at a time, so nothing after the newline is taken from the pipe.
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) break;
        if (c == '\n') return line;
        line += c;
    }
    throw std::runtime_error("the Twitter peer did not start (got: " + line + ")");
}

}  // namespace

TwitterPeer::TwitterPeer(const std::vector<std::string>& extraArgs) {
    char pattern[] = "/tmp/zandoro-peer-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary directory for the peer");
    Directory_ = pattern;

    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe for the peer");
    std::vector<std::string> args = {"python3", ZANDORO_SOURCE_DIR "/tests/peer/twitter_peer.py", "--dir",
                                     Directory_};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const int spawned = posix_spawnp(&Pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a child that dies early gives end of file,
    // and ReadLine fails at once instead of waiting out its 30 seconds.
    close(pipeFds[1]);
    Output_ = pipeFds[0];
    if (spawned != 0) {
        Pid_ = -1;
        throw std::runtime_error("python3 could not be started for the peer");
    }

    const std::string ready = ReadLine(Output_, std::chrono::seconds(30));
    std::smatch match;
    // The whole line must match: "READY port=40123 cert=/tmp/a b.pem" gives port 40123 and the
    // path with its space.
    if (!std::regex_match(ready, match, std::regex("READY port=([0-9]+) cert=(.+)")))
        throw std::runtime_error("unexpected first line from the peer: " + ready);
    Port_ = std::stoi(match[1].str());
    CertFile_ = match[2].str();
    setenv("ZANDORO_TWITTER_API", BaseAddress().c_str(), 1);
    setenv("ZANDORO_CA_FILE", CertFile_.c_str(), 1);
}

TwitterPeer::~TwitterPeer() {
    if (Pid_ > 0) {
        kill(Pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the child and makes sure it has ended before its directory is removed.
        waitpid(Pid_, &status, 0);
    }
    if (Output_ >= 0) close(Output_);
    unsetenv("ZANDORO_TWITTER_API");
    unsetenv("ZANDORO_CA_FILE");
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(Directory_, ignored);
}

nlohmann::json TwitterPeer::Control(const std::string& command, const nlohmann::json& body) {
    auto request =
        HttpRequest::PostRaw(BaseAddress() + "/_peer/" + command, body.dump(), {}, "application/json");
    if (!FinishRequest(request)) throw std::runtime_error("the peer did not answer " + command);
    if (!request.Error().empty())
        throw std::runtime_error("peer control " + command + " failed: " + request.Error() + " " +
                                 request.Text());
    return nlohmann::json::parse(request.Text());
}

std::vector<nlohmann::json> TwitterPeer::Requests() {
    std::vector<nlohmann::json> list;
    for (auto& r : Control("requests")) list.push_back(r);
    return list;
}

bool FinishRequest(HttpRequest& request, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto& client = HttpClient::Instance();
    // Completion is tested before the deadline, so a request finished by the last Poll still
    // counts.
    while (!request.IsDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.WaitForActivity(std::chrono::milliseconds(20));
        client.Poll();
    }
    return true;
}
