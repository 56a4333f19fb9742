/*
 * Each waiting run is one JSON file, and the file names are the only index: Ids rebuilds the list
 * of waiting runs from the folder, and Read checks that the id inside the file matches the one
 * asked for. Put, Read and Remove test an id with GoodId before they build a path from it. Moves
 * and removals are also reported to StoredFiles, after the disk operation has worked, so that both
 * stay in step.
 */
#include "worldtable/RunOutbox.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/StoredFiles.h"
#include "engine/runtime/Application.h"
#include "objectfiles/AtomicFileWriter.h"
#include "worldtable/Base64Text.h"

using namespace ZEngine;
using nlohmann::json;

namespace {

constexpr const char* Prefix = "Outbox-";
constexpr const char* Suffix = ".json";
// A replay is capped at the server's 1 MiB body; base64 and the other fields stay well under this.
constexpr std::size_t MaxEntryBytes = 2u << 20;

// The alphabet has no slash, dot or capital, so an id cannot name a file in another folder or blur
// into the suffix.
bool GoodId(const std::string& id) {
    return id.size() >= 8 && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-';
           });
}

}  // namespace

std::string RunOutbox::PathOf(const std::string& id) {
    return Application::DataDirectoryPath() + "/" + Prefix + id + Suffix;
}

std::string RunOutbox::NewId() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    unsigned char random[8];
    if (getentropy(random, sizeof random) != 0)
        throw std::runtime_error("no random numbers for a submission id");
    char text[64];
    // Zero-padding to 13 hex digits makes text order equal time order, which the sort in Ids
    // relies on: 255 ms gives 00000000000ff. With the dash and 16 random digits an id has 30
    // characters, within GoodId's 8 to 64.
    int n = std::snprintf(text, sizeof text, "%013llx-", static_cast<unsigned long long>(ms));
    for (const unsigned char byte : random)
        n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%02x", byte);
    return text;
}

void RunOutbox::Put(const Entry& entry) {
    if (!GoodId(entry.Id)) throw std::runtime_error("a run's submission id is malformed: " + entry.Id);
    json body{{"id", entry.Id}, {"name", entry.Name}, {"replay", Base64Text::Encode(entry.Replay)}};
    // Without a ticket the field is left out, and Read turns a missing field back into an empty
    // string.
    if (!entry.Ticket.empty()) body["ticket"] = entry.Ticket;
    const std::string text = body.dump();
    Application::PersistentDataPath();
    Orvane::AtomicFileWriter file(PathOf(entry.Id));
    file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    file.Commit();
}

std::vector<std::string> RunOutbox::Ids() {
    std::vector<std::string> ids;
    std::error_code error;
    // With the error_code forms a missing folder ends the loop at once instead of throwing; an
    // error midway keeps the ids found so far.
    for (std::filesystem::directory_iterator it(Application::DataDirectoryPath(), error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The suffix test also passes over files that Read has set aside, since those end in
        // .damaged.
        if (!name.starts_with(Prefix) || !name.ends_with(Suffix)) continue;
        // The prefix takes 7 characters and the suffix 5, so a 20-character name leaves an id of
        // 8. A bare Outbox-.json leaves an empty id, which GoodId refuses.
        const std::string id = name.substr(
            std::char_traits<char>::length(Prefix),
            name.size() - std::char_traits<char>::length(Prefix) - std::char_traits<char>::length(Suffix));
        if (GoodId(id)) ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<RunOutbox::Entry> RunOutbox::Read(const std::string& id) {
    if (!GoodId(id)) return std::nullopt;
    const std::string path = PathOf(id);
    std::string why;
    try {
        const std::optional<std::string> text = RegularFile::Read(path, MaxEntryBytes);
        if (!text) return std::nullopt;
        // With exceptions off, broken JSON gives a discarded value that is not an object, so it
        // falls through to being set aside.
        const json body = json::parse(*text, nullptr, false);
        if (body.is_object() && body.value("id", "") == id && body.contains("name") &&
            body["name"].is_string() && body.contains("replay") && body["replay"].is_string()) {
            // A ticket that is not a string is dropped: the run still goes, unclocked.
            const auto ticket = body.find("ticket");
            std::string kept = ticket != body.end() && ticket->is_string() ? ticket->get<std::string>() : "";
            if (auto replay = Base64Text::Decode(body["replay"].get<std::string>()))
                return Entry{id, body["name"].get<std::string>(), std::move(*replay), std::move(kept)};
        }
        why = "it is not an outbox entry";
    } catch (const RegularFile::Error& error) {
        why = error.what();
    }
    const std::string aside = path + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        StoredFiles::Removed(path);
        StoredFiles::Written(aside);
    }
    Log::Warning("the waiting run " + path + " cannot be read (" + why + "); it is kept as " + aside);
    return std::nullopt;
}

void RunOutbox::Remove(const std::string& id) {
    if (!GoodId(id)) return;
    std::error_code error;
    // Removing a file that is already gone sets no error, so the stored copy is still cleared
    // below.
    std::filesystem::remove(PathOf(id), error);
    if (error) {
        Log::Warning("the sent run " + PathOf(id) + " could not be removed: " + error.message());
        return;
    }
    // In a browser the stored copy goes too, or the run would come back and be sent again.
    StoredFiles::Removed(PathOf(id));
}
