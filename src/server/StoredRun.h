// StoredRun: one verified run as the world table keeps it. Plain data; the stores read and
// write it, the server fills it from a submission whose replay reproduced its score.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StoredRun {
    std::string SubmissionId;  // the client's id for the submission: a second post of it stores nothing
    std::string Name;          // as the player wrote it
    std::string NameKey;       // PlayerName::Key of Name: who owns the name
    std::string DeviceKey;     // the device's Ed25519 public key, base64
    std::int32_t Score = 0;
    std::int32_t Level = 0;
    std::int32_t Walls = 0;
    double Seconds = 0.0;
    std::uint32_t Day = 0;  // a daily run's UTC day as YYYYMMDD; 0 for any other run
    std::uint64_t RulesVersion = 0;
    std::int64_t ReceivedMs =
        0;                 // when the server stored it, ms since the epoch (breaks ties: earlier first)
    bool Clocked = false;  // its game time was checked against a run ticket
    std::vector<std::uint8_t> Replay;
    std::string Ticket{};  // the run ticket it spent, when its seal held (empty: none); one run a ticket
};
