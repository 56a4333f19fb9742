/*
 * Talks to Twitter over OAuth 1.0a: it gets a request token, trades it and a PIN for an access
 * record, posts a tweet, and opens the sign-in and share pages. The network operations are
 * coroutines that each build a signed HttpRequest, wait until it is done and report once through
 * their callback. Signing runs one way: parameters are gathered, a key and a base string are made
 * from them, and the HMAC-SHA1 of the two goes into the Authorization header. The nonce generator
 * and the URL opener are shared between calls.
 */
#include "twitter/API.h"

#include <nettle/base64.h>
#include <nettle/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Settings.h"
#include "twitter/ServerText.h"
#include "twitter/TwitterErrors.h"

using namespace ZEngine;

namespace Orvane::Twitter {

namespace {

// The bytes OAuth leaves unescaped. They are written as ASCII ranges and not with isalnum, whose
// answer follows the locale: a different set would change the signature.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

std::string Base64(const std::uint8_t* data, std::size_t size) {
    // The macro gives the exact length, padding included: the 20 bytes of a SHA-1 digest make 28
    // characters. The encoder writes no NUL of its own.
    std::string out(BASE64_ENCODE_RAW_LENGTH(size), '\0');
    base64_encode_raw(out.data(), size, data);
    return out;
}

std::mt19937& NonceGenerator() {
    static std::mt19937 generator = [] {
        std::random_device entropy;
        std::seed_seq seed{entropy(), entropy(), entropy(), entropy(),
                           entropy(), entropy(), entropy(), entropy()};
        return std::mt19937(seed);
    }();
    return generator;
}

template <class Callback, class... Args>
void Report(Callback& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

// The server's words as they may reach the log.
std::string Logged(std::string_view text) { return ServerText::Clean(text, ServerText::LoggedCharacters); }
// ... and the player.
std::string Shown(std::string_view text) { return ServerText::Clean(text, ServerText::ShownCharacters); }

// How the authorisation page is opened; empty: the engine's browser opener.
API::UrlOpener UrlOpener_;

}  // namespace

// The operations below are made of the signing steps.
namespace API {
using namespace Signing;
}

// ---- Endpoints ----

std::string API::Signing::BaseAddress() {
    // Trailing slashes go, so that a path starting with '/' can follow. A setting of nothing but
    // slashes ends up empty, which HasApi reads as no API.
    std::string base = Settings::TwitterApi();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string API::Signing::RequestTokenURL() { return BaseAddress() + "/oauth/request_token"; }
std::string API::Signing::AccessTokenURL() { return BaseAddress() + "/oauth/access_token"; }
// The token goes in as it stands, without UrlEncode: GetRequestToken hands on only tokens that
// IsPlainToken accepts.
std::string API::Signing::AuthorizationURL(const std::string& requestToken) {
    return BaseAddress() + "/oauth/authenticate?oauth_token=" + requestToken;
}
std::string API::Signing::PostTweetURL() { return BaseAddress() + "/1.1/statuses/update.json"; }

// ---- Signing ----

void API::Signing::AddDefaultOAuthParams(OAuthParameters& parameters, const std::string& consumerKey,
                                         const std::string& consumerSecret) {
    parameters.Add("oauth_version", "1.0");
    parameters.Add("oauth_nonce", GenerateNonce());
    parameters.Add("oauth_timestamp", GenerateTimeStamp());
    parameters.Add("oauth_signature_method", "HMAC-SHA1");
    parameters.Add("oauth_consumer_key", consumerKey);
    // The secret joins the set because SigningKey looks it up there and throws without it.
    parameters.Add("oauth_consumer_secret", consumerSecret);
}

std::string API::Signing::GenerateNonce() {
    // The hex text has 5 to 8 digits (123400 is 1E208, 2147483646 is 7FFFFFFE), so 16 characters
    // hold it with its NUL.
    std::uniform_int_distribution<long> draw(123400, 2147483646);
    char text[16];
    std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(draw(NonceGenerator())));
    return text;
}

std::string API::Signing::GenerateTimeStamp() { return GenerateTimeStamp(std::chrono::system_clock::now()); }

std::string API::Signing::GenerateTimeStamp(std::chrono::system_clock::time_point now) {
    // Integer arithmetic at the clock's own resolution, so that a half is exactly a half and a
    // moment just past a half is not cut back to it.
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    long long seconds = nanos / 1'000'000'000;
    long long rest = nanos % 1'000'000'000;
    // Division truncates toward zero, so a moment before the epoch leaves a negative rest; a
    // second is borrowed to bring it into 0 to 999,999,999. -0.5 s becomes second -1 with a rest
    // of 500,000,000.
    if (rest < 0) {
        rest += 1'000'000'000;
        --seconds;
    }
    // Rounds to the nearest second, and a half to the even one: 2.5 s gives 2, 3.5 s gives 4, and
    // one nanosecond over 2.5 s gives 3.
    if (rest > 500'000'000 || (rest == 500'000'000 && seconds % 2 != 0)) ++seconds;
    return std::to_string(seconds);
}

std::string API::Signing::UrlEncode(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, or a byte from 0x80 up could turn negative and index before hex. The encoding goes
    // byte by byte, in upper case: a space gives %20, and the two UTF-8 bytes of U+00E9 give
    // %C3%A9.
    for (const unsigned char c : value) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string API::Signing::UrlEncode(Pairs parameters) {
    // Sorted by name, since the server builds its base string from sorted parameters too; entries
    // with the same name keep the order they were added in.
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string joined;
    for (const auto& [name, value] : parameters) {
        if (!joined.empty()) joined += '&';
        joined += UrlEncode(name) + "=" + UrlEncode(value);
    }
    // The second encoding is part of the base string's format: a status of "a b" becomes
    // status=a%20b and then status%3Da%2520b.
    return UrlEncode(joined);
}

// Reduces an address to the part that is signed: scheme and host in lower case, a port only when
// it is not the scheme's default, and the path. User info, query and fragment are dropped, and a
// missing path becomes '/'. It throws std::runtime_error when the address is not absolute or its
// port is bad.
std::string API::Signing::NormalizeUrl(const std::string& url) {
    const auto notAbsolute = [&] { return std::runtime_error("not an absolute address: " + url); };
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) throw notAbsolute();
    const std::string scheme = ToLower(url.substr(0, schemeEnd));
    const bool schemeValid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                             std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                                 return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                             });
    if (!schemeValid) throw notAbsolute();

