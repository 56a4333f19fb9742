// TestDevice: a device's Ed25519 key pair as the game makes it once, for the tests and the
// benchmarks that post runs to the world table. It signs submissions the way the game does, so
// what it posts passes the server's signature check exactly when the game's would.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct evp_pkey_st;

class TestDevice {
  public:
    // A fresh key pair; throws std::runtime_error when OpenSSL cannot make one.
    TestDevice();
    ~TestDevice();
    TestDevice(TestDevice&&) noexcept;
    TestDevice& operator=(TestDevice&&) noexcept;

    // The public key, 32 bytes in base64, as a submission's "key".
    const std::string& Public() const { return Public_; }
    // The Ed25519 signature of message, in base64.
    std::string Sign(const std::vector<std::uint8_t>& message) const;
    // A submission's body as the game sends it: {"id","name","replay","key","signature"}.
    nlohmann::json Submission(const std::string& id, const std::string& name,
                              const std::vector<std::uint8_t>& replay) const;

  private:
    struct KeyFree {
        void operator()(evp_pkey_st* key) const;
    };
    std::unique_ptr<evp_pkey_st, KeyFree> Key_;
    std::string Public_;
};
