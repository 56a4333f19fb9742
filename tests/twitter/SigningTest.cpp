// GCC 12 warns of uninitialised members inside std::regex when building with sanitizers; a false
// positive in the library's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>

#include "ApiTestAccess.h"

using namespace ZEngine;

using Orvane::Twitter::AccessTokenResponse;
using Orvane::Twitter::ApiTestAccess;
using Orvane::Twitter::OAuthParameters;
using namespace std::chrono;

namespace {

// The request of RFC 5849 section 1.2: a signed GET with the client's token credentials. The
// signature printed there, tR3+Ty81lMeYAr/Fid0kMTYa/WM=, was computed over the nonce, time stamp and
// oauth_version of the OAuth Core 1.0 example it came from; with the nonce "chapoH" and time stamp
// 137131202 printed beside it, HMAC-SHA1 gives MdpQcU8iPSUjWoN/UDMsK2sui9I= (checked with Python's
// hmac module). Both are reproduced.
OAuthParameters RfcExampleParameters(const char* nonce = "chapoH", const char* timestamp = "137131202") {
    // The secrets sit in the same set as the parameters that are sent. Signing takes the key from
    // them and has to keep them out of the base string.
    OAuthParameters p;
    p.Add("oauth_consumer_key", "dpf43f3p2l4k3l03");
    p.Add("oauth_consumer_secret", "kd24iq12o263ja94");
    p.Add("oauth_token", "nnpp935s01sl7vtp");
    p.Add("oauth_token_secret", "pfsferu6ol9j7j98");
    p.Add("oauth_signature_method", "HMAC-SHA1");
    p.Add("oauth_timestamp", timestamp);
    p.Add("oauth_nonce", nonce);
    p.Add("file", "vacation.jpg");
    p.Add("size", "original");
    return p;
}

// The query repeats file and size, which are also in the parameter set. Normalizing the address
// drops the query, so each enters the base string once, from the set.
const char* const RfcUrl = "http://photos.example.net/photos?file=vacation.jpg&size=original";

}  // namespace

