// RunSigner: signs a submission with the device key. On the desktop OpenSSL signs at once; in the
// page the browser's Web Crypto does (the page carries no OpenSSL), which answers
// a frame or more later, so the caller starts a signature and polls for it once a frame. Either
// way the key is the one in DeviceKey.dat, made and stored first when there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include "worldtable/DeviceKey.h"
#endif

class RunSigner {
  public:
    struct Signed {
        std::vector<std::uint8_t> PublicKey;  // 32 bytes
        std::vector<std::uint8_t> Signature;  // 64 bytes
        std::string Error;                    // empty when signed
    };

    // Starts signing message (a signature under way is dropped).
    void Start(std::vector<std::uint8_t> message);
    // The signature once made (or why it could not be); empty while under way or when none was started.
    std::optional<Signed> Poll();

  private:
#ifdef __EMSCRIPTEN__
    void SignWith(const std::vector<std::uint8_t>& seed);

    int Job_ = 0;          // the browser's job under way; 0: none
    bool Making_ = false;  // the job makes the key; the signature comes next
    std::vector<std::uint8_t> Message_;
    std::string Error_;  // why the stored key could not be read
#else
    std::optional<DeviceKey> Key_;  // loaded at the first signature
    std::optional<Signed> Ready_;
#endif
};
