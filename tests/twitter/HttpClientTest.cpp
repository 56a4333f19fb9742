/*
 * Drives HttpRequest against a TwitterPeer on this machine, whose /echo answers with the headers
 * and the body in hex that it received, and whose query asks for a status, a delay or a dropped
 * connection. A test makes a request, lets FinishRequest bring it to its end and then reads error,
 * status and text. Where a request must be refused unsent, IsDone is checked straight after it is
 * made. The HttpClient, its timeouts and ZANDORO_CA_FILE are shared by the whole process.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "TwitterPeer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

using namespace ZEngine;

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// GoogleTest builds a new fixture for each test, so each has a peer of its own.
class HttpClientTest : public ::testing::Test {
  protected:
    std::string Echo(const std::string& query = "") { return peer.BaseAddress() + "/echo" + query; }
    TwitterPeer peer;
};

}  // namespace

// A space becomes %20 and not +, ~ stays as it is, and é is encoded as its two UTF-8 bytes,
// %C3%A9. An empty value keeps its equals sign, and an empty form gives an empty string.
TEST(HttpForm, EncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(HttpRequest::EncodeForm({{"status", "I just got 12 points! a+b=c & ~é"}, {"x", ""}}),
              "status=I%20just%20got%2012%20points%21%20a%2Bb%3Dc%20%26%20~%C3%A9&x=");
    EXPECT_EQ(HttpRequest::EncodeForm({}), "");
}

TEST_F(HttpClientTest, PostsAFormWithHeadersAndDeliversTheAnswer) {
    auto request = HttpRequest::PostForm(Echo(), {{"status", "a b&c"}}, {{"Authorization", "OAuth x=\"1\""}});
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Error(), "");  // empty while under way, too
    ASSERT_TRUE(FinishRequest(request));
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.StatusCode(), 200);
    const auto echo = json::parse(request.Text());
    EXPECT_EQ(echo["headers"]["Authorization"], "OAuth x=\"1\"");
    EXPECT_EQ(echo["headers"]["Content-Type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(echo["body_hex"], "7374617475733d612532306225323663");  // status=a%20b%26c
    EXPECT_EQ(HttpClient::Instance().ActiveCount(), 0u);
}

TEST_F(HttpClientTest, PostsARawBodyByteForByte) {
    // The length is given because a string made from the literal alone would end at the leading
    // zero byte.
    auto request = HttpRequest::PostRaw(Echo(), std::string("\0\x01z", 3));
    ASSERT_TRUE(FinishRequest(request));
    ASSERT_EQ(request.Error(), "");
    const auto echo = json::parse(request.Text());
    EXPECT_EQ(echo["body_hex"], "00017a");
    EXPECT_EQ(echo["headers"]["Content-Type"], "application/octet-stream");
}

// The server did answer, so status and text stay readable beside the error; 78 is the hex of the
// "x" that was sent.
TEST_F(HttpClientTest, AnErrorStatusIsAnErrorButKeepsTheBody) {
    auto request = HttpRequest::PostRaw(Echo("?status=403"), "x");
    ASSERT_TRUE(FinishRequest(request));
    EXPECT_EQ(request.StatusCode(), 403);
    EXPECT_EQ(request.Error(), "HTTP 403 Forbidden");
    EXPECT_EQ(json::parse(request.Text())["body_hex"], "78");
}

TEST_F(HttpClientTest, CertificatesAreVerified) {
    unsetenv("ZANDORO_CA_FILE");  // the peer's certificate is trusted by nobody now
    auto request = HttpRequest::PostRaw(Echo(), "x");
    ASSERT_TRUE(FinishRequest(request));
    // The transfer fails in the TLS handshake, before an HTTP answer exists, hence status 0 and no
    // text.
    EXPECT_NE(request.Error(), "");
    EXPECT_EQ(request.StatusCode(), 0);
    EXPECT_EQ(request.Text(), "");

    setenv("ZANDORO_CA_FILE", "/nonexistent/peer.pem", 1);
    auto unreadable = HttpRequest::PostRaw(Echo(), "x");
    ASSERT_TRUE(unreadable.IsDone());  // refused before anything is sent
    EXPECT_NE(unreadable.Error().find("ZANDORO_CA_FILE"), std::string::npos);
    EXPECT_NE(unreadable.Error().find("/nonexistent/peer.pem"), std::string::npos);

    // The variable is read anew for each request: with the peer's certificate named again, the
    // same post succeeds without a restart.
    setenv("ZANDORO_CA_FILE", peer.CertFile().c_str(), 1);
    auto trusted = HttpRequest::PostRaw(Echo(), "x");
    ASSERT_TRUE(FinishRequest(trusted));
    EXPECT_EQ(trusted.Error(), "");
}

TEST_F(HttpClientTest, ACertificateBundleThatIsNotARegularFileIsRefusedAtOnce) {
    const std::string fifo = peer.CertFile() + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: a blocking read would freeze the game
    // The two paths go wrong differently when read: the fifo would block, and /dev/zero would
    // never end.
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        setenv("ZANDORO_CA_FILE", path.c_str(), 1);
        auto request = HttpRequest::PostRaw(Echo(), "x");
        ASSERT_TRUE(request.IsDone());
        EXPECT_NE(request.Error().find("not a regular file"), std::string::npos) << request.Error();
    }
    ::unlink(fifo.c_str());
    // The environment belongs to the process, so the last bad path would otherwise still be set
    // after this test.
    setenv("ZANDORO_CA_FILE", peer.CertFile().c_str(), 1);
}

TEST_F(HttpClientTest, OnlyA2xxAnswerIsASuccessAndRedirectsAreNotFollowed) {
    struct Case {
        int status;
        const char* error;
    };
    // A redirect shows up with its own status, which it could not if it had been followed. 399 has
    // no standard phrase, so its error is expected to begin with the number alone.
    for (const Case c :
         {Case{200, ""}, Case{201, ""}, Case{301, "HTTP 301 Moved Permanently"}, Case{302, "HTTP 302 Found"},
          Case{303, "HTTP 303 See Other"}, Case{307, "HTTP 307 Temporary Redirect"}, Case{399, "HTTP 399"}}) {
        SCOPED_TRACE(c.status);
        auto request = HttpRequest::PostRaw(Echo("?status=" + std::to_string(c.status)), "x");
        ASSERT_TRUE(FinishRequest(request));
        EXPECT_EQ(request.StatusCode(), c.status);
        if (*c.error == '\0') {
            EXPECT_EQ(request.Error(), "");
        } else {
            // rfind with position 0 matches only at the start, so the error may go on after the
            // expected words.
            EXPECT_EQ(request.Error().rfind(c.error, 0), 0u) << request.Error();
        }
    }
}

TEST_F(HttpClientTest, TheTotalTimeoutEndsASlowAnswer) {
    // The first value limits connecting, the second the whole request: 1 s in total against an
    // answer held back for 5 s.
    HttpClient::Instance().SetTimeouts(2s, 1s);
    auto request = HttpRequest::PostRaw(Echo("?delay=5"), "x");
    ASSERT_TRUE(FinishRequest(request, 20s));
    EXPECT_NE(request.Error().find("timed out"), std::string::npos) << request.Error();
    EXPECT_EQ(request.StatusCode(), 0);
}

TEST_F(HttpClientTest, TheConnectTimeoutCoversAServerThatNeverShakesHands) {
    // A socket that listens but never accepts: the kernel completes the TCP handshake, the TLS
    // handshake never comes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port stays 0, so bind picks a free one and getsockname reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    // With 20 s allowed in total, only the 500 ms for connecting can end the request within the 5
    // s waited below.
    HttpClient::Instance().SetTimeouts(500ms, 20s);
    auto request =
        HttpRequest::PostRaw("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", "x");
    // Well before the default 10 s would end it: the setting took.
    ASSERT_TRUE(FinishRequest(request, 5s));
    close(listener);
    // curl words the two apart: "SSL connection timeout" (or "Connection timed out") here,
    // "Operation timed out" for the total.
    const std::string& error = request.Error();
    // The first letter is left out so that "Connection" and "connection" both match.
    EXPECT_TRUE(error.find("onnection timeout") != std::string::npos ||
                error.find("onnection timed out") != std::string::npos)
        << error;
}

TEST_F(HttpClientTest, ADroppedOrRefusedConnectionIsAnError) {
    auto dropped = HttpRequest::PostRaw(Echo("?drop=1"), "x");
    ASSERT_TRUE(FinishRequest(dropped));
    EXPECT_NE(dropped.Error(), "");
    EXPECT_EQ(dropped.StatusCode(), 0);

    // Port 1 on the loopback has no listener.
    auto refused = HttpRequest::PostRaw("https://127.0.0.1:1/echo", "x");
    ASSERT_TRUE(FinishRequest(refused));
    EXPECT_NE(refused.Error(), "");
}

TEST_F(HttpClientTest, DestroyingARequestAbortsItsTransfer) {
    {
        auto request = HttpRequest::PostRaw(Echo("?delay=3"), "x");
        // A few polls get the transfer going without waiting for it; the answer is held back for 3
        // s, so it is still active afterwards.
        for (int i = 0; i < 10; ++i) HttpClient::Instance().Poll();
        EXPECT_EQ(HttpClient::Instance().ActiveCount(), 1u);
    }
    // Leaving the block destroyed the request, and that alone must take its transfer out of the
    // client.
    EXPECT_EQ(HttpClient::Instance().ActiveCount(), 0u);
    HttpClient::Instance().Poll();  // nothing left that could point at the gone request

    auto request = HttpRequest::PostRaw(Echo("?delay=3"), "x");
    // Unlike destruction, Abort leaves an object that can still be asked: it is done and carries
    // an error.
    request.Abort();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "Request aborted.");
    EXPECT_EQ(HttpClient::Instance().ActiveCount(), 0u);
}

TEST_F(HttpClientTest, AHeaderWithALineBreakIsRefusedUnsent) {
    // Sent as it is, the line break would end the first header and make the rest a header of its
    // own.
    auto request = HttpRequest::PostRaw(Echo(), "x", {{"Authorization", "OAuth\r\nX-Injected: 1"}});
    EXPECT_TRUE(request.IsDone());
    EXPECT_NE(request.Error(), "");
    EXPECT_EQ(HttpClient::Instance().ActiveCount(), 0u);
}

// The slow request starts first and still ends last; if the client worked through them one by one,
// the quick one would have to wait out the 2 s.
TEST_F(HttpClientTest, RequestsRunSideBySide) {
    auto slow = HttpRequest::PostRaw(Echo("?delay=2"), "slow");
    auto quick = HttpRequest::PostRaw(Echo(), "quick");
    ASSERT_TRUE(FinishRequest(quick));
    EXPECT_FALSE(slow.IsDone());
    ASSERT_TRUE(FinishRequest(slow));
    EXPECT_EQ(slow.Error(), "");
}

// A body of MaxResponseBytes / 2 + 1024 bytes comes back as MaxResponseBytes + 2048 hex digits.
// The request must fail, and the text kept must not exceed the limit.
TEST_F(HttpClientTest, AnAnswerLargerThanTheLimitFailsTheRequest) {
    // The echo answers with the body in hex: twice its size, well over the limit.
    auto request = HttpRequest::PostRaw(Echo(), std::string(HttpClient::MaxResponseBytes / 2 + 1024, 'a'));
    ASSERT_TRUE(FinishRequest(request));
    EXPECT_EQ(request.Error(), "The answer was too large.");
    EXPECT_LE(request.Text().size(), HttpClient::MaxResponseBytes);
}

TEST_F(HttpClientTest, PlainHttpIsRefusedUnsentExceptToLoopback) {
    for (const char* address :
         {"http://example.org/echo", "http://127.0.0.1@example.org/", "ftp://127.0.0.1/"}) {
        auto request = HttpRequest::PostRaw(address, "x");
        EXPECT_TRUE(request.IsDone()) << address << " was sent";
        EXPECT_EQ(request.Error(), "Only https addresses are requested.") << address;
        EXPECT_EQ(request.StatusCode(), 0);
    }
}

TEST(HttpAddress, PlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://api.example.org/x", true},
        {"http://127.0.0.1:8420/api/runs", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:8420", true},
        {"http://[::1]:8420/api", true},
        {"http://example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://127.0.0.1@example.org/", false},
        {"http://localhost.example.org/", false},
        {"http://[::1].example.org/", false},
        {"http://[::2]/", false},
        {"http://127.0.0/", false},
        {"http://1270.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"HTTP://127.0.0.1/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpRequest::AddressAllowed(c.url), c.allowed) << c.url;
}
