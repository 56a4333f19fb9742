/*
 * Runs HTTP requests through one curl multi handle shared by all of them. Start turns a transfer
 * into a configured easy handle and adds it; Poll lets curl work and passes each finished handle
 * to Finish, which records status, error and done. The caller owns the transfer, but curl keeps
 * raw pointers to it and to its body and buffers, so it must stay at one address and be finished
 * or aborted before it is destroyed. The inClient flag marks the transfers that sit in the multi
 * handle and are counted in Active_.
 */
#include "engine/net/HttpClient.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "engine/core/RegularFile.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransfer.h"

namespace ZEngine {

namespace {

// curl calls this for each chunk of the body. Returning fewer bytes than offered makes it stop
// with a write error, and tooLarge lets Finish name the real cause. The limit is 1048576 bytes:
// with 1048000 stored, a chunk of 576 still fits and one of 577 is refused.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    // No answer the game reads is anywhere near this: a bigger one is refused, not buffered.
    if (transfer.response.size() + size * count > HttpClient::MaxResponseBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.response.append(data, size * count);
    return size * count;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 403 Forbidden" gives "Forbidden").
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        auto& reason = static_cast<HttpTransfer*>(user)->reason;
        // One request can bring several status lines, such as an interim 100 before the 200, so
        // the earlier phrase is dropped first. HTTP/2 sends no phrase, and the reason then stays
        // empty.
        reason.clear();
        const auto code = line.find(' ');
        // The search stops if there was no first space: npos + 1 wraps to 0 and would start again
        // from the beginning of the line.
        const auto text = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (text != std::string_view::npos) {
            auto phrase = line.substr(text + 1);
            while (!phrase.empty() && (phrase.back() == '\r' || phrase.back() == '\n'))
                phrase.remove_suffix(1);
            reason = phrase;
        }
    }
    // Header lines of no interest must be reported as consumed too, or curl would fail the
    // transfer.
    return size * count;
}

// Certificate bundles hold a few hundred certificates; anything far larger is not one.
constexpr std::size_t MaxBundleBytes = std::size_t{16} << 20;

// The bundle curl trusts by default on this system.
std::string SystemBundlePath() {
    const auto* info = curl_version_info(CURLVERSION_NOW);
    // curl may have been built without a default bundle; the usual Debian path stands in then.
    if (info && info->cainfo && *info->cainfo) return info->cainfo;
    return "/etc/ssl/certs/ca-certificates.crt";
}

}  // namespace

HttpTransfer::~HttpTransfer() {
    // The easy handle goes first because it refers to the header list, which curl does not copy.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
}

HttpClient& HttpClient::Instance() {
    // Never destroyed: requests held by static objects may outlive any destruction order.
    static HttpClient* instance = new HttpClient();
    return *instance;
}

HttpClient::HttpClient() {
    // Must come before any other curl call; the single instance makes it run once. A failed
    // curl_multi_init is not reported here but by Start, for each request.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    Multi_ = curl_multi_init();
}

void HttpClient::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    // Each value falls back by itself: 5 s and 0 give a 5 s connect limit and the 30 s default
    // total.
    ConnectTimeout_ = connect.count() > 0 ? connect : DefaultConnectTimeout;
    TotalTimeout_ = total.count() > 0 ? total : DefaultTotalTimeout;
}

std::string HttpClient::ExtraTrustBundle() const {
    const char* extra = std::getenv("ZANDORO_CA_FILE");
    if (!extra || !*extra) return {};
    const std::string named = std::string("the certificate bundle named by ZANDORO_CA_FILE (") + extra + ")";
    // Read afresh for each request: the file may be replaced between requests (a new test peer).
    std::optional<std::string> extraPem;
    try {
        extraPem = RegularFile::Read(extra, MaxBundleBytes);
    } catch (const RegularFile::Error& error) {
        throw std::runtime_error("cannot read " + named + ": " + error.what());
    }
    // A bundle that was asked for but is missing or empty is an error, so a wrong path shows up at
    // once and not later as a puzzling certificate failure.
    if (!extraPem || extraPem->empty())
        throw std::runtime_error("cannot read " + named + ": missing or empty");
    std::string bundle;
    try {
        bundle = RegularFile::Read(SystemBundlePath(), MaxBundleBytes).value_or(std::string());
    } catch (const RegularFile::Error&) {
        bundle.clear();  // without the system's bundle only the extra one is trusted
    }
    // Without the line break the last END line of the system's bundle would run into the first
    // BEGIN line of the extra one and spoil both certificates.
    if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
    return bundle + *extraPem;
}

