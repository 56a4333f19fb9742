#include "engine/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Scene.h"

namespace ZEngine {

namespace {
// The bodies below are JavaScript: a C++ formatter would break them ("!==" into "!= =").
// clang-format off
// Browsers open a tab only within a few seconds of a gesture of the player's: an answer that
// comes later finds the tab refused, and the page then offers a link whose tap opens it. The
// opened tab loses its handle back to the game's page (opener) at once; no "noopener" feature,
// or the browser would not say whether it opened the tab.
EM_JS(int, zandoro_open_tab, (const char* address), {
    const url = UTF8ToString(address);
    let tab = null;
    try { tab = window.open(url, "_blank"); } catch (e) {}
    if (tab) {
        tab.opener = null;
        return 1;
    }
    if (Module.zandoroOfferLink) Module.zandoroOfferLink(url);
    return 0;
});

// The short date of the player's language, as the system's locale gives it on the desktop.
EM_JS(char*, zandoro_short_date, (int year, int month, int day), {
    let text = "";
    try {
        text = new Date(year, month - 1, day).toLocaleDateString(navigator.languages && navigator.languages.length ? navigator.languages : undefined,
                                                                 { dateStyle: "short" });
    } catch (e) {
        text = new Date(year, month - 1, day).toLocaleDateString();
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, zandoro_keep_screen_on, (int on), {
    if (Module.keepScreenOn) Module.keepScreenOn(on !== 0);
});

// A new line each time, so that the same words twice (two runs with one score) are read twice.
EM_JS(void, zandoro_announce, (const char* text), {
    const region = document.getElementById("announce");
    if (!region) return;
    const line = document.createElement("p");
    line.textContent = UTF8ToString(text);
    region.replaceChildren(line);
});

EM_JS(void, zandoro_vibrate, (int milliseconds), {
    // Before the player's first tap the browser refuses the buzz and logs a complaint (a run the
    // bot plays from a script has none): ask only when it can be given.
    const activation = navigator.userActivation;
    if (activation && !activation.hasBeenActive) return;
    if (typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
});

// Sticky: once the player has tapped, clicked or pressed a key in the page. A browser that does
// not say is taken to allow sound at once.
EM_JS(int, zandoro_player_has_acted, (), {
    const activation = navigator.userActivation;
    return !activation || activation.hasBeenActive ? 1 : 0;
});

EM_JS(int, zandoro_picture_covered, (), {
    return Module.pictureCovered && Module.pictureCovered() ? 1 : 0;
});

EM_JS(void, zandoro_offer_installation, (), {
    if (Module.offerInstallation) Module.offerInstallation();
});
// clang-format on
}  // namespace

bool WebPage::OpenInNewTab(const std::string& address) { return zandoro_open_tab(address.c_str()) != 0; }

std::string WebPage::ShortDate(int year, int month, int day) {
    char* text = zandoro_short_date(year, month, day);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

void WebPage::KeepScreenOn(bool on) { zandoro_keep_screen_on(on ? 1 : 0); }

void WebPage::Announce(const std::string& text) { zandoro_announce(text.c_str()); }

void WebPage::Vibrate(int milliseconds) { zandoro_vibrate(milliseconds); }

bool WebPage::PlayerHasActed() { return zandoro_player_has_acted() != 0; }

bool WebPage::PictureCovered() { return zandoro_picture_covered() != 0; }

void WebPage::OfferInstallation() { zandoro_offer_installation(); }

extern "C" EMSCRIPTEN_KEEPALIVE void zandoro_page_pause() {
    if (Scene* scene = Scene::Current()) scene->BroadcastApplicationPause(true);
}

}  // namespace ZEngine
