// WebPage: what the engine asks of the page it runs in, in a browser build.
#pragma once

#include <string>

namespace ZEngine {

class WebPage {
public:
    // Opens address in a new tab of the browser; false when the browser refused (a pop-up blocker).
    static bool OpenInNewTab(const std::string& address);
};

}  // namespace ZEngine
