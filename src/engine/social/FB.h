// FB: the five Facebook calls the game makes, forwarded to the platform in use (the web form
// by default). Tests replace the platform with SetPlatform.
#pragma once

#include <memory>

#include "engine/social/FacebookPlatform.h"

namespace ZEngine {

class FB {
  public:
    static bool IsInitialized() { return Platform().IsInitialized(); }
    // Throws when Facebook sharing is unavailable.
    static void Init(FacebookPlatform::InitCallback onInitComplete) {
        Platform().Init(std::move(onInitComplete));
    }
    static void LogInWithPublishPermissions(const std::optional<std::vector<std::string>>& permissions,
                                            FacebookPlatform::LoginCallback callback) {
        Platform().LogInWithPublishPermissions(permissions, std::move(callback));
    }
    static bool IsLoggedIn() { return Platform().IsLoggedIn(); }
    static void ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                          const std::string& contentDescription, const std::string& photoUrl = {},
                          FacebookPlatform::ShareCallback callback = {}) {
        Platform().ShareLink(contentUrl, contentTitle, contentDescription, photoUrl, std::move(callback));
    }
    // Replaces the platform; nullptr goes back to the web form.
    static void SetPlatform(std::unique_ptr<FacebookPlatform> platform);
    static FacebookPlatform& Platform();

  private:
    static inline std::unique_ptr<FacebookPlatform> Platform_;
};

}  // namespace ZEngine
