// What the game needs of a Facebook platform: initialise, log in for publishing, share a link.
// FB forwards to one of these; tests put in their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ZEngine {

class FacebookPlatform {
  public:
    using InitCallback = std::function<void()>;
    using LoginCallback = std::function<void()>;  // the result is read through IsLoggedIn
    using ShareCallback = std::function<void(bool shared)>;

    virtual ~FacebookPlatform() = default;
    virtual bool IsInitialized() const = 0;
    // Throws std::runtime_error when Facebook sharing is unavailable.
    virtual void Init(InitCallback onInitComplete) = 0;
    virtual void LogInWithPublishPermissions(const std::optional<std::vector<std::string>>& permissions,
                                             LoginCallback callback) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                           const std::string& contentDescription, const std::string& photoUrl,
                           ShareCallback callback) = 0;
};

}  // namespace ZEngine
