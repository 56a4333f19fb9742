// BrowserSigning: Ed25519 through the browser's Web Crypto, for a browser build (the page
// carries no OpenSSL, to keep it small). Web Crypto answers
// later, so each operation is a job started now and polled once a frame until done; the page's
// thread is never blocked. Keys travel as their 32-byte seed (the raw private key), so a key made
// here is the same key OpenSSL reads from the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ZEngine {

class BrowserSigning {
  public:
    struct Result {
        std::vector<std::uint8_t>
            Bytes;  // generate: seed (32) and public key (32); sign: public key (32) and signature (64)
        std::string Error;  // empty on success
    };

    // Starts making a new key pair; returns the job.
    static int StartGenerate();
    // Starts signing message with the key of seed; returns the job.
    static int StartSign(std::span<const std::uint8_t> seed, std::span<const std::uint8_t> message);
    // The job's result once it is done (and forgets the job); empty while it runs.
    static std::optional<Result> Take(int job);
};

}  // namespace ZEngine
