#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/RegularFile.h"

namespace ZEngine {

namespace {

struct OpenFont {
    int size;
    bool bold;
    TTF_Font* font;
};

std::vector<OpenFont>& Cache() {
    static std::vector<OpenFont> cache;
    return cache;
}

// The bytes of each font file, read once through the guarded read and kept for the program's
// life (the fonts opened from them read them in place; never freed, so no exit order matters).
const std::string& FontFile(const char* path) {
    static auto* files = new std::deque<std::pair<std::string, std::string>>();  // entries never move
    for (const auto& [name, bytes] : *files)
        if (name == path) return bytes;
    constexpr std::size_t MaxFontBytes = std::size_t{32} << 20;
    std::optional<std::string> bytes;
    try {
        bytes = RegularFile::Read(path, MaxFontBytes);
    } catch (const RegularFile::Error& error) {
        throw std::runtime_error(std::string("cannot open font ") + path + ": " + error.what());
    }
    if (!bytes || bytes->empty())
        throw std::runtime_error(std::string("cannot open font ") + path + ": no such file");
    files->emplace_back(path, std::move(*bytes));
    return files->back().second;
}

// Fonts stay open for the program's life and are closed at exit, so leak checkers stay quiet.
void CloseAll() {
    for (const OpenFont& f : Cache()) TTF_CloseFont(f.font);
    Cache().clear();
    if (TTF_WasInit()) TTF_Quit();
}

}  // namespace

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    for (const OpenFont& f : Cache())
        if (f.size == pixelSize && f.bold == bold) return f.font;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0)
            throw std::runtime_error(std::string("cannot start the font library: ") + TTF_GetError());
        static const bool closeAtExit = (std::atexit(CloseAll), true);
        (void)closeAtExit;
    }
    const char* path = bold ? BoldPath : RegularPath;
    const std::string& file = FontFile(path);
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, pixelSize);
    if (!font) throw std::runtime_error(std::string("cannot open font ") + path + ": " + TTF_GetError());
    Cache().push_back({pixelSize, bold, font});
    return font;
}

int Fonts::MeasureWidth(std::string_view utf8, int pixelSize, bool bold) {
    if (utf8.empty()) return 0;
    // TTF wants a terminated string; a small stack buffer covers the usual run.
    char small[256];
    std::string large;
    const char* text;
    if (utf8.size() < sizeof small) {
        std::copy(utf8.begin(), utf8.end(), small);
        small[utf8.size()] = '\0';
        text = small;
    } else {
        large.assign(utf8);
        text = large.c_str();
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(Get(pixelSize, bold), text, &w, &h) != 0) return 0;
    return w;
}

int Fonts::LineHeight(int pixelSize, bool bold) { return TTF_FontLineSkip(Get(pixelSize, bold)); }

}  // namespace ZEngine
