/*
 * Shares a link by opening the web share dialog in the browser. Init has to come before the login,
 * which throws std::logic_error otherwise; ShareLink does not check either. Callbacks run before
 * the method that takes them returns, and an empty one is skipped.
 */
#include "engine/social/WebFacebookPlatform.h"

#include <cstdio>
#include <stdexcept>

#include "engine/runtime/Application.h"

namespace ZEngine {

void WebFacebookPlatform::Init(InitCallback onInitComplete) {
    Initialized_ = true;
    if (onInitComplete) onInitComplete();
}

void WebFacebookPlatform::LogInWithPublishPermissions(const std::optional<std::vector<std::string>>&,
                                                      LoginCallback callback) {
    if (!Initialized_) throw std::logic_error("Facebook is not initialised");
    LoggedIn_ = true;  // the browser's share page signs in by itself
    if (callback) callback();
}

void WebFacebookPlatform::ShareLink(const std::string& contentUrl, const std::string&, const std::string&,
                                    const std::string&, ShareCallback callback) {
    const bool opened = Application::OpenURL(ShareAddress(contentUrl));
    // True means that OpenURL reported success, not that the player posted the link.
    if (callback) callback(opened);
}

std::string WebFacebookPlatform::ShareAddress(const std::string& link) {
    std::string out = ShareDialog;
    // Unsigned, so that a UTF-8 byte above 0x7F gives two hex digits: C3 A9 becomes %C3%A9.
    for (unsigned char c : link) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace ZEngine
