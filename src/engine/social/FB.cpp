/*
 * Keeps the one shared platform, creating the web form on first use, so Platform always has an
 * object to return.
 */
#include "engine/social/FB.h"

#include "engine/social/WebFacebookPlatform.h"

namespace ZEngine {

void FB::SetPlatform(std::unique_ptr<FacebookPlatform> platform) { Platform_ = std::move(platform); }

FacebookPlatform& FB::Platform() {
    if (!Platform_) Platform_ = std::make_unique<WebFacebookPlatform>();
    return *Platform_;
}

}  // namespace ZEngine
