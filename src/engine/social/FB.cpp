#include "engine/social/FB.h"

#include "engine/social/WebFacebookPlatform.h"

namespace ZEngine {

void FB::SetPlatform(std::unique_ptr<FacebookPlatform> platform) { platform_ = std::move(platform); }

FacebookPlatform& FB::Platform() {
    if (!platform_) platform_ = std::make_unique<WebFacebookPlatform>();
    return *platform_;
}

}  // namespace ZEngine
