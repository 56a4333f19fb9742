/*
 * Start and Poll share one contract across two builds. The desktop build does all the work in
 * Start, and Poll only hands the result over. The browser build moves in stages: Start launches a
 * signing job when a seed is stored and a key-making job otherwise, and Poll stores a new seed,
 * launches the signing job and returns the signature on a later call.
 */
#include "worldtable/RunSigner.h"

#include <exception>
#include <utility>

#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserSigning.h"
#include "worldtable/DeviceKey.h"
#endif

#ifndef __EMSCRIPTEN__

void RunSigner::Start(std::vector<std::uint8_t> message) {
    try {
        // A failed load leaves Key_ empty, so the next Start tries again.
        if (!Key_) Key_ = DeviceKey::LoadOrMake();
        Ready_ = Signed{Key_->PublicKey(), Key_->Sign(message), {}};
    } catch (const std::exception& error) {
        Ready_ = Signed{{}, {}, error.what()};
    }
}

// The exchange empties Ready_, so a result is handed out once.
std::optional<RunSigner::Signed> RunSigner::Poll() { return std::exchange(Ready_, std::nullopt); }

#else

using ZEngine::BrowserSigning;

void RunSigner::SignWith(const std::vector<std::uint8_t>& seed) {
    Job_ = BrowserSigning::StartSign(seed, Message_);
    Making_ = false;
}

void RunSigner::Start(std::vector<std::uint8_t> message) {
    Message_ = std::move(message);
    try {
        if (const auto seed = DeviceKey::StoredSeed()) return SignWith(*seed);
    } catch (const std::exception& error) {
        Job_ = 0;
        Making_ = false;
        Error_ = error.what();
        return;
    }
    Job_ = BrowserSigning::StartGenerate();
    Making_ = true;
}

std::optional<RunSigner::Signed> RunSigner::Poll() {
    if (!Error_.empty()) {
        Message_.clear();
        return Signed{{}, {}, std::exchange(Error_, {})};
    }
    if (Job_ == 0 && Message_.empty()) return std::nullopt;
    std::optional<BrowserSigning::Result> result = BrowserSigning::Take(Job_);
    if (!result) return std::nullopt;
    Job_ = 0;
    // A made key comes as 64 bytes, of which the first 32 are the seed; a signature comes as 96,
    // the 32-byte public key and then the 64-byte signature.
    if (result->Error.empty() && result->Bytes.size() != (Making_ ? 64u : 96u))
        result->Error = "the browser's key or signature has the wrong size";
    if (!result->Error.empty()) {
        Message_.clear();
        return Signed{{}, {}, result->Error};
    }
    if (Making_) {
        const std::vector<std::uint8_t> seed(result->Bytes.begin(), result->Bytes.begin() + 32);
        try {
            // The seed is stored before anything is signed with it, so no name gets tied to a key
            // that was not kept.
            DeviceKey::StoreSeed(seed);
        } catch (const std::exception& error) {
            Message_.clear();
            return Signed{{}, {}, error.what()};
        }
        SignWith(seed);
        return std::nullopt;
    }
    Message_.clear();
    return Signed{std::vector<std::uint8_t>(result->Bytes.begin(), result->Bytes.begin() + 32),
                  std::vector<std::uint8_t>(result->Bytes.begin() + 32, result->Bytes.end()),
                  {}};
}

#endif
