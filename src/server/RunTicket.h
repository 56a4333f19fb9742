// RunTicket: a note the server hands a game when a run starts, "ISSUED_MS.NONCE.MAC": the time
// it was issued and 64 random bits, sealed with HMAC-SHA256 under the server's secret. Sent back
// with the run, it lets the server weigh the run's game time against the real time that passed
// since: a run cannot be longer than that (it was made faster than it was played), and one much
// shorter was played on a slowed clock or sent long after. The nonce makes every ticket one of a
// kind, so a ticket can be spent on one run only, even when two are issued in the same
// millisecond. Servers that share a secret accept one another's tickets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RunTicket {
  public:
    // secret: at least 16 bytes; an empty one is replaced by 32 random bytes.
    explicit RunTicket(std::vector<std::uint8_t> secret);

    // A new ticket issued at nowMs; throws std::runtime_error without random bytes.
    std::string Issue(std::int64_t nowMs) const;
    // When a ticket of this secret was issued; empty for a forged, damaged or future one, and
    // for one sealed under another secret (a server restarted with a new one).
    std::optional<std::int64_t> IssuedMs(const std::string& ticket, std::int64_t nowMs) const;

  private:
    std::string Mac(const std::string& sealed) const;

    std::vector<std::uint8_t> Secret_;
};