    const auto authorityStart = schemeEnd + 3;
    const auto authorityEnd = url.find_first_of("/?#", authorityStart);
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);

    // host, or [v6 address], then an optional :port
    std::string host = authority;
    std::string port;
    // A colon starts the port only after the closing bracket, since a v6 address is full of
    // colons: [v6]:81 splits into the host and 81, while a bare [v6] stays whole.
    const auto closing = authority.rfind(']');
    const auto colon = authority.rfind(':');
    if (colon != std::string::npos && (closing == std::string::npos || colon > closing)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) throw notAbsolute();
    if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        port.size() > 5)
        throw notAbsolute();

    std::string result = scheme + "://" + ToLower(host);
    if (!port.empty()) {
        // Going through a number drops leading zeros: 0443 on https is the default port and
        // disappears, 08080 on http becomes 8080.
        const long number = std::strtol(port.c_str(), nullptr, 10);
        if (number > 65535) throw notAbsolute();
        const bool isDefault = (scheme == "http" && number == 80) || (scheme == "https" && number == 443);
        if (!isDefault) result += ":" + std::to_string(number);
    }

    std::string path;
    if (authorityEnd != std::string::npos && url[authorityEnd] == '/') {
        const auto pathEnd = url.find_first_of("?#", authorityEnd);
        path = url.substr(authorityEnd, pathEnd - authorityEnd);
    }
    return result + (path.empty() ? "/" : path);
}

std::string API::Signing::SigningKey(const OAuthParameters& parameters) {
    const std::string* consumerSecret = parameters.Find("oauth_consumer_secret");
    if (!consumerSecret)
        throw std::runtime_error("OAuth parameters without the consumer secret cannot be signed");
    // Before a token exists its secret counts as empty, but the '&' stays: the key is then the
    // consumer secret followed by '&'.
    const std::string* tokenSecret = parameters.Find("oauth_token_secret");
    return UrlEncode(*consumerSecret) + "&" + (tokenSecret ? UrlEncode(*tokenSecret) : std::string());
}

std::string API::Signing::SignatureBaseString(const std::string& httpMethod, const std::string& url,
                                              const OAuthParameters& parameters) {
    // Secrets feed the key and must not appear in the text that is signed, so the names in
    // SecretParameters are filtered out here.
    Pairs Signed_;
    for (const auto& [name, value] : parameters.Entries()) {
        const bool secret =
            std::find(SecretParameters.begin(), SecretParameters.end(), name) != SecretParameters.end();
        if (!secret) Signed_.emplace_back(name, value);
    }
    // The two '&' written here separate the parts; those between the parameters are %26 by now, so
    // they cannot be mistaken for separators.
    return httpMethod + "&" + UrlEncode(NormalizeUrl(url)) + "&" + UrlEncode(std::move(Signed_));
}

