// DeviceKey: this device's Ed25519 key pair (OpenSSL), made the first time a run is signed and
// kept in DeviceKey.dat beside Twitter.dat (written atomically, mode 0600; in the page the data
// folder keeps it in IndexedDB). The world table lets only the key that first posted a name post
// under it again, so losing the key loses the name: a damaged file is moved aside to
// DeviceKey.dat.damaged, never overwritten, before a new key is made. The page has only the seed's
// storage and the signed message here: the browser makes the key and signs (RunSigner).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct evp_pkey_st;

class DeviceKey {
  public:
    static constexpr std::size_t PublicKeyBytes = 32;
    static constexpr std::size_t SignatureBytes = 64;

    // The key stored in the data directory, made and stored first when there is none. Throws
    // std::runtime_error when no key can be read or made and stored.
    static DeviceKey LoadOrMake();
    // The file the key lives in.
    static std::string FileName();
    // The stored key's 32-byte seed (its raw private key); empty when none is stored. A damaged
    // file is moved aside first (logged). Throws std::runtime_error when it can be neither read
    // nor moved aside.
    static std::optional<std::vector<std::uint8_t>> StoredSeed();
    // Stores seed as the device's key (atomic, 0600); throws std::runtime_error on failure.
    static void StoreSeed(const std::vector<std::uint8_t>& seed);

    // The bytes a run's signature covers: a tag, then the submission id, the name and the
    // replay's bytes, each after its length as a big-endian u32, so no field spills into the next.
    static std::vector<std::uint8_t> SubmissionMessage(const std::string& submissionId,
                                                       const std::string& name,
                                                       std::span<const std::uint8_t> replay);

    DeviceKey(DeviceKey&&) noexcept;
    DeviceKey& operator=(DeviceKey&&) noexcept;
    ~DeviceKey();

    // The 32 bytes of the public key.
    std::vector<std::uint8_t> PublicKey() const;
    // The 64-byte Ed25519 signature of message.
    std::vector<std::uint8_t> Sign(std::span<const std::uint8_t> message) const;

  private:
    struct Free {
        void operator()(evp_pkey_st* key) const;
    };
    explicit DeviceKey(evp_pkey_st* key) : Key_(key) {}
    static DeviceKey Make();

    std::unique_ptr<evp_pkey_st, Free> Key_;
};
