/*
 * Answers the world table's HTTP requests: it hands out run tickets, takes in signed runs and
 * reads the boards back as JSON. The constructor registers the routes; Bind must come before
 * Serve, which then blocks while pool threads run the handlers. A submitted run passes its checks
 * in a fixed order, the cheap ones before the replay is run, then its ticket is weighed and the
 * store has the last word. The handlers share the store, the flood gates and the ticket maker, so
 * two requests can meet there at the same time.
 */
#include "server/WorldTableServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numeric>
#include <stdexcept>

#include "RulesVersion.h"
#include "server/Base64.h"
#include "server/DeviceSignature.h"
#include "server/PlayerName.h"

using nlohmann::json;

namespace {

// The refusal texts in Top and Rank spell out 100 and 25, so a new limit needs a new text there.
constexpr int MaxTopRows = 100;
constexpr int MaxAroundRows = 25;
// A run may end this long after its ticket's time plus its own length and still count as
// played on time (starting, the last frames, sending).
constexpr double ClockedSlackSeconds = 60.0;
constexpr double ClockedStretch = 1.25;
// A run may last this much longer than the time since its ticket: the ticket is issued a moment
// after the run's first frame, and the game keeps only a ticket that came within 2 s.
constexpr double EarlySlackSeconds = 3.0;

void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, int status, const std::string& reason) {
    Answer(response, status, {{"error", reason}});
}

