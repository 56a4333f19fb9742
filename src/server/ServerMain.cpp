// zandoro-server: the world table. zandoro-server --listen 127.0.0.1:8420 --db zandoro.sqlite
// Prints "zandoro-server: listening on HOST:PORT" once it serves; SIGINT or SIGTERM stop it.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "server/RunStoreFactory.h"
#include "server/WorldTableServer.h"

namespace {

struct Address {
    std::string host;
    int port = 0;
};

// Splits at the last colon, so the host may hold colons itself: "a:b:80" gives host "a:b" and port
// 80. Text without a colon, with nothing before it or with a bad port gives an empty result.
std::optional<Address> ParseListen(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const std::string port = text.substr(colon + 1);
    // Five digits at most keep std::stoi in range: the largest it can meet is 99999, which the
    // check against 65535 then refuses. Allowing digits only also rules out signs and spaces.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(port);
    if (n > 65535) return std::nullopt;
    return Address{text.substr(0, colon), n};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"zandoro-server: the world table, which replays every run before it ranks it"};
    std::string listen = "127.0.0.1:8420";
    std::string db = "zandoro.sqlite";
    WorldTableServer::Options options;
    app.add_option("--listen", listen, "HOST:PORT to listen on (port 0: any free port)")
        ->capture_default_str();
    app.add_option("--db", db, "an SQLite file, or postgresql://... for PostgreSQL")->capture_default_str();
    app.add_option("--origin", options.origins, "an origin the page is served from, for CORS (repeatable)");
    app.add_option("--max-body", options.maxBodyBytes, "the largest request body in bytes")
        ->capture_default_str();
    app.add_option("--verify-seconds", options.verify.wallSeconds, "time box for replaying one run")
        ->capture_default_str();
    app.add_option("--threads", options.threads, "request threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.add_option("--address-burst", options.perAddress.burst, "submissions one address may send at once")
        ->capture_default_str();
    app.add_option("--address-per-minute", options.perAddress.perMinute, "and then a minute")
        ->capture_default_str();
    app.add_option("--device-burst", options.perDevice.burst, "submissions one device key may send at once")
        ->capture_default_str();
    app.add_option("--device-per-minute", options.perDevice.perMinute, "and then a minute")
        ->capture_default_str();
    std::string secretFile;
    app.add_option(
           "--ticket-secret-file", secretFile,
           "a file of at least 16 bytes that seals run tickets (servers sharing it accept one another's)")
        ->check(CLI::ExistingFile);
    app.add_flag_function("--version", [](std::int64_t) {
        std::puts("zandoro-server 1.0.0");
        std::exit(0);
    });
    // Returns from main here on --help or a bad option, before any file is opened or thread
    // started.
    CLI11_PARSE(app, argc, argv);

    const auto address = ParseListen(listen);
    if (!address) {
        std::fprintf(stderr, "zandoro-server: --listen takes HOST:PORT, not \"%s\"\n", listen.c_str());
        return 2;
    }
    // Signals go to the waiting thread only, so the request threads never see them.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    // Threads inherit the mask of the thread that starts them, so this must come before the server
    // or the waiter starts any. sigwait also needs the signals blocked, or they would end the
    // process.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        if (!secretFile.empty()) {
            std::ifstream in(secretFile, std::ios::binary);
            // Read as raw bytes: a newline at the end of the file is part of the secret, so
            // servers that share it need files alike to the byte. Only the first 4096 bytes count.
            options.ticketSecret.assign(std::istreambuf_iterator<char>(in), {});
            if (options.ticketSecret.size() > 4096) options.ticketSecret.resize(4096);
        }
        // Declared before the server, which takes a reference to it, so it is destroyed after the
        // server.
        const std::unique_ptr<RunStore> store = OpenRunStore(db);
        WorldTableServer server(*store, options);
        // The returned port is the one to print, since port 0 asks for any free one.
        const int port = server.Bind(address->host, address->port);
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopping, &signal);
            server.Stop();
        });
        std::printf("zandoro-server: listening on %s:%d\n", address->host.c_str(), port);
        // Output to a pipe or file is buffered, so without the flush a program waiting for this
        // line might not see it.
        std::fflush(stdout);
        const bool served = server.Serve();
        if (waiter.joinable()) {
            // If Serve ended without a signal, the waiter still sits in sigwait; this SIGTERM
            // wakes it so that join can return.
            pthread_kill(waiter.native_handle(), SIGTERM);
            waiter.join();
        }
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zandoro-server: %s\n", e.what());
        return 1;
    }
}
