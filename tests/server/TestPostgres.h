// TestPostgres: a real PostgreSQL server of Debian's packages for this test program, made in a
// temporary folder on first use (initdb and pg_ctl, as the unprivileged user nobody when the
// tests run as root), listening only on a Unix socket in that folder, and stopped and removed
// when the program ends. If it cannot start, Error() says why and the tests that need it fail.
#pragma once

#include <string>

class TestPostgres {
  public:
    static TestPostgres& Instance();
    ~TestPostgres();

    // Why the server is not running; empty while it is.
    const std::string& Error() const { return Error_; }
    // The address of a new, empty database on it ("" when the server is not running).
    std::string NewDatabase();

  private:
    TestPostgres();
    bool Command(const std::string& command, const std::string& log);

    std::string Dir_;  // the folder holding the cluster, its socket and logs
    std::string Bin_;  // PostgreSQL's programs
    std::string As_;   // "runuser -u nobody -- " when run as root
    std::string Error_;
    bool Started_ = false;
    int Databases_ = 0;
};
