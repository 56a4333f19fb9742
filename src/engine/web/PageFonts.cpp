#include "engine/web/PageFonts.h"

#include <emscripten.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"

namespace ZEngine {

bool PageFonts::TakeWholeFaces(const char* regularPath, const char* boldPath) {
    if (regularPath == nullptr || boldPath == nullptr) return false;
    try {
        Fonts::UseFaces(regularPath, boldPath);
        return true;
    } catch (const std::runtime_error& error) {
        Log::Warning(std::string("the page keeps its first faces: ") + error.what());
        return false;
    }
}

// The page's entry, once it has written both files: 1 when the faces were taken, 0 when the first
// ones stay.
extern "C" EMSCRIPTEN_KEEPALIVE int zandoro_take_whole_fonts() {
    return PageFonts::TakeWholeFaces(PageFonts::RegularPath, PageFonts::BoldPath) ? 1 : 0;
}

}  // namespace ZEngine
