#include "engine/net/HttpRequest.h"

#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"

namespace ZEngine {

namespace {

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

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

}  // namespace

HttpRequest::HttpRequest() = default;
HttpRequest::HttpRequest(std::unique_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
HttpRequest::HttpRequest(HttpRequest&& other) noexcept = default;

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        Abort();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

HttpRequest::~HttpRequest() { Abort(); }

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
    const auto addHeader = [&](const std::string& line) {
#ifdef __EMSCRIPTEN__
        transfer->headerLines += line + '\n';
#else
        if (auto* list = curl_slist_append(transfer->headers, line.c_str())) transfer->headers = list;
#endif
    };
    // A line break inside a header would start a header of the caller's choosing.
    bool headersValid = !HasLineBreak(contentType);
    addHeader("Content-Type: " + contentType);
    addHeader("Expect:");  // no 100-continue round trip
    for (const auto& [name, value] : headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            headersValid = false;
        addHeader(name + ": " + value);
    }
    if (!headersValid) {
        transfer->error = "The HTTP request has a malformed header.";
        transfer->done = true;
    } else {
        HttpClient::Instance().Start(*transfer);
    }
    return HttpRequest(std::move(transfer));
}

bool HttpRequest::IsDone() const { return !transfer_ || transfer_->done; }
long HttpRequest::StatusCode() const { return transfer_ ? transfer_->status : 0; }
const std::string& HttpRequest::Text() const {
    return transfer_ && transfer_->done ? transfer_->response : Empty();
}

const std::string& HttpRequest::Error() const {
    static const std::string neverSent = "The request was never sent.";
    if (!transfer_) return neverSent;
    return transfer_->done ? transfer_->error : Empty();
}

void HttpRequest::Abort() {
    if (!transfer_) return;
    if (transfer_->inClient) {
        HttpClient::Instance().Abort(*transfer_);
    } else if (!transfer_->done) {
        transfer_->done = true;
        transfer_->error = "Request aborted.";
    }
}

}  // namespace ZEngine