void HttpClient::Start(HttpTransfer& transfer) {
    // Ends a transfer that never got into the client: inClient and Active_ stay untouched, and the
    // destructor frees the easy handle.
    const auto fail = [&](std::string why) {
        transfer.error = std::move(why);
        transfer.done = true;
    };
    transfer.easy = curl_easy_init();
    if (!transfer.easy || !Multi_) return fail("The HTTP client could not be started.");
    CURL* easy = transfer.easy;
    bool ok = true;
    // After the first option that fails, the rest are skipped, so one test of ok below covers them
    // all.
    const auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    // Tokens and secrets never travel in the clear: plain http only to this machine itself.
    if (!HttpRequest::AddressAllowed(transfer.url)) return fail("Only https addresses are requested.");
    set(CURLOPT_URL, transfer.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, transfer.url.starts_with("https://") ? "https" : "http");
    // curl keeps only a pointer to the POST body, so transfer.body must not change while the
    // request runs. The explicit size lets the body contain zero bytes.
    if (transfer.get) {
        set(CURLOPT_HTTPGET, 1L);
    } else {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, transfer.body.data());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
    }
    set(CURLOPT_HTTPHEADER, transfer.headers);
    set(CURLOPT_WRITEFUNCTION, &WriteBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_HEADERFUNCTION, &ReadHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    set(CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout_.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(TotalTimeout_.count()));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ok) return fail("The HTTP request could not be set up.");
    try {
        std::string bundle = ExtraTrustBundle();
        // This option replaces curl's default bundle, which is why the system's certificates are
        // part of the text. curl must copy it, since the string dies at the end of this block.
        if (!bundle.empty()) {
            curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_COPY};
            if (curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) != CURLE_OK)
                return fail("The extra certificate bundle could not be used.");
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (curl_multi_add_handle(Multi_, easy) != CURLM_OK)
        return fail("The HTTP request could not be started.");
    // Set only once curl has accepted the handle, so that each increment is matched by one
    // decrement in Finish or Abort.
    transfer.inClient = true;
    ++Active_;
}

void HttpClient::Abort(HttpTransfer& transfer) {
    // Makes a second call, or a call after Finish, harmless: the handle is removed and counted
    // down once.
    if (!transfer.inClient) return;
    curl_multi_remove_handle(Multi_, transfer.easy);
    transfer.inClient = false;
    --Active_;
    if (!transfer.done) {
        transfer.done = true;
        transfer.error = "Request aborted.";
    }
}

void HttpClient::Finish(HttpTransfer& transfer, CURLcode result) {
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.status);
    // Tested before result, because a refused chunk also shows up there as a mere write error.
    if (transfer.tooLarge) {
        transfer.error = "The answer was too large.";
    } else if (result != CURLE_OK) {
        transfer.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
        if (transfer.error.empty()) transfer.error = "The HTTP request failed.";
    } else if (transfer.status < 200 || transfer.status > 299) {
        // Redirects are not followed, so a 3xx answer is as much a failure as a 4xx one.
        transfer.error = "HTTP " + std::to_string(transfer.status);
        if (!transfer.reason.empty()) transfer.error += " " + transfer.reason;
    }
    curl_multi_remove_handle(Multi_, transfer.easy);
    transfer.inClient = false;
    transfer.done = true;
    --Active_;
}

void HttpClient::Poll() {
    if (Active_ == 0) return;
    int running = 0;
    curl_multi_perform(Multi_, &running);
    int queued = 0;
    // Several requests can finish within one Poll, so the queue is read until it is empty.
    while (CURLMsg* message = curl_multi_info_read(Multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        // CURLOPT_PRIVATE, set in Start, leads back from the handle to its transfer. The result is
        // passed by value because the message is no longer valid once Finish removes the handle.
        if (owner) Finish(*static_cast<HttpTransfer*>(owner), message->data.result);
    }
}

void HttpClient::WaitForActivity(std::chrono::milliseconds maxWait) {
    if (Active_ == 0) return;
    // Only waits; a Poll must follow to move the requests on. The idle check above matters because
    // curl_multi_poll would sit out the whole time even with nothing to watch.
    curl_multi_poll(Multi_, nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
}

}  // namespace ZEngine
