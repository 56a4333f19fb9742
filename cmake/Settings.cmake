# Build settings: compiled into generated/BuildSettings.h; the engine (Settings) and the game (GameSettings) let environment variables override them.
set(ZANDORO_TWITTER_API "https://api.twitter.com" CACHE STRING "Twitter API base address")
# A page in a browser cannot call Twitter's API, which allows no other site's pages: the web build
# has no API address (the dialog opens Twitter's share page) unless its publisher names a relay.
if(EMSCRIPTEN)
  set(ZANDORO_WEB_TWITTER_API "" CACHE STRING "Twitter API base address of the web build (a relay)")
  set(ZANDORO_TWITTER_API "${ZANDORO_WEB_TWITTER_API}")
endif()
set(ZANDORO_TWITTER_CONSUMER_KEY "" CACHE STRING "Twitter consumer key")
set(ZANDORO_TWITTER_CONSUMER_SECRET "" CACHE STRING "Twitter consumer secret")
set(ZANDORO_BROWSER "xdg-open" CACHE STRING "Command that opens a web address")
set(ZANDORO_HOME_PAGE "https://zandoro.example.org/" CACHE STRING "The game's home page")
set(ZANDORO_DOWNLOAD_LINK "${ZANDORO_HOME_PAGE}" CACHE STRING "Store address shared with a run")
set(ZANDORO_LEADERBOARD "" CACHE STRING "World table server base address (empty: no world table)")
set(ZANDORO_PRIVACY_PAGE "${ZANDORO_HOME_PAGE}privacy" CACHE STRING "Privacy page")
set(ZANDORO_SOURCE_PAGE "${ZANDORO_HOME_PAGE}source" CACHE STRING "Source page")
set(ZANDORO_SUPPORT_PAGE "${ZANDORO_HOME_PAGE}support" CACHE STRING "Support page")
set(ZANDORO_FACEBOOK_APP_ID "" CACHE STRING "Facebook application id")
set(ZANDORO_IV_PASSWORD_SEED "4821.1937" CACHE STRING "Seed of the default IV's password")
set(ZANDORO_IV_SALT_SEED "7306.5524" CACHE STRING "Seed of the default IV's salt")
set(ZANDORO_KEY_PASSWORD_SEED "2958.4613" CACHE STRING "Seed of the default key's password")
set(ZANDORO_KEY_SALT_SEED "6174.8809" CACHE STRING "Seed of the default key's salt")
set(ZANDORO_APP_ID "org.example.zandoro" CACHE STRING "Desktop and AppStream id of the game, and its window's class")
# The day of this release: the about screen names it as the build date, the metainfo's release
# entry and the package's changelog carry it. Fixed, so that builds are reproducible.
set(ZANDORO_RELEASE_DATE "2017-03-31" CACHE STRING "Date of this release (YYYY-MM-DD)")
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in ${PROJECT_BINARY_DIR}/generated/BuildSettings.h @ONLY)
