// RunOutbox: the finished runs waiting for the world table, one file each in the data directory
// (Outbox-ID.json, {"id","name","replay"[,"ticket"]}, written atomically, mode 0600; in the page the data
// folder keeps them in IndexedDB, which gives back the folder's own files on the next visit, not those of
// folders below it). A run leaves only through Remove, which the sender calls once the server has stored it
// or refused it for good, so a run survives restarts, crashes and a server that is away. Ids begin with the
// time they were made, so the oldest run is sent first; the server treats an id it has stored before as
// stored, so a run sent twice counts once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RunOutbox {
  public:
    struct Entry {
        std::string Id;                    // the submission's id, 8 to 64 of [0-9a-z-]
        std::string Name;                  // the name it goes under
        std::vector<std::uint8_t> Replay;  // the replay file's bytes
        std::string Ticket{};              // the server's run ticket taken when the run started; empty: none
    };

    // The file of id's entry.
    static std::string PathOf(const std::string& id);
    // A new submission id: the time in milliseconds and 64 random bits, in hex.
    static std::string NewId();
    // Stores entry; throws std::runtime_error when it cannot be written (nothing half-written stays).
    static void Put(const Entry& entry);
    // The ids waiting, oldest first; none when the data directory is missing.
    static std::vector<std::string> Ids();
    // The entry of id; empty when it is gone. A file that cannot be read as an entry is moved
    // aside (Outbox-ID.json.damaged, logged), so it is neither sent nor lost.
    static std::optional<Entry> Read(const std::string& id);
    // Takes id out of the outbox; a missing file is not an error.
    static void Remove(const std::string& id);
};
