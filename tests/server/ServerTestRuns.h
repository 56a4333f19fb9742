// What the server's tests submit: runs the program's own bot played, and a device's key pair
// that signs them as the game does.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../game/RealGameScene.h"
#include "app/GameRunner.h"
#include "engine/runtime/Settings.h"
#include "replay/ReplayFile.h"
#include "server/Base64.h"
#include "server/DeviceSignature.h"

namespace servertest {

// A device's Ed25519 key pair, as the game makes it once.
class DeviceKey {
  public:
    DeviceKey() : Key_(nullptr, EVP_PKEY_free) {
        EVP_PKEY* made = nullptr;
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &made);
        EVP_PKEY_CTX_free(context);
        Key_.reset(made);
    }
    std::string Public() const {
        std::vector<std::uint8_t> raw(32);
        std::size_t n = raw.size();
        EVP_PKEY_get_raw_public_key(Key_.get(), raw.data(), &n);
        return Base64::Encode(raw);
    }
    std::string Sign(const std::vector<std::uint8_t>& message) const {
        std::vector<std::uint8_t> signature(64);
        std::size_t n = signature.size();
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, Key_.get());
        EVP_DigestSign(context, signature.data(), &n, message.data(), message.size());
        EVP_MD_CTX_free(context);
        return Base64::Encode(signature);
    }

  private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> Key_;
};

// The last finished run of `zandoro --headless --autoplay novice --seed SEED --frame-rate RATE --seconds 60`.
inline Replay PlayedRun(std::uint64_t seed, double frameRate = 240.0) {
    const std::string dataDir = gametest::ProcessDataDir("zandoro-server-test-");
    gametest::UseEmptyDataDirectory(dataDir);
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayModel = "novice";
    options.seed = seed;
    options.seconds = 60.0;
    options.frameRate = frameRate;
    options.dataDir = dataDir;
    ZEngine::Settings::SetDataDirectoryOverride(dataDir);
    GameRunner runner(options, {});
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_TRUE(runner.Tape().Last().has_value()) << "seed " << seed << ": no run finished";
    return runner.Tape().Last().value_or(Replay{});
}

// A submission's body as the game sends it.
inline nlohmann::json Submission(const DeviceKey& device, const std::string& id, const std::string& name,
                                 const std::vector<std::uint8_t>& replay) {
    return {{"id", id},
            {"name", name},
            {"replay", Base64::Encode(replay)},
            {"key", device.Public()},
            {"signature", device.Sign(DeviceSignature::Message(id, name, replay))}};
}

}  // namespace servertest
