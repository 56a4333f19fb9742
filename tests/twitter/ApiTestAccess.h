// The signing steps of the Twitter API, under the names the unit tests use.
#pragma once

#include "twitter/API.h"

namespace Orvane::Twitter {

// Each function passes its arguments to the function of the same name in API::Signing and returns
// what that returns. Nothing is computed here, so a test that calls these checks the real signing
// code; a changed signature there has to be followed here.
struct ApiTestAccess {
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Works on the caller's own object and returns nothing: the test reads the result from p.
    static void AddDefaultOAuthParams(OAuthParameters& p, const std::string& key, const std::string& secret) {
        API::Signing::AddDefaultOAuthParams(p, key, secret);
    }
    static std::string GenerateNonce() { return API::Signing::GenerateNonce(); }
    // With the moment passed in, a test can expect one exact string; the overload without
    // arguments leaves the moment to the signing code.
    static std::string GenerateTimeStamp(std::chrono::system_clock::time_point now) {
        return API::Signing::GenerateTimeStamp(now);
    }
    static std::string GenerateTimeStamp() { return API::Signing::GenerateTimeStamp(); }
    static std::string UrlEncode(std::string_view value) { return API::Signing::UrlEncode(value); }
    // The list is taken by value and moved on, so a caller's named list stays as it was.
    static std::string UrlEncode(Pairs pairs) { return API::Signing::UrlEncode(std::move(pairs)); }
    static std::string NormalizeUrl(const std::string& url) { return API::Signing::NormalizeUrl(url); }
    static std::string SigningKey(const OAuthParameters& p) { return API::Signing::SigningKey(p); }
    static std::string SignatureBaseString(const std::string& m, const std::string& u,
                                           const OAuthParameters& p) {
        return API::Signing::SignatureBaseString(m, u, p);
    }
    // Takes the same arguments as SignatureBaseString, and p is const in both, so a test can check
    // the base string and then the signature on the same parameters.
    static std::string GenerateSignature(const std::string& m, const std::string& u,
                                         const OAuthParameters& p) {
        return API::Signing::GenerateSignature(m, u, p);
    }
    // Here p is not const, so a test must be ready to find it changed after the call.
    static std::string GetFinalOAuthHeader(const std::string& m, const std::string& u, OAuthParameters& p) {
        return API::Signing::GetFinalOAuthHeader(m, u, p);
    }
    static std::string GetHeaderWithAccessToken(const std::string& m, const std::string& u,
                                                const std::string& key, const std::string& secret,
                                                const AccessTokenResponse& r, OAuthParameters& p) {
        return API::Signing::GetHeaderWithAccessToken(m, u, key, secret, r, p);
    }
    static std::string AuthorizationURL(const std::string& token) {
        return API::Signing::AuthorizationURL(token);
    }
    static std::string FirstCapture(const std::string& body, const std::string& name) {
        return API::Signing::FirstCapture(body, name);
    }
    static std::string WithoutSecrets(const std::string& body) { return API::Signing::WithoutSecrets(body); }
    static std::size_t Utf16Length(std::string_view text) { return API::Signing::Utf16Length(text); }
};

}  // namespace Orvane::Twitter
