// The desktop form of Facebook: no SDK exists here, so sharing goes through the web share
// dialog in the browser, which does its own sign-in. Init succeeds at once (the game's switch
// that turns sharing off is the game's to honour); the login completes at once; ShareLink opens
// https://www.facebook.com/sharer/sharer.php?u=LINK in the browser (title and description are
// filled in by Facebook from the shared page).
#pragma once

#include "engine/social/FacebookPlatform.h"

namespace ZEngine {

class WebFacebookPlatform : public FacebookPlatform {
  public:
    static constexpr const char* ShareDialog = "https://www.facebook.com/sharer/sharer.php?u=";

    bool IsInitialized() const override { return Initialized_; }
    void Init(InitCallback onInitComplete) override;
    void LogInWithPublishPermissions(const std::optional<std::vector<std::string>>& permissions,
                                     LoginCallback callback) override;
    bool IsLoggedIn() const override { return LoggedIn_; }
    void ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                   const std::string& contentDescription, const std::string& photoUrl,
                   ShareCallback callback) override;
    // The share-dialog address for a link (percent-encoded as a query value).
    static std::string ShareAddress(const std::string& link);

  private:
    bool Initialized_ = false;
    bool LoggedIn_ = false;
};

}  // namespace ZEngine
