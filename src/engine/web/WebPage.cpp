#include "engine/web/WebPage.h"

#include <emscripten.h>

#include "engine/core/Scene.h"

namespace ZEngine {

namespace {
// noopener: the opened page gets no handle back to the game's page.
EM_JS(int, zandoro_open_tab, (const char* address), {
    // With noopener the browser answers null even when it opened the tab: only an exception
    // says it refused.
    try {
        window.open(UTF8ToString(address), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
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
    if (typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
});

EM_JS(void, zandoro_offer_installation, (), {
    if (Module.offerInstallation) Module.offerInstallation();
});
}  // namespace

bool WebPage::OpenInNewTab(const std::string& address) { return zandoro_open_tab(address.c_str()) != 0; }

void WebPage::KeepScreenOn(bool on) { zandoro_keep_screen_on(on ? 1 : 0); }

void WebPage::Announce(const std::string& text) { zandoro_announce(text.c_str()); }

void WebPage::Vibrate(int milliseconds) { zandoro_vibrate(milliseconds); }

void WebPage::OfferInstallation() { zandoro_offer_installation(); }

extern "C" EMSCRIPTEN_KEEPALIVE void zandoro_page_pause() {
    if (Scene* scene = Scene::Current()) scene->BroadcastApplicationPause(true);
}

}  // namespace ZEngine
