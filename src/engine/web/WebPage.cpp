#include "engine/web/WebPage.h"

#include <emscripten.h>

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
}  // namespace

bool WebPage::OpenInNewTab(const std::string& address) { return zandoro_open_tab(address.c_str()) != 0; }

void WebPage::KeepScreenOn(bool on) { zandoro_keep_screen_on(on ? 1 : 0); }

}  // namespace ZEngine
