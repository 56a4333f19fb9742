/*
 * Keeps one PostgreSQL cluster for the life of the process and hands out numbered databases in it.
 * The constructor finds the programs, makes the folder, runs initdb and starts the server, in that
 * order, and ends at the first failure with the reason in Error_. Started_ turns true only after
 * the last step, and both NewDatabase and the destructor look at it before they talk to the
 * server.
 */
#include "TestPostgres.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int Port = 54321;  // names the socket file only: nothing listens on TCP

// The newest installed PostgreSQL's programs; empty when there is none.
std::string FindBin() {
    std::string best;
    std::error_code error;
    // With an error_code the iterator does not throw when the folder is missing: the loop runs
    // zero times and best stays empty.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best)
            best = bin.string();
    }
    return best;
}

std::string Tail(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

}  // namespace

TestPostgres& TestPostgres::Instance() {
    static TestPostgres server;
    return server;
}

// The redirection stands outside runuser, so the calling user's shell opens the log, even when the
// command itself runs as nobody.
bool TestPostgres::Command(const std::string& command, const std::string& log) {
    const int status = std::system((As_ + command + " >" + log + " 2>&1").c_str());
    if (status == 0) return true;
    // The number is std::system's raw wait status: on Linux an exit code of 1 shows as 256.
    Error_ = command + " failed (status " + std::to_string(status) + "): " + Tail(log);
    return false;
}

TestPostgres::TestPostgres() {
    Bin_ = FindBin();
    if (Bin_.empty()) {
        Error_ = "no PostgreSQL server under /usr/lib/postgresql (scripts/setup-deps installs postgresql)";
        return;
    }
    // /tmp, not TMPDIR: a socket's path must stay short.
    Dir_ = "/tmp/zandoro-pg-" + std::to_string(::getpid());
    // initdb refuses a data folder with files in it, which an earlier process with the same id may
    // have left.
    fs::remove_all(Dir_);
    fs::create_directories(Dir_);
    if (::geteuid() == 0) {
        // PostgreSQL refuses to run as root.
        if (std::system(("chown nobody:nogroup " + Dir_).c_str()) != 0) {
            Error_ = "cannot hand " + Dir_ + " to the user nobody";
            return;
        }
        As_ = "runuser -u nobody -- ";
    }
    if (!Command(Bin_ + "/initdb -D " + Dir_ + "/data -A trust -U zandoro -E UTF8 --locale=C --no-sync",
                 Dir_ + "/initdb.log"))
        return;
    const std::string options =
        "-c listen_addresses='' -k " + Dir_ + " -p " + std::to_string(Port) + " -c fsync=off";
    // -w waits until the server takes connections, so NewDatabase can connect as soon as Started_
    // is set.
    if (!Command(Bin_ + "/pg_ctl -D " + Dir_ + "/data -l " + Dir_ + "/server.log -w -t 60 -o \"" + options +
                     "\" start",
                 Dir_ + "/pg_ctl.log")) {
        Error_ += Tail(Dir_ + "/server.log");
        return;
    }
    Started_ = true;
}

TestPostgres::~TestPostgres() {
    // An immediate stop skips the closing checkpoint, which is no loss as the data is deleted
    // next.
    if (Started_) Command(Bin_ + "/pg_ctl -D " + Dir_ + "/data -m immediate -w stop", Dir_ + "/stop.log");
    if (!Dir_.empty()) {
        std::error_code ignored;
        fs::remove_all(Dir_, ignored);
    }
}

std::string TestPostgres::NewDatabase() {
    if (!Started_) return {};
    const std::string base = "postgresql://zandoro@/";
    const std::string socket = "?host=" + Dir_ + "&port=" + std::to_string(Port);
    const std::string name = "table" + std::to_string(++Databases_);
    PGconn* admin = PQconnectdb((base + "postgres" + socket).c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
        Error_ = std::string("cannot connect to the test server: ") + PQerrorMessage(admin);
        PQfinish(admin);
        return {};
    }
    PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
    if (!ok) Error_ = std::string("cannot make a database: ") + PQresultErrorMessage(made);
    PQclear(made);
    PQfinish(admin);
    return ok ? base + name + socket : std::string();
}
