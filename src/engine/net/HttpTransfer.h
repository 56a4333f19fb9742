// The live state of one HTTP request inside the client: the curl handle, what was sent and what
// came back. HttpRequest owns it; HttpClient drives it between Start and completion. Engine
// internals: game code uses HttpRequest.
#pragma once

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <string>

namespace ZEngine {

struct HttpTransfer {
    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();

#ifdef __EMSCRIPTEN__
    int fetchId = 0;          // the browser's fetch carrying it; 0 before it started
    std::string headerLines;  // "Name: value" lines, each ended by a line break
#else
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
#endif
    std::string url;
    std::string body;      // the POST body; curl reads it in place, so it lives here
    std::string response;  // the answer body as received
    std::string reason;    // the reason phrase of the last status line
    std::string error;     // empty until the request failed
    long status = 0;       // HTTP status of the answer; 0 when none arrived
    bool get = false;      // a GET without a body; otherwise a POST of body
    bool done = false;
    bool tooLarge = false;  // the answer passed HttpClient::MaxResponseBytes and was cut off
    bool inClient = false;  // added to the client's multi handle
#ifndef __EMSCRIPTEN__
    char errorBuffer[CURL_ERROR_SIZE] = {};
#endif
};

}  // namespace ZEngine
