/*
 * Keeps one Ed25519 key pair per data directory and signs run submissions with it. LoadOrMake
 * rebuilds the pair from the stored 32-byte seed, or makes a pair and stores its seed before
 * handing it out. SubmissionMessage lays out the bytes of a submission, and Sign produces a
 * signature over whatever bytes it is given. Failures are thrown as exceptions; an absent or
 * set-aside key file is the one case that leads to a new key.
 */
#include "worldtable/DeviceKey.h"

#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#endif

#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/StoredFiles.h"
#include "engine/runtime/Application.h"
#include "objectfiles/AtomicFileWriter.h"

using namespace ZEngine;

namespace {

constexpr const char* KeyFileName = "DeviceKey.dat";
// "ZDK1" and the 32-byte private key.
constexpr char Magic[] = "ZDK1";
// Leaves out the literal's terminating zero, so the file is 4 + 32 = 36 bytes.
constexpr std::size_t MagicBytes = sizeof Magic - 1;
constexpr std::size_t PrivateKeyBytes = 32;
constexpr std::size_t FileBytes = MagicBytes + PrivateKeyBytes;

// Appends n as four bytes, highest first: 300 becomes 0, 0, 1, 44. Bits above the lowest 32 are
// not written.
void PutLength(std::vector<std::uint8_t>& out, std::size_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
}

}  // namespace

std::string DeviceKey::FileName() { return Application::DataDirectoryPath() + "/" + KeyFileName; }

// An empty result tells the caller that no key file stands at the path now, either because there
// was none or because a damaged one was moved aside.
std::optional<std::vector<std::uint8_t>> DeviceKey::StoredSeed() {
    const std::string path = FileName();
    std::optional<std::string> stored;
    try {
        // The limit of 144 bytes leaves room for a file of the wrong size to be read and reach the
        // check below.
        stored = RegularFile::Read(path, FileBytes * 4);
    } catch (const RegularFile::Error& error) {
        // A read error must not look like a missing file: an empty result would make LoadOrMake
        // create another key and store it over this one.
        throw std::runtime_error(std::string("the device key cannot be read: ") + error.what());
    }
    if (!stored) return std::nullopt;
    if (stored->size() == FileBytes && stored->compare(0, MagicBytes, Magic) == 0)
        return std::vector<std::uint8_t>(stored->begin() + MagicBytes, stored->end());
    // Kept, not overwritten: it may still be the key a name belongs to.
    const std::string aside = path + ".damaged";
    // If the move fails, throwing keeps LoadOrMake from writing a new key over the old file.
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        throw std::runtime_error("the device key in " + path + " is damaged and cannot be moved aside");
    StoredFiles::Removed(path);
    StoredFiles::Written(aside);
    Log::Warning("the device key in " + path + " is damaged; it is kept as " + aside +
                 " and a new key is made");
    return std::nullopt;
}

void DeviceKey::StoreSeed(const std::vector<std::uint8_t>& seed) {
    if (seed.size() != PrivateKeyBytes) throw std::runtime_error("a device key is 32 bytes");
    std::vector<std::uint8_t> bytes(Magic, Magic + MagicBytes);
    bytes.insert(bytes.end(), seed.begin(), seed.end());
    Application::PersistentDataPath();  // makes the data directory
    Orvane::AtomicFileWriter file(FileName());
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

// Each field is preceded by its length, so its bytes cannot slide into the next one: id "ab" with
// name "c" differs from id "a" with name "bc". The tag is 13 bytes and the three lengths take 12,
// so fields of 2, 3 and 5 bytes give 35 in all. Changing the tag, order or length format changes
// what is signed, so signer and verifier must agree on it.
std::vector<std::uint8_t> DeviceKey::SubmissionMessage(const std::string& submissionId,
                                                       const std::string& name,
                                                       std::span<const std::uint8_t> replay) {
    static constexpr char Tag[] = "zandoro-run-1";
    std::vector<std::uint8_t> out(Tag, Tag + sizeof Tag - 1);
    PutLength(out, submissionId.size());
    out.insert(out.end(), submissionId.begin(), submissionId.end());
    PutLength(out, name.size());
    out.insert(out.end(), name.begin(), name.end());
    PutLength(out, replay.size());
    out.insert(out.end(), replay.begin(), replay.end());
    return out;
}

#ifndef __EMSCRIPTEN__
// The key pair; the page signs through the browser's Web Crypto (RunSigner) and keeps only the
// seed here.

void DeviceKey::Free::operator()(evp_pkey_st* key) const { EVP_PKEY_free(key); }

DeviceKey::DeviceKey(DeviceKey&&) noexcept = default;
DeviceKey& DeviceKey::operator=(DeviceKey&&) noexcept = default;
DeviceKey::~DeviceKey() = default;

DeviceKey DeviceKey::Make() {
    // Must start as null: key generation then allocates the key itself, and the returned DeviceKey
    // takes it over.
    EVP_PKEY* made = nullptr;
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1)
        throw std::runtime_error("the device key could not be made");
    return DeviceKey(made);
}

DeviceKey DeviceKey::LoadOrMake() {
    if (const auto seed = StoredSeed()) {
        if (EVP_PKEY* key =
                EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed->data(), seed->size()))
            return DeviceKey(key);
        // A well-formed seed that OpenSSL refuses stops here; the stored file stays and no
        // replacement is made.
        throw std::runtime_error("the device key cannot be used here");
    }
    DeviceKey key = Make();
    std::vector<std::uint8_t> seed(PrivateKeyBytes);
    std::size_t length = seed.size();
    if (EVP_PKEY_get_raw_private_key(key.Key_.get(), seed.data(), &length) != 1 || length != PrivateKeyBytes)
        throw std::runtime_error("the device key could not be stored");
    // Storing comes before returning, so a failed write throws and no caller gets a key that would
    // be gone at the next start.
    StoreSeed(seed);
    return key;
}

std::vector<std::uint8_t> DeviceKey::PublicKey() const {
    std::vector<std::uint8_t> raw(PublicKeyBytes);
    std::size_t length = raw.size();
    // The length goes in as the buffer's capacity and comes back as the bytes written, hence the
    // second check.
    if (EVP_PKEY_get_raw_public_key(Key_.get(), raw.data(), &length) != 1 || length != PublicKeyBytes)
        throw std::runtime_error("the device's public key could not be read");
    return raw;
}

std::vector<std::uint8_t> DeviceKey::Sign(std::span<const std::uint8_t> message) const {
    std::vector<std::uint8_t> signature(SignatureBytes);
    std::size_t length = signature.size();
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; OpenSSL therefore takes the whole
    // message in one call, not in pieces.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, Key_.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) != 1 ||
        length != SignatureBytes)
        throw std::runtime_error("the run could not be signed");
    return signature;
}

#endif
