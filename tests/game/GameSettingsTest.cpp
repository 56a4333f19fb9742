/*
 * Checks that environment variables override the values compiled into the build, both for the text
 * settings and for the Facebook switch. A table pairs each variable with its reader and its built
 * value, and one loop takes every row through unset, set and empty. The environment is shared by
 * the whole process, so each case removes what it sets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BuildSettings.h"
#include "game/GameSettings.h"

namespace {

// Sets the variable for the test's span and removes it afterwards.
struct ScopedVariable {
    const char* name;
    // Only the pointer to the name is kept for the destructor, so the string has to outlive the
    // guard, as literals do.
    ScopedVariable(const char* n, const char* value) : name(n) { setenv(name, value, 1); }
    ~ScopedVariable() { unsetenv(name); }
};

}  // namespace

// Every game setting keeps the variable it had in the engine and the build's value when that
// variable is unset or empty.
TEST(GameSettings, EachVariableOverridesItsBuildValueAndEmptyKeepsIt) {
    struct Case {
        const char* variable;
        std::string (*read)();
        const char* built;
    };
    const Case cases[] = {
        {"ZANDORO_TWITTER_CONSUMER_KEY", GameSettings::TwitterConsumerKey, BuildSettings::TwitterConsumerKey},
        {"ZANDORO_TWITTER_CONSUMER_SECRET", GameSettings::TwitterConsumerSecret,
         BuildSettings::TwitterConsumerSecret},
        {"ZANDORO_DOWNLOAD_LINK", GameSettings::DownloadLink, BuildSettings::DownloadLink},
        {"ZANDORO_HOME_PAGE", GameSettings::HomePage, BuildSettings::HomePage},
        {"ZANDORO_PRIVACY_PAGE", GameSettings::PrivacyPage, BuildSettings::PrivacyPage},
        {"ZANDORO_SOURCE_PAGE", GameSettings::SourcePage, BuildSettings::SourcePage},
        {"ZANDORO_SUPPORT_PAGE", GameSettings::SupportPage, BuildSettings::SupportPage},
        {"ZANDORO_FACEBOOK_APP_ID", GameSettings::FacebookAppId, BuildSettings::FacebookAppId},
    };
    for (const Case& k : cases) {
        unsetenv(k.variable);
        EXPECT_EQ(k.read(), k.built) << k.variable << " unset";
        {
            ScopedVariable set(k.variable, "https://elsewhere.test/x?y=1");
            // The same reader gave the built value a moment ago, so a setting that remembered its
            // first answer would fail here.
            EXPECT_EQ(k.read(), "https://elsewhere.test/x?y=1") << k.variable;
        }
        ScopedVariable empty(k.variable, "");
        EXPECT_EQ(k.read(), k.built) << k.variable << " empty";
    }
}

TEST(GameSettings, FacebookIsOffOnlyForOff) {
    unsetenv("ZANDORO_FACEBOOK");
    EXPECT_TRUE(GameSettings::FacebookEnabled()) << "on by default";
    // Only the exact lower-case word turns it off: "OFF", "0" and an empty value all leave it on.
    const std::pair<const char*, bool> cases[] = {
        {"off", false}, {"on", true}, {"OFF", true}, {"", true}, {"0", true}};
    for (const auto& [value, enabled] : cases) {
        ScopedVariable set("ZANDORO_FACEBOOK", value);
        EXPECT_EQ(GameSettings::FacebookEnabled(), enabled) << '"' << value << '"';
    }
}
