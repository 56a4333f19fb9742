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
        if (!key_) key_ = DeviceKey::LoadOrMake();
        ready_ = Signed{key_->PublicKey(), key_->Sign(message), {}};
    } catch (const std::exception& error) {
        ready_ = Signed{{}, {}, error.what()};
    }
}

std::optional<RunSigner::Signed> RunSigner::Poll() { return std::exchange(ready_, std::nullopt); }

#else

using ZEngine::BrowserSigning;

void RunSigner::SignWith(const std::vector<std::uint8_t>& seed) {
    job_ = BrowserSigning::StartSign(seed, message_);
    making_ = false;
}

void RunSigner::Start(std::vector<std::uint8_t> message) {
    message_ = std::move(message);
    try {
        if (const auto seed = DeviceKey::StoredSeed()) return SignWith(*seed);
    } catch (const std::exception& error) {
        job_ = 0;
        making_ = false;
        error_ = error.what();
        return;
    }
    job_ = BrowserSigning::StartGenerate();
    making_ = true;
}

std::optional<RunSigner::Signed> RunSigner::Poll() {
    if (!error_.empty()) {
        message_.clear();
        return Signed{{}, {}, std::exchange(error_, {})};
    }
    if (job_ == 0 && message_.empty()) return std::nullopt;
    std::optional<BrowserSigning::Result> result = BrowserSigning::Take(job_);
    if (!result) return std::nullopt;
    job_ = 0;
    if (result->Error.empty() && result->Bytes.size() != (making_ ? 64u : 96u))
        result->Error = "the browser's key or signature has the wrong size";
    if (!result->Error.empty()) {
        message_.clear();
        return Signed{{}, {}, result->Error};
    }
    if (making_) {
        const std::vector<std::uint8_t> seed(result->Bytes.begin(), result->Bytes.begin() + 32);
        try {
            DeviceKey::StoreSeed(seed);
        } catch (const std::exception& error) {
            message_.clear();
            return Signed{{}, {}, error.what()};
        }
        SignWith(seed);
        return std::nullopt;
    }
    message_.clear();
    return Signed{std::vector<std::uint8_t>(result->Bytes.begin(), result->Bytes.begin() + 32),
                  std::vector<std::uint8_t>(result->Bytes.begin() + 32, result->Bytes.end()),
                  {}};
}

#endif