TEST(OAuthSigning, ReproducesTheWorkedExampleOfRfc5849) {
    const auto p = RfcExampleParameters();
    // Three parts joined by two bare ampersands: method, encoded address, encoded parameter
    // string. Inside the third part the separators are escaped too, = as %3D and & as %26.
    EXPECT_EQ(ApiTestAccess::SignatureBaseString("GET", RfcUrl, p),
              "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
              "3Ddpf43f3p2l4k3l03"
              "%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202"
              "%26oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal");
    EXPECT_EQ(ApiTestAccess::SigningKey(p), "kd24iq12o263ja94&pfsferu6ol9j7j98");
    EXPECT_EQ(ApiTestAccess::GenerateSignature("GET", RfcUrl, p), "MdpQcU8iPSUjWoN/UDMsK2sui9I=");

    // oauth_version is signed like the other parameters, so it has to be added here to reach the
    // older signature; the first example goes without it.
    auto original = RfcExampleParameters("kllo9940pd9333jh", "1191242096");
    original.Add("oauth_version", "1.0");
    EXPECT_EQ(ApiTestAccess::GenerateSignature("GET", RfcUrl, original), "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
}

TEST(OAuthSigning, UrlEncodeKeepsOnlyUnreservedCharacters) {
    // Escaping works on bytes, not characters: é is C3 A9 in UTF-8 and gives two escapes, the taco
    // gives four. Characters that many encoders leave alone, such as * ' ( ) and !, must be
    // escaped as well, or the server would compute another signature.
    const std::pair<const char*, const char*> cases[] = {
        {"a b!~(c)", "a%20b%21~%28c%29"},
        {"*", "%2A"},
        {"'", "%27"},
        {"$", "%24"},
        {"\xC3\xA9", "%C3%A9"},  // é
        {"%", "%25"},
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"+/=&?#:@,;[]", "%2B%2F%3D%26%3F%23%3A%40%2C%3B%5B%5D"},
        {"\xF0\x9F\x8C\xAE", "%F0%9F%8C%AE"},  // a taco, beyond the basic plane
        {"\n\x7F", "%0A%7F"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ApiTestAccess::UrlEncode(std::string_view(in)), out) << in;
}

TEST(OAuthSigning, UrlEncodeEscapesAreAlwaysUpperCase) {
    std::string every;
    // Starts at 1, so the string holds the 255 byte values other than NUL.
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    const std::string encoded = ApiTestAccess::UrlEncode(std::string_view(every));
    // Finds a lower-case letter in either digit of an escape: the optional upper-case digit lets
    // the match reach the second one.
    EXPECT_FALSE(std::regex_search(encoded, std::regex("%[0-9A-F]?[a-f]")));
    // The unreserved ones are 52 letters, 10 digits and the four marks - . _ ~. The other 189
    // bytes take three characters each, so the size is 66 + 567 = 633.
    EXPECT_EQ(encoded.size(), 66u + 3u * (255u - 66u));  // 66 unreserved characters stay single
}

TEST(OAuthSigning, ParameterStringIsSortedJoinedAndEncodedAgain) {
    // Sorting is by byte value, so B comes before a. Names and values are encoded first and the
    // joined string once more: "x y" becomes x%20y and then x%2520y, while the joining = and & are
    // encoded once, to %3D and %26.
    EXPECT_EQ(ApiTestAccess::UrlEncode(ApiTestAccess::Pairs{{"b", "x y"}, {"a", "1"}, {"B", "é"}}),
              "B%3D%25C3%25A9%26a%3D1%26b%3Dx%2520y");
    EXPECT_EQ(ApiTestAccess::UrlEncode(ApiTestAccess::Pairs{}), "");
}

TEST(OAuthSigning, NormalizeUrlKeepsOnlyNonDefaultPortsAndDropsQuery) {
    // Whether a port is the default depends on the scheme, so 443 goes from https but stays on
    // http, and 80 the other way round. Scheme and host become lower case while the path keeps its
    // case. An empty path becomes "/", and user information and fragment are dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"https://api.twitter.com:443/oauth/request_token", "https://api.twitter.com/oauth/request_token"},
        {"http://example.com:80/a", "http://example.com/a"},
        {"https://127.0.0.1:8443/1.1/statuses/update.json?x=1",
         "https://127.0.0.1:8443/1.1/statuses/update.json"},
        {"http://example.com:443/a", "http://example.com:443/a"},
        {"https://example.com:80/a", "https://example.com:80/a"},
        {"HTTPS://Example.COM/Path/Case?q#frag", "https://example.com/Path/Case"},
        {"https://example.com", "https://example.com/"},
        {"https://example.com?q=1", "https://example.com/"},
        {"https://user:pw@example.com:444/p", "https://example.com:444/p"},
        {"https://[::1]:8080/p", "https://[::1]:8080/p"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ApiTestAccess::NormalizeUrl(in), out) << in;
}

TEST(OAuthSigning, NormalizeUrlRefusesAddressesThatAreNotAbsolute) {
    // In order: no scheme, no scheme before a host, an empty scheme, an empty host, a port with
    // letters, a port above 65535, and a scheme that starts with a digit.
    for (const char* bad : {"/oauth/request_token", "api.twitter.com/x", "://host/x", "https:///x",
                            "https://host:12ab/x", "https://host:70000/x", "1http://host/x"})
        EXPECT_THROW(ApiTestAccess::NormalizeUrl(bad), std::runtime_error) << bad;
}

TEST(OAuthSigning, SigningKeyWithAndWithoutTokenSecret) {
    OAuthParameters p;
    p.Add("oauth_consumer_secret", "con sumer&");
    // The separating & stays even when there is no token secret yet, as in the first step of the
    // flow. An & inside a secret becomes %26, so it can't be taken for the separator.
    EXPECT_EQ(ApiTestAccess::SigningKey(p), "con%20sumer%26&");
    p.Add("oauth_token_secret", "to~ken/");
    EXPECT_EQ(ApiTestAccess::SigningKey(p), "con%20sumer%26&to~ken%2F");
}

TEST(OAuthSigning, SignatureNeedsTheConsumerSecretAndAnAbsoluteAddress) {
    OAuthParameters p;
    p.Add("oauth_consumer_key", "key");
    // The consumer secret is the required half of the key; without it signing throws rather than
    // using an empty key.
    EXPECT_THROW(ApiTestAccess::GenerateSignature("POST", "https://h/x", p), std::runtime_error);
    p.Add("oauth_consumer_secret", "secret");
    EXPECT_THROW(ApiTestAccess::GenerateSignature("POST", "not an address", p), std::runtime_error);
    const auto signature = ApiTestAccess::GenerateSignature("POST", "https://h/x", p);
    // HMAC-SHA1 yields 20 bytes. Base64 turns them into seven groups of four characters, and the
    // last group holds only two bytes, hence the single = at the end.
    EXPECT_EQ(signature.size(), 28u);
    EXPECT_EQ(signature.back(), '=');
}

TEST(OAuthSigning, SecretsNeverReachTheBaseString) {
    auto p = RfcExampleParameters();
    // A signature left over in the set must not be signed again, or the result would depend on an
    // earlier one.
    p.Add("oauth_signature", "old");
    const auto base = ApiTestAccess::SignatureBaseString("POST", "https://h/x", p);
    // Also catches the names oauth_consumer_secret and oauth_token_secret, not just their values.
    EXPECT_EQ(base.find("secret"), std::string::npos);
    EXPECT_EQ(base.find("kd24iq12o263ja94"), std::string::npos);
    EXPECT_EQ(base.find("pfsferu6ol9j7j98"), std::string::npos);
    // The encoded = is part of the search text because oauth_signature_method begins the same way
    // and does belong in the base string.
    EXPECT_EQ(base.find("oauth_signature%3D"), std::string::npos);
    EXPECT_TRUE(base.starts_with("POST&https%3A%2F%2Fh%2Fx&"));
}

TEST(OAuthSigning, HeaderHasRealmFirstSortedHeaderParametersAndSignatureLast) {
    OAuthParameters p;
    p.Add("oauth_version", "1.0");
    p.Add("oauth_nonce", "1E208");
    p.Add("oauth_timestamp", "1700000000");
    p.Add("oauth_signature_method", "HMAC-SHA1");
    p.Add("oauth_consumer_key", "ck");
    p.Add("oauth_consumer_secret", "cs");
    p.Add("oauth_token", "to ken");
    p.Add("oauth_verifier", "1234");
    p.Add("oauth_token_secret", "ts");
    p.Add("oauth_callback", "oob");
    p.Add("status", "hello");
    // Computed before the header is built, because building it adds oauth_signature to the set.
    const std::string expectedSignature = ApiTestAccess::GenerateSignature("POST", "https://h/x", p);
    const std::string header = ApiTestAccess::GetFinalOAuthHeader("POST", "https://h/x", p);
    // oauth_callback and status were in the set but are missing from the header, as are both
    // secrets. The signature comes after the sorted parameters and is percent-encoded, since
    // Base64 may hold +, / and =.
    EXPECT_EQ(header,
              "OAuth realm=\"Twitter API\",oauth_consumer_key=\"ck\",oauth_nonce=\"1E208\","
              "oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"1700000000\",oauth_token=\"to%20ken\","
              "oauth_verifier=\"1234\",oauth_version=\"1.0\",oauth_signature=\"" +
                  ApiTestAccess::UrlEncode(expectedSignature) + "\"");
    // Stops the test here if the signature is absent, because the next line dereferences the
    // pointer.
    ASSERT_NE(p.Find("oauth_signature"), nullptr);
    EXPECT_EQ(*p.Find("oauth_signature"), expectedSignature);
    // The set served its one header.
    EXPECT_THROW(ApiTestAccess::GetFinalOAuthHeader("POST", "https://h/x", p), std::runtime_error);
}

TEST(OAuthSigning, HeaderOfAnAccessRecordCarriesItsTokenAndSignsWithItsSecret) {
    AccessTokenResponse record;
    record.Token = "access-token";
    record.TokenSecret = "access-secret";
    OAuthParameters p;
    p.Add("status", "hi there");
    const auto header = ApiTestAccess::GetHeaderWithAccessToken("POST", "https://h/1.1/statuses/update.json",
                                                                "ck", "cs", record, p);
    // The call has filled p with the consumer secret and the record's token secret, so the key can
    // be rebuilt from the set afterwards.
    EXPECT_EQ(ApiTestAccess::SigningKey(p), "cs&access-secret");
    EXPECT_NE(header.find(",oauth_token=\"access-token\","), std::string::npos);
    EXPECT_EQ(header.find("oauth_verifier"), std::string::npos);
    EXPECT_EQ(header.find("status"), std::string::npos);
    // Covers the record's secret as well as the two parameter names that contain the word.
    EXPECT_EQ(header.find("secret"), std::string::npos);
    // The whole header must match, so an extra parameter fails. Nonce and time stamp vary from run
    // to run and are checked by form only; the closing %3D is the encoded Base64 padding.
    EXPECT_TRUE(std::regex_match(
        header, std::regex("OAuth realm=\"Twitter API\",oauth_consumer_key=\"ck\",oauth_nonce=\"[0-9A-F]+\","
                           "oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"[0-9]+\","
                           "oauth_token=\"access-token\",oauth_version=\"1.0\","
                           "oauth_signature=\"[A-Za-z0-9%]+%3D\"")))
        << header;
}

TEST(OAuthSigning, DefaultParametersAreAddedOnceOnly) {
    OAuthParameters p;
    ApiTestAccess::AddDefaultOAuthParams(p, "ck", "cs");
    // The four checked by value below, plus a nonce and a time stamp, which change with each call.
    EXPECT_EQ(p.Size(), 6u);
    EXPECT_EQ(*p.Find("oauth_version"), "1.0");
    EXPECT_EQ(*p.Find("oauth_signature_method"), "HMAC-SHA1");
    EXPECT_EQ(*p.Find("oauth_consumer_key"), "ck");
    EXPECT_EQ(*p.Find("oauth_consumer_secret"), "cs");
    // Caught by hand instead of with EXPECT_THROW because the message has to be examined: it must
    // not repeat the secret passed in.
    try {
        ApiTestAccess::AddDefaultOAuthParams(p, "ck", "a-secret-value");
        FAIL() << "a second call must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).find("a-secret-value"), std::string::npos);
    }
}

TEST(OAuthSigning, TimeStampRoundsHalvesToEven) {
    const auto at = [](long long micros) { return system_clock::time_point(microseconds(micros)); };
    // Only exact halves look at whether the second is even; one microsecond to either side rounds
    // to the nearest second as usual.
    const std::pair<long long, const char*> cases[] = {
        {1'700'000'000'500'000, "1700000000"},  // even second + 0.5 stays
        {1'700'000'001'500'000, "1700000002"},  // odd second + 0.5 goes up
        {1'700'000'000'499'999, "1700000000"}, {1'700'000'000'500'001, "1700000001"},
        {1'700'000'001'000'000, "1700000001"}, {0, "0"},
    };
    for (const auto& [micros, text] : cases)
        EXPECT_EQ(ApiTestAccess::GenerateTimeStamp(at(micros)), text) << micros;
    // The clock ticks finer than microseconds: a moment a few nanoseconds past the half of an
    // even second is above the half and goes up.
    const auto atNanos = [](long long nanos) {
        // The cast converts to the clock's own tick. A tick of a whole microsecond would cut off
        // the extra 400 ns and turn the first case below into an exact half, which rounds down.
        return system_clock::time_point(duration_cast<system_clock::duration>(nanoseconds(nanos)));
    };
    EXPECT_EQ(ApiTestAccess::GenerateTimeStamp(atNanos(1'700'000'000'500'000'400)), "1700000001");
    EXPECT_EQ(ApiTestAccess::GenerateTimeStamp(atNanos(1'700'000'000'499'999'600)), "1700000000");
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const auto stamp = std::stoll(ApiTestAccess::GenerateTimeStamp());
    EXPECT_GE(stamp, now);
    // now is cut to whole seconds while the stamp is rounded and taken later. With now read at
    // 100.9 s and the stamp at 101.6 s the values are 100 and 102.
    EXPECT_LE(stamp, now + 2);
}

TEST(OAuthSigning, NoncesAreUpperCaseHexInRangeAndDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const auto nonce = ApiTestAccess::GenerateNonce();
        // Five to eight digits without a leading zero: the lower bound 123400 is 1E208 and the
        // upper bound 2147483646 is 7FFFFFFE. Asserted first, because std::stoll throws on text
        // that holds no number.
        ASSERT_TRUE(std::regex_match(nonce, std::regex("[1-9A-F][0-9A-F]{4,7}"))) << nonce;
        const auto value = std::stoll(nonce, nullptr, 16);
        EXPECT_GE(value, 123400);
        EXPECT_LE(value, 2147483646);
        // The set merges equal nonces, so its size counts the distinct ones; one repeat in 2000
        // draws is still accepted below.
        seen.insert(nonce);
    }
    // Drawn back to back in one clock tick, the nonces still differ (a chance repeat is ~1e-3).
    EXPECT_GE(seen.size(), 1999u);
}

TEST(OAuthSigning, AuthorizationAddressHoldsTheTokenUnencoded) {
    // The address ends in a slash to show that it is not doubled before the path.
    setenv("ZANDORO_TWITTER_API", "https://peer.test:8443/", 1);
    // The token goes in as it stands: %2D does not become %252D, and the blank remains.
    EXPECT_EQ(ApiTestAccess::AuthorizationURL("a%2Db c"),
              "https://peer.test:8443/oauth/authenticate?oauth_token=a%2Db c");
    unsetenv("ZANDORO_TWITTER_API");
}

TEST(OAuthAnswers, ValuesAreTheFirstCaptureOfNameEqualsNonAmpersands) {
    // The value needs at least one character, so an empty first oauth_token is passed over and
    // "second" is found. The name isn't tied to the start of a field, so xoauth_token=z gives z.
    // oauth_token doesn't match inside oauth_token_secret=, because the = must follow the name
    // directly.
    const struct {
        const char* body;
        const char* name;
    } cases[] = {
        {"oauth_token=a&oauth_token_secret=b&oauth_callback_confirmed=true", "oauth_token"},
        {"oauth_token=a&oauth_token_secret=b&oauth_callback_confirmed=true", "oauth_token_secret"},
        {"oauth_token_secret=b&oauth_token=a", "oauth_token"},
        {"oauth_token=&oauth_token=second", "oauth_token"},
        {"oauth_token=", "oauth_token"},
        {"", "oauth_token"},
        {"xoauth_token=z", "oauth_token"},
        {"screen_name=a%2Db\nc&user_id=1", "screen_name"},
        {"user_id=7", "screen_name"},
        {"{\"errors\":[]}", "oauth_token"},
    };
    for (const auto& c : cases) {
        std::smatch match;
        // Kept in a named string because the match holds iterators into it, which must stay valid
        // until the capture is read.
        const std::string body = c.body;
        const std::string expected =
            std::regex_search(body, match, std::regex(std::string(c.name) + "=([^&]+)")) ? match[1].str()
                                                                                         : "";
        EXPECT_EQ(ApiTestAccess::FirstCapture(body, c.name), expected) << body << " / " << c.name;
    }
    // A fixed expectation beside the computed ones: the escape is returned undecoded.
    EXPECT_EQ(ApiTestAccess::FirstCapture("oauth_token=ab%2Dcd&x=1", "oauth_token"), "ab%2Dcd");
}

TEST(OAuthSigning, LoggedBodiesLeaveOutTokensAndTheirSecrets) {
    // Only the values go; names and separators stay, so a log still shows which fields an answer
    // had. Repeated fields are each emptied, and a value may end at the end of the body instead of
    // at an &.
    const std::pair<const char*, const char*> cases[] = {
        {"oauth_token=t0k&oauth_token_secret=s3cr3t&user_id=1", "oauth_token=&oauth_token_secret=&user_id=1"},
        {"x=1&oauth_token_secret=abc", "x=1&oauth_token_secret="},
        {"oauth_token_secret=a&oauth_token_secret=b&c", "oauth_token_secret=&oauth_token_secret=&c"},
        {"user_id=1&oauth_token=last", "user_id=1&oauth_token="},
        {"oauth_token=&oauth_token=x", "oauth_token=&oauth_token="},
        {"no secrets here", "no secrets here"},
    };
    for (const auto& [body, logged] : cases) EXPECT_EQ(ApiTestAccess::WithoutSecrets(body), logged) << body;
}

TEST(OAuthSigning, TweetLengthCountsUtf16CodeUnits) {
    // Characters up to U+FFFF count one and those beyond count two, as a surrogate pair. An
    // invalid byte counts one, so FF followed by a gives 2.
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9", 1},
        {"\xE2\x82\xAC", 1},
        {"\xF0\x9F\x8C\xAE", 2},
        {"\xFF"
         "a",
         2},
    };
    for (const auto& [text, units] : cases) EXPECT_EQ(ApiTestAccess::Utf16Length(text), units) << text;
}
