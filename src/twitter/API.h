// The game's own Twitter client: PIN-based (out-of-band) OAuth 1.0a with HMAC-SHA1, and the four
// operations the Twitter dialog uses, in the player's order: GetRequestToken, OpenAuthorizationPage,
// GetAccessToken with the PIN, then any number of PostTweet calls with the access record.
//
// The network operations are routines: the caller starts one as a routine of its own component,
// it sends one HTTPS request over the engine's HttpClient, waits for it and calls its callback
// exactly once. If the owning component goes away first (a scene reload), the routine and its
// request are dropped together and no callback runs. Nothing is kept between calls.
//
// The signing steps are in API::Signing; only the operations and their tests use them.
// No log line ever shows the consumer secret or a token secret.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/time/Routine.h"
#include "twitter/AccessTokenResponse.h"
#include "twitter/OAuthParameters.h"
#include "twitter/RequestTokenResponse.h"
#include "twitter/TwitterCallbacks.h"

namespace Orvane::Twitter {

namespace API {

// The message of Twitter's first error entry when a status is refused as a repeat.
inline constexpr std::string_view DuplicateTweet = "Status is a duplicate.";
// Reported, without any request, for an empty status or one over 140 UTF-16 code units.
inline constexpr std::string_view InvalidTweet = "Tweet is empty or too long.";
// Reported when a request ended without an answer body and without an error text.
inline constexpr std::string_view NoAnswer = "No answer from Twitter.";
// Reported when an answer holds neither the expected values nor a readable error entry.
inline constexpr std::string_view UnreadableAnswer = "The answer from Twitter could not be read.";

using UrlOpener = std::function<bool(const std::string& address)>;

// A routine that obtains a request token and reports it to callback.
ZEngine::Routine GetRequestToken(std::string consumerKey, std::string consumerSecret,
                                 RequestTokenCallback callback);
// Opens the authorisation page for requestToken (inserted as it is, not encoded) in the
// system's browser; the page shows the player a PIN.
void OpenAuthorizationPage(const std::string& requestToken);
// A routine that exchanges requestToken and the player's pin for an access record.
ZEngine::Routine GetAccessToken(std::string consumerKey, std::string consumerSecret, std::string requestToken,
                                std::string pin, AccessTokenCallback callback);
// A routine that posts text as a status with the access record. An empty text or one longer
// than 140 characters is refused with InvalidTweet before anything is sent; a missing access
// record is refused unsent too, with a message of its own.
ZEngine::Routine PostTweet(std::string text, std::string consumerKey, std::string consumerSecret,
                           std::optional<AccessTokenResponse> response, PostTweetCallback callback);

// Twitter's web share page, which takes the text of a tweet in its address: where a player
// posts when the game has no API address to reach (a web page without a relay).
inline constexpr std::string_view SharePageURL = "https://twitter.com/intent/tweet?text=";
// Whether an API address is configured; without one only the share page can post.
bool HasApi();
// Opens the share page with text (percent-encoded) in the system's browser.
void OpenSharePage(std::string_view text);

// Replaces how the authorisation page is opened (tests capture the address). An empty opener
// restores the default, the engine's Application::OpenURL.
void SetUrlOpener(UrlOpener opener);

// The steps of the operations: signing, endpoints, requests and reading answers.
namespace Signing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The parameters that go into the Authorization header (besides the signature).
inline constexpr std::array<std::string_view, 7> OAuthParametersToIncludeInHeader = {
    "oauth_version",      "oauth_nonce", "oauth_timestamp", "oauth_signature_method",
    "oauth_consumer_key", "oauth_token", "oauth_verifier"};
// The parameters kept out of the signature base string.
inline constexpr std::array<std::string_view, 3> SecretParameters = {"oauth_consumer_secret",
                                                                     "oauth_token_secret", "oauth_signature"};
inline constexpr std::string_view Realm = "Twitter API";

// The endpoints, on the configured API base address (read at each call, so tests can move it).
std::string BaseAddress();
std::string RequestTokenURL();
std::string AccessTokenURL();
std::string AuthorizationURL(const std::string& requestToken);
std::string PostTweetURL();

// Adds version, nonce, time stamp, signature method, consumer key and consumer secret.
void AddDefaultOAuthParams(OAuthParameters& parameters, const std::string& consumerKey,
                           const std::string& consumerSecret);
// 5 to 8 upper-case hex digits of a draw in [123400, 2147483647), no leading zeros; draws come
// from one generator seeded once from the system's entropy, so requests in one clock tick differ.
std::string GenerateNonce();
// Whole seconds since 1970 UTC, rounded to nearest with halves to even.
std::string GenerateTimeStamp();
std::string GenerateTimeStamp(std::chrono::system_clock::time_point now);
// Percent-encoding of RFC 5849 3.6 over the UTF-8 bytes: only A-Z a-z 0-9 - . _ ~ stay;
// escapes use upper-case hex. Empty gives empty.
std::string UrlEncode(std::string_view value);
// The pairs ordered by name, written name=value (each encoded), joined by '&', then encoded
// again as a whole: the third part of the base string.
std::string UrlEncode(Pairs parameters);
// scheme://host[:port]/path of an absolute address; the default port of http (80) and
// https (443) is left out, query and fragment always are. Throws std::runtime_error when the
// address is not absolute.
std::string NormalizeUrl(const std::string& url);
// The Base64 HMAC-SHA1 signature (28 characters). Throws std::runtime_error when parameters
// lack the consumer secret or url is not absolute.
std::string GenerateSignature(const std::string& httpMethod, const std::string& url,
                              const OAuthParameters& parameters);
// The signing key: encoded consumer secret, '&', encoded token secret (or nothing).
std::string SigningKey(const OAuthParameters& parameters);
// The signature base string: method & encoded normalised address & encoded parameters.
std::string SignatureBaseString(const std::string& httpMethod, const std::string& url,
                                const OAuthParameters& parameters);
// The Authorization header value: realm first, the header parameters that are present in
// ascending order, the signature last. Adds oauth_signature to parameters, so it throws
// when called twice on one set.
std::string GetFinalOAuthHeader(const std::string& httpRequestType, const std::string& url,
                                OAuthParameters& parameters);
// The header of a request made with an access record: the defaults plus its token and secret.
std::string GetHeaderWithAccessToken(const std::string& httpRequestType, const std::string& apiURL,
                                     const std::string& consumerKey, const std::string& consumerSecret,
                                     const AccessTokenResponse& response, OAuthParameters& parameters);

// The requests of the two token steps, already sent.
ZEngine::HttpRequest WWWRequestToken(const std::string& consumerKey, const std::string& consumerSecret);
ZEngine::HttpRequest WWWAccessToken(const std::string& consumerKey, const std::string& consumerSecret,
                                    const std::string& requestToken, const std::string& pin);

// The value of the first "name=" in body that has one (as the pattern name=([^&]+) would
// capture it), taken as it stands; empty when there is none.
std::string FirstCapture(const std::string& body, const std::string& name);
// body with the value of every oauth_token and oauth_token_secret parameter left out, for the log.
std::string WithoutSecrets(const std::string& body);
// The message of a failure: Twitter's first error entry, else the client's error text, else
// NoAnswer for an empty body, else UnreadableAnswer.
std::string FailureMessage(const ZEngine::HttpRequest& request);
// The length of UTF-8 text in UTF-16 code units (a malformed byte counts as one unit).
std::size_t Utf16Length(std::string_view text);

}  // namespace Signing

}  // namespace API

}  // namespace Orvane::Twitter
