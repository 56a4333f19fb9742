// GameSettings: the game's own build settings, each overridable at run time by an environment
// variable as the engine's are (Settings), so that packagers and tests can point the game
// elsewhere without rebuilding.
//   Twitter keys     ZANDORO_TWITTER_CONSUMER_KEY, ZANDORO_TWITTER_CONSUMER_SECRET
//   links            ZANDORO_DOWNLOAD_LINK (the store page), ZANDORO_HOME_PAGE,
//                    ZANDORO_PRIVACY_PAGE, ZANDORO_SOURCE_PAGE, ZANDORO_SUPPORT_PAGE
//   Facebook         ZANDORO_FACEBOOK=off switches Facebook sharing off; ZANDORO_FACEBOOK_APP_ID
// An empty variable counts as unset: the build's value holds.
#pragma once

#include <string>

class GameSettings {
  public:
    static std::string TwitterConsumerKey();
    static std::string TwitterConsumerSecret();
    static std::string DownloadLink();
    static std::string HomePage();
    static std::string PrivacyPage();
    static std::string SourcePage();
    static std::string SupportPage();
    // Off only for the exact value "off".
    static bool FacebookEnabled();
    static std::string FacebookAppId();
};
