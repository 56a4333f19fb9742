/*
 * Answers each question about the game's settings when it is asked, by passing a variable name and
 * the matching BuildSettings value as fallback to the engine's lookup. This class stores no
 * result, so each call asks the lookup again.
 */
#include "game/GameSettings.h"

#include "BuildSettings.h"
#include "engine/runtime/Settings.h"

using ZEngine::Settings;

std::string GameSettings::TwitterConsumerKey() {
    return Settings::EnvironmentOr("ZANDORO_TWITTER_CONSUMER_KEY", BuildSettings::TwitterConsumerKey);
}
std::string GameSettings::TwitterConsumerSecret() {
    return Settings::EnvironmentOr("ZANDORO_TWITTER_CONSUMER_SECRET", BuildSettings::TwitterConsumerSecret);
}
std::string GameSettings::DownloadLink() {
    return Settings::EnvironmentOr("ZANDORO_DOWNLOAD_LINK", BuildSettings::DownloadLink);
}
std::string GameSettings::HomePage() {
    return Settings::EnvironmentOr("ZANDORO_HOME_PAGE", BuildSettings::HomePage);
}
std::string GameSettings::PrivacyPage() {
    return Settings::EnvironmentOr("ZANDORO_PRIVACY_PAGE", BuildSettings::PrivacyPage);
}
std::string GameSettings::SourcePage() {
    return Settings::EnvironmentOr("ZANDORO_SOURCE_PAGE", BuildSettings::SourcePage);
}
std::string GameSettings::SupportPage() {
    return Settings::EnvironmentOr("ZANDORO_SUPPORT_PAGE", BuildSettings::SupportPage);
}
// The fallback "on" keeps sharing enabled when the variable is unset. The comparison is exact and
// case-sensitive, so "OFF" or "0" also leaves it enabled.
bool GameSettings::FacebookEnabled() { return Settings::EnvironmentOr("ZANDORO_FACEBOOK", "on") != "off"; }
std::string GameSettings::FacebookAppId() {
    return Settings::EnvironmentOr("ZANDORO_FACEBOOK_APP_ID", BuildSettings::FacebookAppId);
}