// An id a client made: 8 to 64 of letters, digits, '-' and '_'.
bool GoodSubmissionId(const std::string& id) {
    if (id.size() < 8 || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// "all" (or absent) is the all-time board; YYYYMMDD a day's. Empty when it is neither.
std::optional<std::uint32_t> BoardOf(const httplib::Request& request) {
    // 0 is a value here, the all-time board, and not a failure: callers test whether the optional
    // holds something, not the number.
    if (!request.has_param("board")) return 0;
    const std::string text = request.get_param_value("board");
    if (text == "all") return 0;
    // Exactly eight digits: std::stoul then cannot throw, and 99999999 fits 32 bits.
    if (text.size() != 8 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto day = static_cast<std::uint32_t>(std::stoul(text));
    // 20000101 / 100 is 200001, and % 100 leaves month 1; 20000101 % 100 leaves date 1.
    const std::uint32_t month = day / 100 % 100, date = day % 100;
    if (day < 20000101 || month < 1 || month > 12 || date < 1 || date > 31) return std::nullopt;
    return day;
}

// A whole number parameter from 1 to most; its fallback when absent; empty when bad.
std::optional<int> CountOf(const httplib::Request& request, const char* name, int fallback, int least,
                           int most) {
    // The fallback is returned as given, without a range check. The lower bound is least, which
    // Rank sets to 0.
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    // Four digits at most keep std::stoi from overflowing; 0005 reads as 5, while 00005 is
    // refused.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int n = std::stoi(text);
    if (n < least || n > most) return std::nullopt;
    return n;
}

json RowJson(const TableRow& row) {
    return {{"rank", row.Rank},
            {"name", row.Name},
            {"score", row.Score},
            {"level", row.Level},
            {"seconds", row.Seconds}};
}

json RowsJson(const std::vector<TableRow>& rows) {
    // An explicit array, so that no rows give [] and not null.
    json out = json::array();
    for (const TableRow& row : rows) out.push_back(RowJson(row));
    return out;
}

// Sent as 16 hex digits in a string: a JSON reader that keeps numbers as doubles would round a
// 64-bit value above 2^53. With its NUL the text takes 17 of the 24 characters.
std::string HexRules() {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(ZandoroRulesVersion));
    return text;
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A string field of a submission; throws std::invalid_argument naming it when absent or not a string.
std::string Field(const json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string())
        throw std::invalid_argument(std::string("the field \"") + name + "\" is missing");
    return it->get<std::string>();
}

}  // namespace

// Options_ takes over options first, and the members after it read Options_ because the parameter
// has been moved from by then. This rests on Options_ being declared before them in the class.
// Addresses_ and Tickets_ have the same rate but count apart, so taking tickets does not use up
// submissions.
WorldTableServer::WorldTableServer(RunStore& store, Options options)
    : Store_(store),
      Options_(std::move(options)),
      Addresses_(Options_.perAddress),
      Devices_(Options_.perDevice),
      Tickets_(Options_.perAddress),
      Verifier_(Options_.verify),
      Ticket_(Options_.ticketSecret),
      Http_(std::make_unique<httplib::Server>()) {
    Http_->set_payload_max_length(Options_.maxBodyBytes);
    Http_->set_read_timeout(10, 0);
    Http_->set_write_timeout(10, 0);
    const int threads = std::max(1, Options_.threads);
    // Called later, when the server starts listening, so the count is captured by value; the
    // server takes ownership of the pool.
    Http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    Routes();
}

// Defined here because unique_ptr needs the whole httplib::Server to delete it, and the header
// only declares that class.
WorldTableServer::~WorldTableServer() = default;

int WorldTableServer::Bind(const std::string& host, int port) {
    const int bound =
        port == 0 ? Http_->bind_to_any_port(host) : (Http_->bind_to_port(host, port) ? port : -1);
    if (bound < 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    return bound;
}

// Needs a Bind that succeeded. It blocks the calling thread, so Stop has to come from another one.
bool WorldTableServer::Serve() { return Http_->listen_after_bind(); }

void WorldTableServer::Stop() { Http_->stop(); }

void WorldTableServer::Routes() {
    // Runs for refusals as well, so a page on a listed origin can read the reason of an error.
    Http_->set_post_routing_handler(
        [this](const httplib::Request& q, httplib::Response& r) { AllowOrigin(q, r); });
    Http_->set_exception_handler([](const httplib::Request&, httplib::Response& r, std::exception_ptr e) {
        // The client gets this fixed text whatever was thrown; the exception's own words go to
        // stderr.
        std::string why = "internal error";
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "zandoro-server: %s\n", error.what());
        } catch (...) {
        }
        Fail(r, 500, why);
    });
    // A browser's preflight: an empty 204, to which the post-routing handler adds the CORS headers
    // for a listed origin.
    Http_->Options(R"(/api/.*)", [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
    Http_->Post("/api/tickets", [this](const httplib::Request& q, httplib::Response& r) { Ticket(q, r); });
    Http_->Post("/api/runs", [this](const httplib::Request& q, httplib::Response& r) { Submit(q, r); });
    Http_->Get("/api/top", [this](const httplib::Request& q, httplib::Response& r) { Top(q, r); });
    Http_->Get("/api/rank", [this](const httplib::Request& q, httplib::Response& r) { Rank(q, r); });
    Http_->Get("/api/health", [this](const httplib::Request& q, httplib::Response& r) { Health(q, r); });
}

void WorldTableServer::AllowOrigin(const httplib::Request& request, httplib::Response& response) const {
    const std::string origin = request.get_header_value("Origin");
    // The origin must match an entry character for character. Without the headers the request is
    // still answered, but the browser keeps the answer from the page.
    if (origin.empty() ||
        std::find(Options_.origins.begin(), Options_.origins.end(), origin) == Options_.origins.end())
        return;
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Vary", "Origin");
    response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    response.set_header("Access-Control-Allow-Headers", "Content-Type");
    response.set_header("Access-Control-Max-Age", "600");
}

void WorldTableServer::Submit(const httplib::Request& request, httplib::Response& response) {
    const auto now = FloodGate::Clock::now();
    if (!Addresses_.Admit(request.remote_addr, now)) {
        // Rounded down plus one: a wait of 3.4 s is sent as 4, and a wait under a second as 1, not
        // 0.
        response.set_header(
            "Retry-After",
            std::to_string(static_cast<int>(Addresses_.WaitSeconds(request.remote_addr, now)) + 1));
        return Fail(response, 429, "too many submissions from this address; try again later");
    }
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return Fail(response, 400, "the body is not a JSON object");

    StoredRun run;
    std::optional<std::vector<std::uint8_t>> replay, key, signature;
    try {
        run.SubmissionId = Field(body, "id");
        run.Name = Field(body, "name");
        replay = Base64::Decode(Field(body, "replay"));
        run.DeviceKey = Field(body, "key");
        key = Base64::Decode(run.DeviceKey);
        signature = Base64::Decode(Field(body, "signature"));
    } catch (const std::invalid_argument& e) {
        return Fail(response, 400, e.what());
    }
    if (!GoodSubmissionId(run.SubmissionId))
        return Fail(response, 400, "the id is 8 to 64 letters, digits, '-' or '_'");
    if (const std::string why = PlayerName::Refusal(run.Name); !why.empty()) return Fail(response, 422, why);
    if (!replay || !key || !signature) return Fail(response, 400, "the replay, key and signature are base64");
    if (key->size() != DeviceSignature::PublicKeyBytes)
        return Fail(response, 400, "the key is a 32-byte Ed25519 public key");
    // The message is built from the id, the name and the decoded replay: change one of them after
    // signing and the check fails.
    if (!DeviceSignature::Verify(*key, DeviceSignature::Message(run.SubmissionId, run.Name, *replay),
                                 *signature))
        return Fail(response, 403, "the signature does not match the key");
    // Counted only once the signature holds, or a stranger could use up a device's allowance by
    // sending its public key.
    if (!Devices_.Admit(run.DeviceKey, now)) {
        response.set_header("Retry-After",
                            std::to_string(static_cast<int>(Devices_.WaitSeconds(run.DeviceKey, now)) + 1));
        return Fail(response, 429, "too many submissions from this device; try again later");
    }
    run.NameKey = PlayerName::Key(run.Name);
    // The rank is the one the name holds on the all-time board (0), which may come from another,
    // better run; it is left out when the store has no row.
    const auto ranked = [&](const char* status, int code) {
        json answer = {{"status", status}, {"id", run.SubmissionId}, {"clocked", run.Clocked}};
        if (const auto row = Store_.RowOf(0, run.NameKey)) answer["rank"] = row->Rank;
        Answer(response, code, answer);
    };
    // A repeated post ends here, before the replay is run again.
    if (Store_.Has(run.SubmissionId)) return ranked("already stored", 200);
    if (const auto owner = Store_.OwnerOf(run.NameKey); owner && *owner != run.DeviceKey)
        return Fail(response, 409, "the name \"" + run.Name + "\" is taken by another device");

    const RunVerifier::Verdict verdict = Verifier_.Verify(*replay);
    if (!verdict.reproduced) return Fail(response, 422, verdict.reason);
    const Replay& played = *verdict.replay;
    if (const auto ticket = body.find("ticket"); ticket != body.end()) {
        if (!ticket->is_string()) return Fail(response, 400, "the ticket is a string");
        // The frame times of the replay added up, so the length does not rest on a figure in the
        // body.
        const double gameSeconds = std::accumulate(played.Frames.begin(), played.Frames.end(), 0.0);
        if (const std::string why = WeighTicket(ticket->get<std::string>(), gameSeconds, run); !why.empty())
            return Fail(response, 422, why);
    }
    run.Score = played.Outcome.Score;
    run.Level = played.Outcome.Level;
    run.Walls = played.Outcome.Walls;
    run.Seconds = played.Outcome.Seconds;
    run.Day = played.Day;
    run.RulesVersion = played.RulesVersion;
    // The system clock even when Options_.wallMs is set: that one serves the tickets.
    run.ReceivedMs = NowMs();
    run.Replay = std::move(*replay);
    // The store decides again, because another thread may have stored the same id, taken the name
    // or spent the ticket since the checks above.
    switch (Store_.Add(run)) {
        case RunStore::Outcome::Stored:
            return ranked("stored", 201);
        case RunStore::Outcome::AlreadyStored:
            return ranked("already stored", 200);
        case RunStore::Outcome::NameTaken:
            return Fail(response, 409, "the name \"" + run.Name + "\" is taken by another device");
        case RunStore::Outcome::TicketUsed:
            return Fail(response, 422, "the run ticket was spent on another run");
    }
}

void WorldTableServer::Ticket(const httplib::Request& request, httplib::Response& response) {
    const auto now = FloodGate::Clock::now();
    if (!Tickets_.Admit(request.remote_addr, now)) {
        response.set_header(
            "Retry-After",
            std::to_string(static_cast<int>(Tickets_.WaitSeconds(request.remote_addr, now)) + 1));
        return Fail(response, 429, "too many tickets from this address; try again later");
    }
    // Nothing is written to the store here: the ticket itself carries its time, which WeighTicket
    // reads back on the same clock.
    Answer(response, 201, {{"ticket", Ticket_.Issue(WallMs())}});
}

std::int64_t WorldTableServer::WallMs() const { return Options_.wallMs ? Options_.wallMs() : NowMs(); }

std::string WorldTableServer::WeighTicket(const std::string& ticket, double gameSeconds,
                                          StoredRun& run) const {
    const std::int64_t now = WallMs();
    // A server restarted with a new secret cannot read the tickets of runs still queued on
    // the devices: those runs count, unclocked, rather than being lost.
    const auto issued = Ticket_.IssuedMs(ticket, now);
    // Clocked stays false and Ticket empty, so the run is not tied to this ticket.
    if (!issued) return {};
    const double elapsed = static_cast<double>(now - *issued) / 1000.0;
    // With 3 s of slack a 100 s run passes on a ticket 97 s old (100 > 100 is false) and is
    // refused at 96 s (100 > 99).
    if (gameSeconds > elapsed + EarlySlackSeconds)
        return "the run lasted " + std::to_string(static_cast<long>(gameSeconds)) + " s but its ticket is " +
               std::to_string(static_cast<long>(elapsed)) + " s old: a stretched clock";
    // The other bound only decides Clocked: a 400 s run counts as clocked up to 400 * 1.25 + 60 =
    // 560 s after its ticket, and later than that it goes on unclocked.
    run.Clocked = elapsed <= gameSeconds * ClockedStretch + ClockedSlackSeconds;
    // Kept for an unclocked run too, so that the store can refuse the same ticket for a second
    // run.
    run.Ticket = ticket;
    return {};
}

void WorldTableServer::Top(const httplib::Request& request, httplib::Response& response) {
    const auto board = BoardOf(request);
    if (!board) return Fail(response, 400, "board is \"all\" or a day as YYYYMMDD");
    const auto limit = CountOf(request, "limit", 10, 1, MaxTopRows);
    if (!limit) return Fail(response, 400, "limit is a whole number from 1 to 100");
    // The all-time board goes out as the number 0, not as "all".
    Answer(response, 200, {{"board", *board}, {"rows", RowsJson(Store_.Top(*board, *limit))}});
}

void WorldTableServer::Rank(const httplib::Request& request, httplib::Response& response) {
    const auto board = BoardOf(request);
    if (!board) return Fail(response, 400, "board is \"all\" or a day as YYYYMMDD");
    const auto around = CountOf(request, "around", 2, 0, MaxAroundRows);
    if (!around) return Fail(response, 400, "around is a whole number from 0 to 25");
    const std::string name = request.get_param_value("name");
    if (const std::string why = PlayerName::Refusal(name); !why.empty()) return Fail(response, 400, why);
    const std::string key = PlayerName::Key(name);
    const std::vector<TableRow> rows = Store_.Around(*board, key, *around);
    // Compared by key, because a row holds the name as its player wrote it and the request may
    // spell it otherwise.
    const auto own = std::find_if(rows.begin(), rows.end(),
                                  [&](const TableRow& r) { return PlayerName::Key(r.Name) == key; });
    if (own == rows.end()) return Fail(response, 404, "no run of \"" + name + "\" on this board");
    Answer(response, 200, {{"board", *board}, {"row", RowJson(*own)}, {"rows", RowsJson(rows)}});
}

void WorldTableServer::Health(const httplib::Request&, httplib::Response& response) {
    Answer(response, 200, {{"rules", HexRules()}, {"schema", Store_.SchemaVersion()}});
}
