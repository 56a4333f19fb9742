/*
 * A finished run is written to the outbox by Enqueue, then Update moves one run at a time through
 * reading, signing, posting and taking the answer. Signing_ and Submit_ mark the stage it is in,
 * and NextTry_ holds back the next start after a failure. The queue in memory mirrors the files on
 * disk, which remain until an answer settles them. Board and ticket requests are polled by the
 * same Update but do not hold up sending.
 */
#include "worldtable/WorldTableClient.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/runtime/Settings.h"
#include "worldtable/Base64Text.h"
#include "worldtable/DeviceKey.h"

using namespace ZEngine;
using nlohmann::json;

namespace {

constexpr int TopRows = 10;
constexpr int AroundRows = 3;

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "Runner 4821": a name to offer that the server takes.
std::string MadeUpName() {
    unsigned char random[2] = {};
    if (getentropy(random, sizeof random) != 0) return "Runner 1000";
    // Two random bytes give 0 to 65535, brought into 1000 to 9999: bytes 0x12 and 0x34 make 4660,
    // so the name is Runner 5660. Its 11 characters pass NameRefusal.
    return "Runner " + std::to_string(1000 + (random[0] << 8 | random[1]) % 9000);
}

// The server's reason in an answer body, else the transport's text.
std::string ReasonOf(const HttpRequest& request) {
    const json body = json::parse(request.Text(), nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return body["error"].get<std::string>();
    return request.Error().empty() ? "HTTP " + std::to_string(request.StatusCode()) : request.Error();
}

// An answer that will not change if the same run is sent again.
bool RefusedForGood(long status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

std::vector<WorldTableClient::Row> RowsOf(const json& rows) {
    std::vector<WorldTableClient::Row> out;
    if (!rows.is_array()) return out;
    for (const json& row : rows) {
        if (!row.is_object()) continue;
        // A missing field falls back to 0 or an empty name, so an incomplete row is still listed.
        out.push_back({row.value("rank", 0), row.value("name", std::string()), row.value("score", 0),
                       row.value("level", 0)});
    }
    return out;
}

// ZANDORO_LEADERBOARD: the world table server's base address, without a trailing slash; empty
// (the default) means no world table: nothing is ever sent and none is offered.
std::string LeaderboardAddress() {
    // Trailing slashes go because each request path is appended with its own leading slash.
    std::string base = Settings::EnvironmentOr("ZANDORO_LEADERBOARD", BuildSettings::Leaderboard);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

WorldTableClient& WorldTableClient::Instance() {
    static WorldTableClient* instance = new WorldTableClient();  // outlives every scene
    return *instance;
}

// Without a server the stored choice can never matter, and the game's start does not read it.
WorldTableClient::WorldTableClient()
    : Base_(LeaderboardAddress()),
      Choice_(Base_.empty() ? WorldTableChoice{} : WorldTableChoice::Load()),
      OfferedName_(MadeUpName()) {}

std::string WorldTableClient::NameRefusal(const std::string& name) {
    // The length test comes first because front and back below need a name that is not empty.
    if (name.size() < 3 || name.size() > 16) return "A name has 3 to 16 letters, digits and spaces.";
    if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string::npos)
        return "Spaces go only between words, one at a time.";
    if (!std::all_of(name.begin(), name.end(), [](char c) { return Letter(c) || c == ' '; }))
        return "A name has only the letters A to Z, digits and spaces.";
    return {};
}

void WorldTableClient::Save() {
    // The result is ignored: after a failed write the choice still holds for this session.
    WorldTableChoice::Save(Choice_);
    ++Changes_;
}

std::string WorldTableClient::Answer(bool join, const std::string& name) {
    const std::string chosen = name.empty() ? Name() : name;
    if (join) {
        // A refused name returns before anything changes, so the question stays open and the held
        // run is kept for another try.
        if (std::string why = NameRefusal(chosen); !why.empty()) return why;
        Choice_.Name = chosen;
    }
    Choice_.Asked = true;
    Choice_.On = join;
    Save();
    // The choice must be set before this, as Enqueue takes the run's name from it. The held run
    // goes without a ticket.
    if (join && Held_) Enqueue(std::move(*Held_));
    Held_.reset();
    return {};
}

void WorldTableClient::SetOn(bool on) {
    // The offered name is made anew at each start, so it is stored here to keep the player under
    // one name from now on.
    if (Choice_.Name.empty()) Choice_.Name = OfferedName_;
    Choice_.Asked = true;
    Choice_.On = on;
    Save();
    NextTry_ = 0.0;  // a player who turns it on wants it tried now
}

void WorldTableClient::RunStarted() {
    // Cleared before the test of On, so an earlier run's ticket cannot reach this run even if the
    // table is turned on midway.
    TicketRequest_.reset();
    Ticket_.clear();
    if (!On()) return;
    TicketRequest_ = HttpRequest::PostRaw(Base_ + "/api/tickets", "{}", {}, "application/json");
    TicketAsked_ = std::chrono::steady_clock::now();
}

void WorldTableClient::TakeTicket() {
    if (!TicketRequest_->IsDone()) return;
    // The wait is measured when the answer is noticed, not when it arrived, so an answer picked up
    // late counts as late too.
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - TicketAsked_;
    const HttpRequest request = std::move(*TicketRequest_);
    TicketRequest_.reset();
    if (!request.Error().empty() || waited.count() > TicketLateSeconds) return;
    const json body = json::parse(request.Text(), nullptr, false);
    if (body.is_object() && body.contains("ticket") && body["ticket"].is_string())
        Ticket_ = body["ticket"].get<std::string>();
}

void WorldTableClient::RunFinished(std::vector<std::uint8_t> replay) {
    // Whatever comes of it, the ticket is this run's alone: a second run with it would be refused.
    if (TicketRequest_) TakeTicket();
    TicketRequest_.reset();
    std::string ticket = std::move(Ticket_);
    Ticket_.clear();
    if (On()) {
        Enqueue(std::move(replay), std::move(ticket));
    } else if (Available() && !Choice_.Asked) {
        Held_ = std::move(replay);  // the question may come; a later run replaces it
    }
}

void WorldTableClient::Enqueue(std::vector<std::uint8_t> replay, std::string ticket) {
    // The name is fixed here and stored with the run, so a later change of name does not touch
    // runs already waiting.
    RunOutbox::Entry entry{RunOutbox::NewId(), Name(), std::move(replay), std::move(ticket)};
    try {
        RunOutbox::Put(entry);
    } catch (const std::exception& error) {
        Log::Warning(std::string("the run could not be kept for the world table: ") + error.what());
        // With no last id, an answer for an older run cannot overwrite the refusal shown for this
        // one.
        LastId_.clear();
        SetLastRun(Standing::Refused, 0, "it could not be kept on this device");
        return;
    }
    if (!QueueRead_) {
        // The new file is already on disk, so this listing includes it; adding the id as well
        // would queue the run twice.
        Queue_ = RunOutbox::Ids();
        QueueRead_ = true;
    } else {
        Queue_.push_back(entry.Id);
    }
    // LastId_ decides which answers may change the standing shown, as older runs may still be sent
    // before this one.
    LastId_ = entry.Id;
    SetLastRun(Standing::Sending);
    NextTry_ = 0.0;
}

void WorldTableClient::SetLastRun(Standing state, int rank, std::string reason, bool clocked) {
    LastRun_ = {state, rank, std::move(reason), clocked};
    ++Changes_;
}

void WorldTableClient::Update(double now) {
    // Boards and tickets are collected before the test of On, so requests already made still
    // finish after the table is turned off.
    if (TopAll_ || TopDay_ || Around_) TakeBoards();
    if (TicketRequest_) TakeTicket();
    if (!On()) return;  // nothing is sent while the table is off
    if (Submit_) {
        if (!Submit_->IsDone()) return;
        // No return follows: a settled run sets NextTry_ to now, so the next waiting run can start
        // in this same frame.
        TakeSubmitAnswer(now);
    }
    if (Signing_) return PostSigned(now);
    if (now >= NextTry_) SendNext(now);
}

void WorldTableClient::SendNext(double now) {
    if (!QueueRead_) {
        Queue_ = RunOutbox::Ids();
        QueueRead_ = true;
    }
    while (!Queue_.empty()) {
        std::optional<RunOutbox::Entry> entry = RunOutbox::Read(Queue_.front());
        if (!entry) {
            // An entry that is gone or was set aside leaves the queue, and the loop goes on to the
            // next oldest.
            Queue_.erase(Queue_.begin());
            continue;
        }
        // The message is built before the entry is moved into Signing_, as the move would empty
        // its fields.
        Signer_.Start(DeviceKey::SubmissionMessage(entry->Id, entry->Name, entry->Replay));
        Signing_ = std::move(*entry);
        // On the desktop the signature is ready at once and the post goes out in this frame; in a
        // browser Update polls for it.
        return PostSigned(now);
    }
}

void WorldTableClient::PostSigned(double now) {
    std::optional<RunSigner::Signed> signature = Signer_.Poll();
    if (!signature) return;
    RunOutbox::Entry entry = std::move(*Signing_);
    // Cleared before the error test, so after a signing failure SendNext reads the run from the
    // outbox again.
    Signing_.reset();
    if (!signature->Error.empty()) {
        // Without a key nothing can be signed: the runs wait until one can be made.
        Log::Warning("the world table cannot sign runs: " + signature->Error);
        Wait(now, LongestRetrySeconds);
        return;
    }
    json body = {{"id", entry.Id},
                 {"name", entry.Name},
                 {"replay", Base64Text::Encode(entry.Replay)},
                 {"key", Base64Text::Encode(signature->PublicKey)},
                 {"signature", Base64Text::Encode(signature->Signature)}};
    if (!entry.Ticket.empty()) body["ticket"] = entry.Ticket;
    Submit_ = HttpRequest::PostRaw(Base_ + "/api/runs", body.dump(), {}, "application/json");
    SendingId_ = entry.Id;
}

void WorldTableClient::TakeSubmitAnswer(double now) {
    const HttpRequest request = std::move(*Submit_);
    Submit_.reset();
    const long status = request.StatusCode();
    const bool last = SendingId_ == LastId_;
    const auto leave = [&] {
        RunOutbox::Remove(SendingId_);
        std::erase(Queue_, SendingId_);
        // Any settled answer shows that the server can be reached, so the growing wait starts over
        // and the next run may go at once.
        Retry_ = 0.0;
        NextTry_ = now;
    };
    if (status == 200 || status == 201) {
        leave();
        const json body = json::parse(request.Text(), nullptr, false);
        const int rank = body.is_object() ? body.value("rank", 0) : 0;
        const bool clocked = body.is_object() && body.value("clocked", false);
        if (last) SetLastRun(Standing::Ranked, rank, {}, clocked);
        return;
    }
    if (RefusedForGood(status)) {
        LastRefusal_ = ReasonOf(request);
        Log::Warning("the world table refused run " + SendingId_ + ": " + LastRefusal_);
        leave();
        if (last) SetLastRun(Standing::Refused, 0, LastRefusal_);
        // Another device owns the name: every later run under it would be refused too. Sending
        // stops and the next top-ten run asks again, for another name.
        if (status == 409) {
            // This clears the name, Asked and On together; Name() then gives the made-up offer
            // again.
            Choice_ = {};
            Save();
        }
        return;
    }
    if (status == 429) {
        // A busy server gets a fixed wait that leaves Retry_ alone, so it does not lengthen the
        // waits after real failures.
        Wait(now, BusyRetrySeconds);
        return;
    }
    // Doubling from 0 is lifted to 5 s, then gives 10, 20, 40, 80 and 160; the next step, 320, is
    // cut to 300.
    Retry_ = std::clamp(Retry_ * 2.0, FirstRetrySeconds, LongestRetrySeconds);
    Wait(now, Retry_);
    Log::Warning("the world table did not take run " + SendingId_ + " (" + ReasonOf(request) +
                 "); it waits " + std::to_string(static_cast<int>(Retry_)) + " s");
    // Set once per outage, so repeated retries do not raise Changes_ and redraw the screens for
    // nothing.
    if (last && LastRun_.State != Standing::Offline) SetLastRun(Standing::Offline);
}

void WorldTableClient::RequestBoards(unsigned day) {
    // The three requests are set and cleared together, which is why TakeBoards may use all of them
    // when any one is set.
    if (!On() || TopAll_ || TopDay_ || Around_) return;
    const std::string& base = Base_;
    TopAll_ = HttpRequest::Get(base + "/api/top?board=all&limit=" + std::to_string(TopRows));
    TopDay_ = HttpRequest::Get(base + "/api/top?board=" + std::to_string(day) +
                               "&limit=" + std::to_string(TopRows));
    Around_ = HttpRequest::Get(base + "/api/rank?" + HttpRequest::EncodeForm({{"name", Name()}}) +
                               "&board=all&around=" + std::to_string(AroundRows));
    Boards_.Status = Boards::State::Loading;
    ++Changes_;
}

void WorldTableClient::TakeBoards() {
    if (!TopAll_->IsDone() || !TopDay_->IsDone() || !Around_->IsDone()) return;
    const auto rows = [](const HttpRequest& request, const char* field) {
        const json body = json::parse(request.Text(), nullptr, false);
        return body.is_object() && body.contains(field) ? RowsOf(body[field]) : std::vector<Row>{};
    };
    // A name without a run on the board is answered 404: no rows around it, not a failure.
    const bool reached = TopAll_->Error().empty() && TopDay_->Error().empty() &&
                         (Around_->Error().empty() || Around_->StatusCode() == 404);
    // When the server was not reached only the status changes, and the rows of the last good fetch
    // stay in place.
    Boards_.Status = reached ? Boards::State::Ready : Boards::State::Offline;
    if (reached) {
        Boards_.AllTime = rows(*TopAll_, "rows");
        Boards_.Today = rows(*TopDay_, "rows");
        Boards_.Around = Around_->StatusCode() == 404 ? std::vector<Row>{} : rows(*Around_, "rows");
    }
    // Clearing all three lets RequestBoards fetch again.
    TopAll_.reset();
    TopDay_.reset();
    Around_.reset();
    ++Changes_;
}
