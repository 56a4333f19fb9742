// WorldTableClient: the game's side of the world table. Nothing is sent until the player has
// turned the table on (WorldTableChoice) and the game names a server (ZANDORO_LEADERBOARD).
// While on, every finished run goes into the outbox (RunOutbox) at once and the client sends the
// oldest waiting run whenever none is under way: signed with the device key, through the engine's
// HTTP client (libcurl on the desktop, the page's fetch), polled once a frame, never blocking.
// A run leaves the outbox only when the server stored it (or had stored it before: ids are
// idempotent) or refused it for good (a bad name, a name of another device, a replay it does not
// reproduce), with the reason logged and shown. A name another device owns turns sending off
// and clears the answer, so the next top-ten run asks again for another name. A server that is away, busy or
// failing keeps the run waiting; the client tries again later, waiting longer each time up to five minutes.
// The first run that enters the top ten while the player was never asked is held until they
// answer, so a yes sends that run too.
// Run tickets: while on, the game asks the server for a ticket as a run starts (RunStarted);
// one that comes within TicketLateSeconds goes with that run, so the server can weigh its game
// time against the real time. The start never waits for it: a run whose ticket is late,
// refused or never came is sent without one, unclocked, as any run of an older game. One process-wide client
// serves the screens; tests make their own (a new client is a restarted game: it finds the outbox on disk).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "worldtable/RunOutbox.h"
#include "worldtable/RunSigner.h"
#include "worldtable/WorldTableChoice.h"

class WorldTableClient {
  public:
    // Where the latest finished run stands.
    enum class Standing { None, Sending, Offline, Ranked, Refused };
    struct RunStanding {
        Standing State = Standing::None;
        int Rank = 0;          // Ranked: the name's rank of all time (0 when the server gave none)
        std::string Reason;    // Refused: the server's reason
        bool Clocked = false;  // Ranked: the server weighed it against its ticket and found it on time
    };
    struct Row {
        int Rank = 0;
        std::string Name;
        int Score = 0;
        int Level = 0;
    };
    struct Boards {
        enum class State { None, Loading, Ready, Offline };
        State Status = State::None;
        std::vector<Row> AllTime;  // the best of all time
        std::vector<Row> Today;    // the best of today's daily run
        std::vector<Row> Around;   // the rows around the player's name (none without a run)
    };

    static constexpr double FirstRetrySeconds = 5.0;
    static constexpr double LongestRetrySeconds = 300.0;
    static constexpr double BusyRetrySeconds = 30.0;  // after "too many" from the server
    // A ticket that takes longer than this is not used: the server allows a run 3 s more game
    // time than its ticket's age, and a late ticket would make a real run look too fast.
    static constexpr double TicketLateSeconds = 2.0;

    // The process-wide client the screens and the runner share.
    static WorldTableClient& Instance();
    // Why name cannot go on the table (empty when it can): 3 to 16 ASCII letters and digits with
    // single spaces between words, as the server takes them.
    static std::string NameRefusal(const std::string& name);

    // Reads the server's address (ZANDORO_LEADERBOARD) and the stored choice; the outbox is read
    // when sending starts.
    WorldTableClient();

    // The game names a server.
    bool Available() const { return !Base_.empty(); }
    // Available, and the player turned it on.
    bool On() const { return Available() && Choice_.On; }
    // Whether the question is due after a run that entered (or not) the top ten.
    bool ShouldAsk(bool enteredTopTen) const { return Available() && enteredTopTen && !Choice_.Asked; }
    // The chosen name, or a made-up one to offer until the player chooses.
    const std::string& Name() const { return Choice_.Name.empty() ? OfferedName_ : Choice_.Name; }

    // The answer to the question: join under name (empty: the offered one) or not. Returns why
    // the name cannot be used (and changes nothing), else stores the choice and, on a yes, puts
    // the held run in the outbox.
    std::string Answer(bool join, const std::string& name);
    // The toggle: on or off from now on (asked or not); off keeps waiting runs for later.
    void SetOn(bool on);

    // A run has begun (its first frame is now): while on, asks for a run ticket for it, and
    // forgets one taken for an earlier run. Headless runs do not call it: they play faster than
    // the clock.
    void RunStarted();
    // A run has finished with these replay bytes: into the outbox when on (with the run's ticket,
    // if it came in time; the ticket is spent on this run only), held when the question may
    // follow, else dropped.
    void RunFinished(std::vector<std::uint8_t> replay);
    // Sends, collects answers and retries; call once a frame with the unscaled time in seconds.
    void Update(double now);

    // Asks the server for the boards (all time, the daily run of day YYYYMMDD, around the name);
    // does nothing while they are being fetched or while the table is off.
    void RequestBoards(unsigned day);

    const RunStanding& LastRun() const { return LastRun_; }
    const Boards& CurrentBoards() const { return Boards_; }
    // Grows whenever LastRun, the boards or the choice change, so screens redraw only then.
    unsigned Changes() const { return Changes_; }
    // Runs waiting in the outbox as this client last counted them.
    std::size_t Waiting() const { return Queue_.size(); }
    // The reason of the last refusal of any run, for the log and the tests.
    const std::string& LastRefusal() const { return LastRefusal_; }
    // Whether a ticket for the run under way has come.
    bool HasTicket() const { return !Ticket_.empty(); }

  private:
    void Save();
    void Enqueue(std::vector<std::uint8_t> replay, std::string ticket = {});
    void TakeTicket();
    void SendNext(double now);
    // Posts the run being signed once its signature is in.
    void PostSigned(double now);
    void TakeSubmitAnswer(double now);
    void TakeBoards();
    void SetLastRun(Standing state, int rank = 0, std::string reason = {}, bool clocked = false);
    void Wait(double now, double seconds) { NextTry_ = now + seconds; }

    std::string Base_;  // the server's base address, read once: no string is built per frame
    WorldTableChoice Choice_;
    std::string OfferedName_;
    RunSigner Signer_;
    std::optional<RunOutbox::Entry> Signing_;        // the run whose signature is under way
    std::optional<std::vector<std::uint8_t>> Held_;  // a run held for the question's answer
    std::vector<std::string> Queue_;                 // waiting ids, oldest first
    bool QueueRead_ = false;
    std::string LastId_;     // the id of the latest finished run
    std::string SendingId_;  // the id under way
    std::optional<ZEngine::HttpRequest> Submit_;
    double NextTry_ = 0.0;
    double Retry_ = 0.0;  // the wait after the last failure
    RunStanding LastRun_;
    std::string LastRefusal_;
    Boards Boards_;
    std::optional<ZEngine::HttpRequest> TopAll_, TopDay_, Around_;
    std::optional<ZEngine::HttpRequest> TicketRequest_;  // the ticket asked for the run under way
    std::chrono::steady_clock::time_point TicketAsked_;  // real time: frame times are capped
    std::string Ticket_;                                 // the run under way's ticket, once it came
    unsigned Changes_ = 0;
};
