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
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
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

bool TestPostgres::Command(const std::string& command, const std::string& log) {
    const int status = std::system((as_ + command + " >" + log + " 2>&1").c_str());
    if (status == 0) return true;
    error_ = command + " failed (status " + std::to_string(status) + "): " + Tail(log);
    return false;
}

TestPostgres::TestPostgres() {
    bin_ = FindBin();
    if (bin_.empty()) {
        error_ = "no PostgreSQL server under /usr/lib/postgresql (scripts/setup-deps installs postgresql)";
        return;
    }
    // /tmp, not TMPDIR: a socket's path must stay short.
    dir_ = "/tmp/zandoro-pg-" + std::to_string(::getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (::geteuid() == 0) {
        // PostgreSQL refuses to run as root.
        if (std::system(("chown nobody:nogroup " + dir_).c_str()) != 0) {
            error_ = "cannot hand " + dir_ + " to the user nobody";
            return;
        }
        as_ = "runuser -u nobody -- ";
    }
    if (!Command(bin_ + "/initdb -D " + dir_ + "/data -A trust -U zandoro -E UTF8 --locale=C --no-sync", dir_ + "/initdb.log"))
        return;
    const std::string options = "-c listen_addresses='' -k " + dir_ + " -p " + std::to_string(Port) + " -c fsync=off";
    if (!Command(bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 60 -o \"" + options + "\" start",
                 dir_ + "/pg_ctl.log")) {
        error_ += Tail(dir_ + "/server.log");
        return;
    }
    started_ = true;
}

TestPostgres::~TestPostgres() {
    if (started_) Command(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop", dir_ + "/stop.log");
    if (!dir_.empty()) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
}

std::string TestPostgres::NewDatabase() {
    if (!started_) return {};
    const std::string base = "postgresql://zandoro@/";
    const std::string socket = "?host=" + dir_ + "&port=" + std::to_string(Port);
    const std::string name = "table" + std::to_string(++databases_);
    PGconn* admin = PQconnectdb((base + "postgres" + socket).c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
        error_ = std::string("cannot connect to the test server: ") + PQerrorMessage(admin);
        PQfinish(admin);
        return {};
    }
    PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
    if (!ok) error_ = std::string("cannot make a database: ") + PQresultErrorMessage(made);
    PQclear(made);
    PQfinish(admin);
    return ok ? base + name + socket : std::string();
}
