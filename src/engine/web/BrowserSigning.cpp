/*
 * Runs key generation and signing as numbered jobs in the page's script and hands their results to
 * C++ by polling. A start call records the job and returns its number at once; the promise later
 * fills in bytes or an error and marks the job done. Take then copies both out through malloc'ed
 * buffers and drops the job, so a result can be collected once. A failure takes the same path as a
 * success, with no bytes and a filled error.
 */
#include "engine/web/BrowserSigning.h"

#include <emscripten.h>

#include <cstdlib>

namespace ZEngine {

namespace {

// Jobs wait in Module.zandoroSigning until taken. An Ed25519 PKCS#8 key is a fixed 16-byte
// header and the 32-byte seed. (Not clang-formatted: the formatter would break the script.)
// clang-format off
EM_JS(int, zandoro_sign_start, (int generate, const unsigned char* seed, const unsigned char* message, int messageSize), {
    const jobs = Module.zandoroSigning || (Module.zandoroSigning = { next: 1, all: {} });
    const id = jobs.next++;
    const job = { done: false, bytes: null, error: "" };
    jobs.all[id] = job;
    const header = [0x30, 0x2e, 0x02, 0x01, 0x00, 0x30, 0x05, 0x06, 0x03, 0x2b, 0x65, 0x70, 0x04, 0x22, 0x04, 0x20];
    const fromBase64Url = (text) => Uint8Array.from(atob(text.split("-").join("+").split("_").join("/")), (c) => c.charCodeAt(0));
    const algorithm = { name: "Ed25519" };
    const seedBytes = generate ? null : HEAPU8.slice(seed, seed + 32);
    const data = generate ? null : HEAPU8.slice(message, message + messageSize);
    (async () => {
        if (!globalThis.crypto || !crypto.subtle) throw new Error("this browser offers no Web Crypto here");
        if (generate) {
            // The key must be extractable (true), or the exports below would be refused.
            const pair = await crypto.subtle.generateKey(algorithm, true, ["sign", "verify"]);
            const pkcs8 = new Uint8Array(await crypto.subtle.exportKey("pkcs8", pair.privateKey));
            const raw = new Uint8Array(await crypto.subtle.exportKey("raw", pair.publicKey));
            const out = new Uint8Array(64);
            // The seed is the tail of the export: of 48 bytes, those from 16 on. It fills bytes 0
            // to 31 of the result and the public key bytes 32 to 63.
            out.set(pkcs8.slice(pkcs8.length - 32), 0);
            out.set(raw, 32);
            return out;
        }
        const pkcs8 = new Uint8Array(48);
        pkcs8.set(header, 0);
        pkcs8.set(seedBytes, 16);
        const key = await crypto.subtle.importKey("pkcs8", pkcs8, algorithm, true, ["sign"]);
        const jwk = await crypto.subtle.exportKey("jwk", key);
        const signature = new Uint8Array(await crypto.subtle.sign(algorithm, key, data));
        const out = new Uint8Array(96);
        out.set(fromBase64Url(jwk.x), 0);
        out.set(signature, 32);
        return out;
    })().then((bytes) => { job.bytes = bytes; job.done = true; },
              (e) => { job.error = "the browser could not sign: " + (e && e.message ? e.message : e); job.done = true; });
    return id;
});

// A job already taken gives 0, just like one still running, so the caller must stop polling once
// it has a result.
EM_JS(int, zandoro_sign_done, (int id), {
    const job = Module.zandoroSigning && Module.zandoroSigning.all[id];
    return job && job.done ? 1 : 0;
});

// Copies a finished job's bytes and error into malloc'ed memory (sizes[0], sizes[1]) and forgets it.
EM_JS(void, zandoro_sign_take, (int id, char** bytes, char** error, int* sizes), {
    const job = Module.zandoroSigning.all[id];
    delete Module.zandoroSigning.all[id];
    const copy = (data, out, index) => {
        const ptr = _malloc(data.length + 1);
        HEAPU8.set(data, ptr);
        HEAPU8[ptr + data.length] = 0;
        HEAP32[(out >> 2)] = ptr;
        HEAP32[(sizes >> 2) + index] = data.length;
    };
    copy(job.bytes || new Uint8Array(0), bytes, 0);
    copy(new TextEncoder().encode(job.error), error, 1);
});
// clang-format on

}  // namespace

int BrowserSigning::StartGenerate() { return zandoro_sign_start(1, nullptr, nullptr, 0); }

int BrowserSigning::StartSign(std::span<const std::uint8_t> seed, std::span<const std::uint8_t> message) {
    // Job numbers start at 1, so 0 is free to mean a seed of the wrong length; Take turns it into
    // an error.
    if (seed.size() != 32) return 0;
    // The script copies seed and message before its first await, so both spans need to live only
    // for this call.
    return zandoro_sign_start(0, seed.data(), message.data(), static_cast<int>(message.size()));
}

std::optional<BrowserSigning::Result> BrowserSigning::Take(int job) {
    if (job == 0) return Result{{}, "the key is not an Ed25519 seed"};
    if (!zandoro_sign_done(job)) return std::nullopt;
    char* bytes = nullptr;
    char* error = nullptr;
    int sizes[2] = {};
    // Each buffer is allocated one byte longer than its data, so even an empty result or error has
    // memory behind it.
    zandoro_sign_take(job, &bytes, &error, sizes);
    Result result{std::vector<std::uint8_t>(bytes, bytes + sizes[0]),
                  std::string(error, static_cast<std::size_t>(sizes[1]))};
    // The result holds its own copies by now; the buffers came from the module's malloc and are
    // this function's to free.
    std::free(bytes);
    std::free(error);
    return result;
}

}  // namespace ZEngine
