// The engine's one HTTP client, on libcurl's multi interface: requests run side by side without
// threads and make progress only in Poll(), which the game loop calls once per frame (after the
// routines). Poll never blocks. Certificate verification is always on; the environment variable
// ZANDORO_CA_FILE names an extra bundle trusted beside the system's (a test peer's certificate).
// Connect and total timeouts default to 10 s and 30 s.
#pragma once

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace ZEngine {

struct HttpTransfer;

class HttpClient {
  public:
    static constexpr std::size_t MaxResponseBytes = 1 << 20;  // larger answers fail the request
    static constexpr std::chrono::milliseconds DefaultConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds DefaultTotalTimeout{30'000};

    // The process-wide client (made on first use, never destroyed).
    static HttpClient& Instance();

    // Moves every running request forward without blocking and completes the finished ones.
    void Poll();
    // Blocks until a running request has socket activity or maxWait has passed (tools and tests
    // that run no game loop call it between polls; the game never does).
    void WaitForActivity(std::chrono::milliseconds maxWait);
    // Timeouts for requests started from now on; a value <= 0 restores the default.
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    // Requests started and not yet done.
    std::size_t ActiveCount() const { return Active_; }

    // Engine internals, for HttpRequest: Start configures and adds a prepared transfer (on a
    // failure it marks it done with an error); Abort takes a running one out.
    void Start(HttpTransfer& transfer);
    void Abort(HttpTransfer& transfer);

  private:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

#ifdef __EMSCRIPTEN__
    // In a browser the page's fetch carries the requests (its own certificate checks apply).
    void Finish(HttpTransfer& transfer);
    std::vector<HttpTransfer*> ActiveTransfers_;  // started, not yet finished
#else
    void Finish(HttpTransfer& transfer, CURLcode result);
    // The trusted bundle for ZANDORO_CA_FILE (system bundle plus that file); empty when unset.
    // Throws std::runtime_error when the file cannot be read.
    std::string ExtraTrustBundle() const;

    CURLM* Multi_ = nullptr;
#endif
    std::size_t Active_ = 0;
    std::chrono::milliseconds ConnectTimeout_ = DefaultConnectTimeout;
    std::chrono::milliseconds TotalTimeout_ = DefaultTotalTimeout;
};

}  // namespace ZEngine
