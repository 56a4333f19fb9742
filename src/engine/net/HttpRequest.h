// One HTTP request (a POST, or a GET) over the engine's HttpClient: made and sent in one step, then polled
// once per frame by the game loop until IsDone(). A routine waits for it with
//     co_await WaitUntil{[&] { return request.IsDone(); }};
// The request is an owning handle: destroying it (or its routine) aborts a transfer that is
// still under way, so no answer is ever delivered to an owner that is gone.
// Error() is empty exactly when the request succeeded: a transport failure (no connection, a bad
// certificate, a timeout, a dropped connection) or an answer with an HTTP status outside 2xx
// (redirects are never followed) gives a non-empty text. Certificates are always verified; an
// address that is not https is refused unless it is this machine's loopback (AddressAllowed).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZEngine {

struct HttpTransfer;

class HttpRequest {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // Sends a POST with fields as an application/x-www-form-urlencoded body.
    static HttpRequest PostForm(const std::string& url, const Fields& fields, const Headers& headers = {});
    // Sends a POST with body as it stands (bytes, NULs included), declared as contentType.
    static HttpRequest PostRaw(const std::string& url, std::string body, const Headers& headers = {},
                               const std::string& contentType = "application/octet-stream");
    // Sends a GET of url (no body; redirects are not followed, as for a POST).
    static HttpRequest Get(const std::string& url, const Headers& headers = {});
    // Whether url may be requested: https anywhere, plain http only to this machine's loopback
    // (127.x.x.x, localhost, [::1]; a local server under test never leaves the machine).
    static bool AddressAllowed(const std::string& url);
    // The form encoding of fields: name=value joined by '&', everything but A-Z a-z 0-9 - . _ ~
    // percent-encoded (a blank becomes %20).
    static std::string EncodeForm(const Fields& fields);

    // An empty handle: done, with an error text, never sent.
    HttpRequest();
    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    // Aborts the transfer if it is still under way.
    ~HttpRequest();

    // True once an answer arrived, the request failed or it was aborted.
    bool IsDone() const;
    // The HTTP status of the answer, 0 while none has arrived (or none ever did).
    long StatusCode() const;
    // The answer body as text; empty until done.
    const std::string& Text() const;
    // Empty when the request succeeded; otherwise why it failed. Empty while under way.
    const std::string& Error() const;
    // Stops the transfer now; the request becomes done with the error "Request aborted.".
    // Does nothing once done.
    void Abort();

  private:
    explicit HttpRequest(std::unique_ptr<HttpTransfer> transfer);
    static HttpRequest Post(const std::string& url, std::string body, const Headers& headers,
                            const std::string& contentType);
    // Starts a request of the transfer's method with these header lines (Content-Type first
    // when contentType is not empty).
    static HttpRequest Send(std::unique_ptr<HttpTransfer> transfer, const Headers& headers,
                            const std::string& contentType);

    std::unique_ptr<HttpTransfer> Transfer_;
};

}  // namespace ZEngine