std::string API::Signing::GenerateSignature(const std::string& httpMethod, const std::string& url,
                                            const OAuthParameters& parameters) {
    const std::string key = SigningKey(parameters);
    const std::string base = SignatureBaseString(httpMethod, url, parameters);
    hmac_sha1_ctx context;
    hmac_sha1_set_key(&context, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    hmac_sha1_update(&context, base.size(), reinterpret_cast<const std::uint8_t*>(base.data()));
    std::uint8_t digest[SHA1_DIGEST_SIZE];
    hmac_sha1_digest(&context, sizeof digest, digest);
    return Base64(digest, sizeof digest);
}

std::string API::Signing::GetFinalOAuthHeader(const std::string& httpRequestType, const std::string& url,
                                              OAuthParameters& parameters) {
    // Signed before oauth_signature joins the set, or the signature would have to cover itself.
    // The caller's parameters keep the addition.
    const std::string signature = GenerateSignature(httpRequestType, url, parameters);
    parameters.Add("oauth_signature", signature);
    std::string header = "OAuth realm=\"" + std::string(Realm) + "\"";
    for (const auto& [name, value] : parameters.Entries()) {
        const bool inHeader =
            std::find(OAuthParametersToIncludeInHeader.begin(), OAuthParametersToIncludeInHeader.end(),
                      name) != OAuthParametersToIncludeInHeader.end();
        if (!inHeader) continue;
        // Appended piece by piece: GCC 12 at -O3 sees a false overlap in "," + std::string.
        header += ',';
        header += UrlEncode(name);
        header += "=\"";
        header += UrlEncode(value);
        header += '"';
    }
    return header + ",oauth_signature=\"" + UrlEncode(signature) + "\"";
}

std::string API::Signing::GetHeaderWithAccessToken(const std::string& httpRequestType,
                                                   const std::string& apiURL, const std::string& consumerKey,
                                                   const std::string& consumerSecret,
                                                   const AccessTokenResponse& response,
                                                   OAuthParameters& parameters) {
    // parameters must already hold the request's own fields, such as status: the signature is made
    // from the set as it stands when GetFinalOAuthHeader runs.
    AddDefaultOAuthParams(parameters, consumerKey, consumerSecret);
    parameters.Add("oauth_token", response.Token.value_or(""));
    parameters.Add("oauth_token_secret", response.TokenSecret.value_or(""));
    return GetFinalOAuthHeader(httpRequestType, apiURL, parameters);
}

// ---- Answers ----

std::string API::Signing::FirstCapture(const std::string& body, const std::string& name) {
    // The first "name=" followed by at least one character other than '&' (the leftmost match of
    // the pattern name=([^&]+)); the value runs to the next '&'.
    const std::string key = name + "=";
    // In "a=&a=5" the first a= has no value and is passed over, so the result is 5. The '=' in the
    // key keeps oauth_token from matching oauth_token_secret. No match gives an empty string.
    for (auto at = body.find(key); at != std::string::npos; at = body.find(key, at + 1)) {
        const auto start = at + key.size();
        if (start < body.size() && body[start] != '&')
            return body.substr(start, body.find('&', start) - start);
    }
    return {};
}

std::string API::Signing::WithoutSecrets(const std::string& body) {
    // A token is as good as its secret to whoever reads the log: both go.
    std::string out = body;
    for (const std::string_view key :
         {std::string_view("oauth_token="), std::string_view("oauth_token_secret=")}) {
        // The names stay, so that the log shows which fields came: oauth_token=x&lang=en turns
        // into oauth_token=&lang=en. The search goes on behind the key just found.
        for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at + key.size())) {
            const std::size_t value = at + key.size();
            const std::size_t end = std::min(out.find('&', value), out.size());
            out.erase(value, end - value);
        }
    }
    return out;
}

std::string API::Signing::FailureMessage(const HttpRequest& request) {
    // The order of preference is Twitter's own message, then the transport error, then Twitter's
    // code. A message counts only when Shown leaves something of it.
    if (const auto read = TwitterErrors::FromJson(request.Text()); read && !read->errors.empty()) {
        const TwitterError& first = read->errors.front();
        if (first.message && !Shown(*first.message).empty()) return Shown(*first.message);
        if (!request.Error().empty()) return Shown(request.Error());
        return "Twitter reported error " + std::to_string(first.code) + ".";
    }
    if (!request.Error().empty()) return Shown(request.Error());
    if (request.Text().empty()) return std::string(NoAnswer);
    return std::string(UnreadableAnswer);
}

