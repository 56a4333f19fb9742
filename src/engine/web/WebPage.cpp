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

EM_JS(void, zandoro_vibrate, (int milliseconds), {
    if (typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
});

EM_JS(void, zandoro_offer_installation, (), {
    if (Module.offerInstallation) Module.offerInstallation();
});
}  // namespace

bool WebPage::OpenInNewTab(const std::string& address) { return zandoro_open_tab(address.c_str()) != 0; }

void WebPage::KeepScreenOn(bool on) { zandoro_keep_screen_on(on ? 1 : 0); }

void WebPage::Vibrate(int milliseconds) { zandoro_vibrate(milliseconds); }

void WebPage::OfferInstallation() { zandoro_offer_installation(); }

extern "C" EMSCRIPTEN_KEEPALIVE void zandoro_page_pause() {
    if (Scene* scene = Scene::Current()) scene->BroadcastApplicationPause(true);
}

}  // namespace ZEngine
