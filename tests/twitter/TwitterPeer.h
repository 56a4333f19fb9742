// Starts the local HTTPS Twitter peer (tests/peer/twitter_peer.py) for one test, points the game's
// Twitter client and HTTP client at it (ZANDORO_TWITTER_API, ZANDORO_CA_FILE), and drives its
// fault modes through its control endpoints. Stopping it (the destructor) ends that one process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "twitter/AccessTokenResponse.h"

namespace ZEngine {
class HttpRequest;
}

class TwitterPeer {
  public:
    // The peer's built-in credentials (its command-line defaults).
    static constexpr const char* ConsumerKey = "peerconsumerkey0000000001";
    static constexpr const char* ConsumerSecret = "peerconsumersecret000000000000000000000000000000001";
    static constexpr const char* RequestToken = "req%2Dtoken";
    static constexpr const char* RequestSecret = "req-secret";
    static constexpr const char* Pin = "2718281";
    static constexpr const char* AccessToken = "12345-access%2Dtoken";
    static constexpr const char* AccessSecret = "access-secret";
    static constexpr const char* UserId = "12345";
    static constexpr const char* ScreenName = "zandoro_player";

    // Starts the peer with extra command-line arguments; throws std::runtime_error on failure.
    explicit TwitterPeer(const std::vector<std::string>& extraArgs = {});
    ~TwitterPeer();
    TwitterPeer(const TwitterPeer&) = delete;
    TwitterPeer& operator=(const TwitterPeer&) = delete;

    int Port() const { return Port_; }
    const std::string& CertFile() const { return CertFile_; }
    std::string BaseAddress() const { return "https://127.0.0.1:" + std::to_string(Port_); }

    // POSTs to /_peer/COMMAND and returns the JSON answer (fault, config, reset, requests, statuses).
    nlohmann::json Control(const std::string& command, const nlohmann::json& body = nlohmann::json::object());
    // Sets one fault: {"endpoint": ..., "mode": ..., ...}.
    void Fault(const nlohmann::json& fault) { Control("fault", fault); }
    // Every API request the peer has received, oldest first.
    std::vector<nlohmann::json> Requests();

  private:
    std::string Directory_;
    pid_t Pid_ = -1;
    int Output_ = -1;  // the read end of the peer's standard output
    int Port_ = 0;
    std::string CertFile_;
};

// Polls the HTTP client until request is done (a test without a game loop); false after limit.
bool FinishRequest(ZEngine::HttpRequest& request, std::chrono::seconds limit = std::chrono::seconds(60));

// The access the peer grants for its PIN, as the client keeps it after authorising.
inline Orvane::Twitter::AccessTokenResponse PeerAccess() {
    Orvane::Twitter::AccessTokenResponse record;
    record.Token = TwitterPeer::AccessToken;
    record.TokenSecret = TwitterPeer::AccessSecret;
    record.UserId = TwitterPeer::UserId;
    record.ScreenName = TwitterPeer::ScreenName;
    return record;
}
