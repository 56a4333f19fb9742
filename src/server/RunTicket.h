// RunTicket: a note the server hands a game when a run starts, "ISSUED_MS.MAC", the time it was
// issued sealed with HMAC-SHA256 under the server's secret. Sent back with the run, it lets the
// server weigh the run's game time against the real time that passed since: a run cannot be
// longer than that (it was made faster than it was played), and one much shorter was played on
// a slowed clock or sent long after. Servers that share a secret accept one another's tickets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RunTicket {
  public:
    // secret: at least 16 bytes; an empty one is replaced by 32 random bytes.
    explicit RunTicket(std::vector<std::uint8_t> secret);

    // A ticket issued at nowMs.
    std::string Issue(std::int64_t nowMs) const;
    // When a ticket of this secret was issued; empty for a forged, damaged or future one.
    std::optional<std::int64_t> IssuedMs(const std::string& ticket, std::int64_t nowMs) const;

  private:
    std::string Mac(const std::string& issued) const;

    std::vector<std::uint8_t> Secret_;
};