// Counts as UTF-16 would: a one-, two- or three-byte character is 1 and a four-byte one is 2.
// PostTweet holds the sum against 140.
std::size_t API::Signing::Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xxxxxxx one, 110xxxxx two, 1110xxxx
        // three, 11110xxx four. 0 marks a byte that cannot lead, such as a stray continuation
        // byte.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // A sequence cut off by the end of the text is malformed, and the test of i + length also
        // keeps text[i + k] in range.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            ++units;  // a malformed byte stands for one replacement character
            ++i;
            continue;
        }
        units += length == 4 ? 2 : 1;  // beyond the basic plane: a surrogate pair
        i += length;
    }
    return units;
}

// ---- Requests ----

HttpRequest API::Signing::WWWRequestToken(const std::string& consumerKey, const std::string& consumerSecret) {
    // "oob" asks for a PIN to be shown instead of a redirect. It goes into the form and the
    // parameters alike, since the signature has to cover the form's fields.
    const HttpRequest::Fields form = {{"oauth_callback", "oob"}};
    OAuthParameters parameters;
    AddDefaultOAuthParams(parameters, consumerKey, consumerSecret);
    parameters.Add("oauth_callback", "oob");
    const std::string url = RequestTokenURL();
    const std::string header = GetFinalOAuthHeader("POST", url, parameters);
    return HttpRequest::PostForm(url, form, {{"Authorization", header}});
}

HttpRequest API::Signing::WWWAccessToken(const std::string& consumerKey, const std::string& consumerSecret,
                                         const std::string& requestToken, const std::string& pin) {
    OAuthParameters parameters;
    AddDefaultOAuthParams(parameters, consumerKey, consumerSecret);
    parameters.Add("oauth_token", requestToken);
    parameters.Add("oauth_verifier", pin);
    const std::string url = AccessTokenURL();
    const std::string header = GetFinalOAuthHeader("POST", url, parameters);
    // One NUL byte: the exchange carries everything in its header.
    return HttpRequest::PostRaw(url, std::string(1, '\0'), {{"Authorization", header}});
}

// ---- Operations ----

Routine API::GetRequestToken(std::string consumerKey, std::string consumerSecret,
                             RequestTokenCallback callback) {
    // The arguments are taken by value and request lives in the coroutine's frame, so they are
    // still there after the wait.
    HttpRequest request;
    try {
        // Building can throw: without an API address, for one, NormalizeUrl refuses what is left
        // of the URL. The callback then hears of it before any waiting.
        request = WWWRequestToken(consumerKey, consumerSecret);
    } catch (const std::exception& e) {
        Log::Warning(std::string("GetRequestToken - failed. error : ") + e.what());
        Report(callback, false, std::nullopt, std::string(e.what()));
        co_return;
    }
    co_await WaitUntil{[&request] { return request.IsDone(); }};

    if (!request.Error().empty()) {
        Log::Warning("GetRequestToken - failed. error : " + Logged(request.Error()));
        Report(callback, false, std::nullopt, Shown(request.Error()));
        co_return;
    }
    const std::string& body = request.Text();
    RequestTokenResponse response;
    // FirstCapture gives an empty string for a field that is not there, so both optionals are set
    // and the test below looks at their text.
    response.Token = FirstCapture(body, "oauth_token");
    response.TokenSecret = FirstCapture(body, "oauth_token_secret");
    if (!response.Token->empty() && !response.TokenSecret->empty()) {
        if (ServerText::IsPlainToken(*response.Token) && ServerText::IsPlainToken(*response.TokenSecret)) {
            Report(callback, true, std::move(response), std::nullopt);
            co_return;
        }
        // Never a token: it would go into an address and a header as it stands.
        Log::Warning("GetRequestToken - failed. the token holds characters no token has");
        Report(callback, false, std::nullopt, std::string(UnreadableAnswer));
        co_return;
    }
    // One of the two fields may still be present here, hence WithoutSecrets before the body is
    // logged.
    Log::Warning("GetRequestToken - failed. response : " + Logged(WithoutSecrets(body)));
    Report(callback, false, std::nullopt, FailureMessage(request));
}

void API::OpenAuthorizationPage(const std::string& requestToken) {
    const std::string address = AuthorizationURL(requestToken);
    if (UrlOpener_)
        UrlOpener_(address);
    else
        Application::OpenURL(address);
}

bool API::HasApi() { return !BaseAddress().empty(); }

