/*
 * Builds a request, hands it to HttpClient and gives the caller a movable handle to its outcome.
 * Get and the Post functions each fill a transfer and meet in Send, which adds the headers and
 * starts it or marks it failed. The transfer lives behind a unique_ptr, so its address stays the
 * same when the handle moves, as the client's pointers to it require. Dropping the handle aborts
 * the request, so a caller must keep it until IsDone.
 */
#include "engine/net/HttpRequest.h"

#include <string_view>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"

namespace ZEngine {

namespace {

// Text and Error return references, so "nothing yet" needs a string that outlives the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Encodes byte by byte, so UTF-8 needs no special care: é, the bytes C3 A9, becomes %C3%A9. A
// space becomes %20, not a plus sign. The unsigned char keeps c >> 4 within 0 to 15 for bytes
// above 127.
void AppendFormEncoded(std::string& out, const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
}

// 127.0.0.0/8 written as four numbers.
bool LoopbackIPv4(std::string_view host) {
    // The prefix alone would let a name like "127.example.com" through, so the whole host is
    // checked. The short form "127.1" is refused too, having two parts.
    if (!host.starts_with("127.")) return false;
    int parts = 1, digits = 0;
    for (const char c : host) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    // The last number has no dot after it, so it is checked here: "127.0.0." has four parts but
    // ends in an empty one.
    return parts == 4 && digits > 0;
}

}  // namespace

bool HttpRequest::AddressAllowed(const std::string& url) {
    if (url.starts_with("https://")) return true;
    if (!url.starts_with("http://")) return false;
    const std::string_view rest = std::string_view(url).substr(7);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user part would let "127.0.0.1@elsewhere" name another host.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    // Brackets are handled first because an IPv6 address contains colons: cutting "[::1]:80" at
    // the first one would leave "[:" short of its address.
    if (host.starts_with("[")) {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view port = host.substr(close + 1);
        // Only a port may follow the bracket, so "[::1].example.com" does not pass as loopback.
        if (!port.empty() && port.front() != ':') return false;
        return host.substr(0, close + 1) == "[::1]";
    }
    host = host.substr(0, host.find(':'));
    return host == "localhost" || LoopbackIPv4(host);
}

HttpRequest::HttpRequest() = default;
HttpRequest::HttpRequest(std::unique_ptr<HttpTransfer> transfer) : Transfer_(std::move(transfer)) {}
HttpRequest::HttpRequest(HttpRequest&& other) noexcept = default;

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // The old request must leave the client before its transfer is freed, as the client still
        // points to it. The destructor aborts for the same reason.
        Abort();
        Transfer_ = std::move(other.Transfer_);
    }
    return *this;
}

HttpRequest::~HttpRequest() { Abort(); }

// The fields a = 1 and b = "x y" give "a=1&b=x%20y".
std::string HttpRequest::EncodeForm(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        AppendFormEncoded(out, name);
        out += '=';
        AppendFormEncoded(out, value);
    }
    return out;
}

HttpRequest HttpRequest::PostForm(const std::string& url, const Fields& fields, const Headers& headers) {
    return Post(url, EncodeForm(fields), headers, "application/x-www-form-urlencoded");
}

HttpRequest HttpRequest::PostRaw(const std::string& url, std::string body, const Headers& headers,
                                 const std::string& contentType) {
    return Post(url, std::move(body), headers, contentType);
}

HttpRequest HttpRequest::Post(const std::string& url, std::string body, const Headers& headers,
                              const std::string& contentType) {
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->url = url;
    transfer->body = std::move(body);
    return Send(std::move(transfer), headers, contentType);
}

HttpRequest HttpRequest::Get(const std::string& url, const Headers& headers) {
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->url = url;
    transfer->get = true;
    return Send(std::move(transfer), headers, {});
}

HttpRequest HttpRequest::Send(std::unique_ptr<HttpTransfer> transfer, const Headers& headers,
                              const std::string& contentType) {
    const auto addHeader = [&](const std::string& line) {
#ifdef __EMSCRIPTEN__
        // The fetch script splits this text at the line breaks again, one header to a line.
        transfer->headerLines += line + '\n';
#else
        if (auto* list = curl_slist_append(transfer->headers, line.c_str())) transfer->headers = list;
#endif
    };
    // A line break inside a header would start a header of the caller's choosing.
    bool headersValid = !HasLineBreak(contentType);
    if (!contentType.empty()) addHeader("Content-Type: " + contentType);
    // For curl, a name with nothing after the colon means that the header is left out.
    addHeader("Expect:");  // no 100-continue round trip
    for (const auto& [name, value] : headers) {
        // A colon in the name would move the point where the name ends, so it counts as malformed
        // too.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            headersValid = false;
        addHeader(name + ": " + value);
    }
    if (!headersValid) {
        transfer->error = "The HTTP request has a malformed header.";
        transfer->done = true;
    } else {
        // Start can fail at once, so the returned request may already be done, with its error set.
        HttpClient::Instance().Start(*transfer);
    }
    return HttpRequest(std::move(transfer));
}

// A request without a transfer, default-made or moved from, counts as done, so a loop waiting on
// it ends.
bool HttpRequest::IsDone() const { return !Transfer_ || Transfer_->done; }
long HttpRequest::StatusCode() const { return Transfer_ ? Transfer_->status : 0; }
const std::string& HttpRequest::Text() const {
    // The body can grow piece by piece while the request runs; holding it back until done keeps
    // callers from reading half an answer.
    return Transfer_ && Transfer_->done ? Transfer_->response : Empty();
}

const std::string& HttpRequest::Error() const {
    static const std::string neverSent = "The request was never sent.";
    if (!Transfer_) return neverSent;
    // Once the request is done, an empty string here means success.
    return Transfer_->done ? Transfer_->error : Empty();
}

void HttpRequest::Abort() {
    if (!Transfer_) return;
    // After a finished request neither branch applies, so its answer and status stay readable.
    if (Transfer_->inClient) {
        HttpClient::Instance().Abort(*Transfer_);
    } else if (!Transfer_->done) {
        Transfer_->done = true;
        Transfer_->error = "Request aborted.";
    }
}

}  // namespace ZEngine
