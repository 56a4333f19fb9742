// WorldTableServer: the world table over HTTP with JSON bodies (cpp-httplib).
//   POST /api/tickets            a run ticket, taken when a run starts
//   POST /api/runs               {"id","name","replay","key","signature"[,"ticket"]}: store a verified run
//   GET  /api/top?board=&limit=  the best rows of all time (board "all") or of a day (YYYYMMDD)
//   GET  /api/rank?name=&board=&around=  a name's row and the rows around it
//   GET  /api/health             the rules version and schema version
// A run is stored only when its replay reproduces the score it claims, signed by the device
// key that owns its name; a second post of a stored id answers as the first did and stores
// nothing. Bodies over the cap, floods from one address or one device key, bad JSON and bad
// fields are refused with a status and {"error": reason}. CORS answers only the origins given.
// A run's ticket weighs its game time against the real time since the ticket: longer than that
// (plus a little slack) is refused, a ticket another run spent is refused, and a ticket whose
// seal does not hold here (an older secret) only leaves the run unclocked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/FloodGate.h"
#include "server/RunStore.h"
#include "server/RunTicket.h"
#include "server/RunVerifier.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class WorldTableServer {
  public:
    struct Options {
        std::size_t maxBodyBytes = 1u << 20;
        FloodGate::Rate perAddress{.perMinute = 60.0, .burst = 20.0};
        FloodGate::Rate perDevice{.perMinute = 20.0, .burst = 10.0};
        RunVerifier::Limits verify;
        std::vector<std::string> origins;  // CORS: the page's origins ("https://example.org")
        int threads = 8;
        std::vector<std::uint8_t> ticketSecret;  // empty: a random one, so tickets last until a restart
        std::function<std::int64_t()> wallMs;    // the clock tickets are weighed on; empty: the system's
    };

    WorldTableServer(RunStore& store, Options options);
    ~WorldTableServer();

    // Binds host:port (port 0: any free one) and returns the port; throws std::runtime_error.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when it could not serve.
    bool Serve();
    void Stop();

  private:
    void Routes();
    void Submit(const httplib::Request& request, httplib::Response& response);
    void Ticket(const httplib::Request& request, httplib::Response& response);
    // Weighs a run of gameSeconds against its ticket: why it is refused (a stretched clock),
    // else empty with run.Clocked and run.Ticket set. A ticket whose seal does not hold here
    // (another secret, damaged, from the future) leaves the run unclocked: it is not refused.
    std::string WeighTicket(const std::string& ticket, double gameSeconds, StoredRun& run) const;
    std::int64_t WallMs() const;
    void Top(const httplib::Request& request, httplib::Response& response);
    void Rank(const httplib::Request& request, httplib::Response& response);
    void Health(const httplib::Request& request, httplib::Response& response);
    void AllowOrigin(const httplib::Request& request, httplib::Response& response) const;

    RunStore& Store_;
    Options Options_;
    FloodGate Addresses_;
    FloodGate Devices_;
    FloodGate Tickets_;  // per address
    RunVerifier Verifier_;
    RunTicket Ticket_;
    std::unique_ptr<httplib::Server> Http_;
};
