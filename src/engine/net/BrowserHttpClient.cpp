// The browser's HttpClient: the page's fetch carries each request. Fetch runs on its own; Poll
// only collects the answers that arrived, so completion still happens in the game loop's order.
// Only https addresses are sent (plain http to loopback only), as on the desktop; certificates
// are the browser's business.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransfer.h"

namespace ZEngine {

namespace {

// Starts a POST (or a GET, without the body); returns its id. Answers wait in Module.zandoroFetches until
// taken. The scripts below are JavaScript, which the formatter would break.
// clang-format off
EM_JS(int, zandoro_fetch_start, (const char* url, const char* headerLines, const char* body, int bodySize,
                                 int isGet, int maxBytes, int timeoutMs), {
    const fetches = Module.zandoroFetches || (Module.zandoroFetches = { next: 1, all: {} });
    const id = fetches.next++;
    const entry = { done: false, status: 0, reason: "", error: "", bytes: null, controller: new AbortController() };
    fetches.all[id] = entry;
    const headers = new Headers();
    for (const line of UTF8ToString(headerLines).split("\n")) {
        const colon = line.indexOf(":");
        const value = colon < 0 ? "" : line.slice(colon + 1).trim();
        // Empty values only switch curl features off; the browser has none of them.
        if (colon > 0 && value !== "") {
            try { headers.append(line.slice(0, colon), value); } catch (e) {}
        }
    }
    const payload = isGet ? undefined : HEAPU8.slice(body, body + bodySize);
    const timer = setTimeout(() => entry.controller.abort(), timeoutMs);
    const finish = () => { clearTimeout(timer); entry.done = true; };
    fetch(UTF8ToString(url), { method: isGet ? "GET" : "POST", headers: headers, body: payload, redirect: "manual",
                               signal: entry.controller.signal, credentials: "omit" })
        .then(async (response) => {
            // A redirect is never followed, and the browser hides its status: it is named here.
            if (response.type === "opaqueredirect") {
                entry.error = "HTTP redirect (not followed)";
                finish();
                return;
            }
            entry.status = response.status;
            entry.reason = response.statusText;
            const bytes = new Uint8Array(await response.arrayBuffer());
            if (bytes.length > maxBytes) entry.error = "The answer was too large.";
            else entry.bytes = bytes;
            finish();
        })
        .catch((e) => {
            entry.error = e && e.name === "AbortError" ? "The request timed out." : "The request failed: " + e;
            finish();
        });
    return id;
});

EM_JS(int, zandoro_fetch_done, (int id), {
    const entry = Module.zandoroFetches.all[id];
    return entry && entry.done ? 1 : 0;
});

// Copies a finished answer into malloc'ed memory (body, then reason, then error, each with its
// size in sizes[0..2]) and forgets it; returns the status, 0 when none arrived.
EM_JS(int, zandoro_fetch_take, (int id, char** body, char** reason, char** error, int* sizes), {
    const entry = Module.zandoroFetches.all[id];
    delete Module.zandoroFetches.all[id];
    const copy = (bytes, out, index) => {
        const ptr = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, ptr);
        HEAPU8[ptr + bytes.length] = 0;
        HEAP32[(out >> 2)] = ptr;
        HEAP32[(sizes >> 2) + index] = bytes.length;
    };
    const text = (s) => new TextEncoder().encode(s);
    copy(entry.bytes || new Uint8Array(0), body, 0);
    copy(text(entry.reason), reason, 1);
    copy(text(entry.error), error, 2);
    return entry.status;
});

EM_JS(void, zandoro_fetch_abort, (int id), {
    const entry = Module.zandoroFetches.all[id];
    if (!entry) return;
    entry.controller.abort();
    delete Module.zandoroFetches.all[id];
});
// clang-format on

std::string TakeString(char* data, int size) {
    std::string out(data, static_cast<std::size_t>(size));
    std::free(data);
    return out;
}

}  // namespace

HttpTransfer::~HttpTransfer() = default;

HttpClient& HttpClient::Instance() {
    static HttpClient* instance = new HttpClient();
    return *instance;
}

HttpClient::HttpClient() = default;

void HttpClient::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    ConnectTimeout_ = connect.count() > 0 ? connect : DefaultConnectTimeout;
    TotalTimeout_ = total.count() > 0 ? total : DefaultTotalTimeout;
}

void HttpClient::Start(HttpTransfer& transfer) {
    // Tokens and secrets never travel in the clear.
    if (!HttpRequest::AddressAllowed(transfer.url)) {
        transfer.error = "Only https addresses are requested.";
        transfer.done = true;
        return;
    }
    transfer.fetchId =
        zandoro_fetch_start(transfer.url.c_str(), transfer.headerLines.c_str(), transfer.body.data(),
                            static_cast<int>(transfer.body.size()), transfer.get ? 1 : 0,
                            static_cast<int>(MaxResponseBytes), static_cast<int>(TotalTimeout_.count()));
    transfer.inClient = true;
    ++Active_;
    ActiveTransfers_.push_back(&transfer);
}

void HttpClient::Abort(HttpTransfer& transfer) {
    if (!transfer.inClient) return;
    zandoro_fetch_abort(transfer.fetchId);
    std::erase(ActiveTransfers_, &transfer);
    transfer.inClient = false;
    --Active_;
    if (!transfer.done) {
        transfer.done = true;
        transfer.error = "Request aborted.";
    }
}

void HttpClient::Finish(HttpTransfer& transfer) {
    char* body = nullptr;
    char* reason = nullptr;
    char* error = nullptr;
    int sizes[3] = {};
    transfer.status = zandoro_fetch_take(transfer.fetchId, &body, &reason, &error, sizes);
    transfer.response = TakeString(body, sizes[0]);
    transfer.reason = TakeString(reason, sizes[1]);
    transfer.error = TakeString(error, sizes[2]);
    // Only a 2xx answer is a success, as on the desktop.
    if (transfer.error.empty() && (transfer.status < 200 || transfer.status > 299)) {
        transfer.error = "HTTP " + std::to_string(transfer.status);
        if (!transfer.reason.empty()) transfer.error += " " + transfer.reason;
    }
    transfer.inClient = false;
    transfer.done = true;
    --Active_;
}

void HttpClient::Poll() {
    if (Active_ == 0) return;
    // Finish may not run while the list is walked: collect first.
    for (std::size_t i = 0; i < ActiveTransfers_.size();) {
        HttpTransfer* transfer = ActiveTransfers_[i];
        if (zandoro_fetch_done(transfer->fetchId)) {
            ActiveTransfers_.erase(ActiveTransfers_.begin() + static_cast<std::ptrdiff_t>(i));
            Finish(*transfer);
        } else {
            ++i;
        }
    }
}

// Nothing to wait on in a browser: answers arrive between frames.
void HttpClient::WaitForActivity(std::chrono::milliseconds) {}

}  // namespace ZEngine