void API::OpenSharePage(std::string_view text) {
    // Encoded so that an '&' or '#' in the text cannot end it early in the address. Sharing this
    // way needs neither a token nor an API address.
    const std::string address = std::string(SharePageURL) + UrlEncode(text);
    if (UrlOpener_)
        UrlOpener_(address);
    else
        Application::OpenURL(address);
}

// An empty opener brings the engine's browser opener back; the choice holds for both pages.
void API::SetUrlOpener(UrlOpener opener) { UrlOpener_ = std::move(opener); }

Routine API::GetAccessToken(std::string consumerKey, std::string consumerSecret, std::string requestToken,
                            std::string pin, AccessTokenCallback callback) {
    HttpRequest request;
    try {
        request = WWWAccessToken(consumerKey, consumerSecret, requestToken, pin);
    } catch (const std::exception& e) {
        Log::Warning(std::string("GetAccessToken - failed. error : ") + e.what());
        Report(callback, false, std::nullopt, std::string(e.what()));
        co_return;
    }
    co_await WaitUntil{[&request] { return request.IsDone(); }};

    if (!request.Error().empty()) {
        Log::Warning("GetAccessToken - failed. error : " + Logged(request.Error()));
        Report(callback, false, std::nullopt, Shown(request.Error()));
        co_return;
    }
    const std::string& body = request.Text();
    AccessTokenResponse response;
    response.Token = FirstCapture(body, "oauth_token");
    response.TokenSecret = FirstCapture(body, "oauth_token_secret");
    response.UserId = FirstCapture(body, "user_id");
    response.ScreenName = FirstCapture(body, "screen_name");
    if (!response.Token->empty() && !response.TokenSecret->empty() && !response.UserId->empty() &&
        !response.ScreenName->empty()) {
        if (ServerText::IsPlainToken(*response.Token) && ServerText::IsPlainToken(*response.TokenSecret) &&
            ServerText::IsPlainToken(*response.UserId) && ServerText::IsPlainToken(*response.ScreenName)) {
            Report(callback, true, std::move(response), std::nullopt);
            co_return;
        }
        // The record is stored, signed with and shown: nothing but plain tokens may go in.
        Log::Warning("GetAccessToken - failed. the access record holds characters no token has");
        Report(callback, false, std::nullopt, std::string(UnreadableAnswer));
        co_return;
    }
    Log::Warning("GetAccessToken - failed. response : " + Logged(WithoutSecrets(body)));
    Report(callback, false, std::nullopt, FailureMessage(request));
}

Routine API::PostTweet(std::string text, std::string consumerKey, std::string consumerSecret,
                       std::optional<AccessTokenResponse> response, PostTweetCallback callback) {
    // Checked before anything is built, so a refused text costs no request. 70 four-byte
    // characters make 140 and pass; one more letter is refused.
    if (text.empty() || Utf16Length(text) > 140) {
        Log::Warning("PostTweet - text[" + Logged(text) + "] is empty or too long.");
        Report(callback, false, std::string(InvalidTweet));
        co_return;
    }
    HttpRequest request;
    try {
        // Thrown inside the try, so that a missing record is reported the way a failed signing is.
        if (!response) throw std::runtime_error("no access record to post with");
        OAuthParameters parameters;
        // The same text goes into the signed parameters and into the form: if they differed, the
        // signature would not fit the request.
        parameters.Add("status", text);
        const std::string url = PostTweetURL();
        const std::string header =
            GetHeaderWithAccessToken("POST", url, consumerKey, consumerSecret, *response, parameters);
        request = HttpRequest::PostForm(url, {{"status", text}}, {{"Authorization", header}});
    } catch (const std::exception& e) {
        Log::Warning(std::string("PostTweet - failed. ") + e.what());
        Report(callback, false, std::string(e.what()));
        co_return;
    }
    co_await WaitUntil{[&request] { return request.IsDone(); }};

    const std::string& body = request.Text();
    // The body is read even when Error() is empty, as an error list in it also means the post
    // failed.
    const auto read = TwitterErrors::FromJson(body);
    // A post that went through is answered with the status as JSON; anything else is a failure.
    if (request.Error().empty() && read && read->errors.empty()) {
        Report(callback, true, std::nullopt);
        co_return;
    }
    if (request.Error().empty())
        Log::Warning("PostTweet - failed. " + Logged(WithoutSecrets(body)));
    else
        Log::Warning("PostTweet - failed. " + Logged(request.Error()) + "\n" + Logged(WithoutSecrets(body)));
    Report(callback, false, FailureMessage(request));
}

}  // namespace Orvane::Twitter
