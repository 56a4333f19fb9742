#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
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

// One face: where it came from and its bytes, read once through the guarded read. The fonts
// opened from it read the bytes in place, so they are freed only after those fonts are closed.
struct Face {
    std::string path;
    std::optional<std::string> bytes;
};

struct FaceSet {
    Face regular{Fonts::RegularPath, std::nullopt};
    Face bold{Fonts::BoldPath, std::nullopt};
    std::vector<OpenFont> open;
    std::uint64_t generation = 0;
};

// Never freed, so no exit order matters; the open fonts are closed at exit (CloseAll).
FaceSet& Faces() {
    static auto* faces = new FaceSet();
    return *faces;
}

std::string ReadFace(const std::string& path) {
    constexpr std::size_t MaxFontBytes = std::size_t{32} << 20;
    std::optional<std::string> bytes;
    try {
        bytes = RegularFile::Read(path, MaxFontBytes);
    } catch (const RegularFile::Error& error) {
        throw std::runtime_error("cannot open font " + path + ": " + error.what());
    }
    if (!bytes || bytes->empty()) throw std::runtime_error("cannot open font " + path + ": no such file");
    return std::move(*bytes);
}

const std::string& FaceBytes(Face& face) {
    if (!face.bytes) face.bytes = ReadFace(face.path);
    return *face.bytes;
}

TTF_Font* OpenFace(const std::string& bytes, const std::string& path, int pixelSize) {
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
    if (!font) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    return font;
}

void CloseOpen() {
    for (const OpenFont& f : Faces().open) TTF_CloseFont(f.font);
    Faces().open.clear();
}

// Fonts are closed at exit, so leak checkers stay quiet.
void CloseAll() {
    CloseOpen();
    if (TTF_WasInit()) TTF_Quit();
}

void StartFontLibrary() {
    if (TTF_WasInit()) return;
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the font library: ") + TTF_GetError());
    static const bool closeAtExit = (std::atexit(CloseAll), true);
    (void)closeAtExit;
}

}  // namespace

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    FaceSet& faces = Faces();
    for (const OpenFont& f : faces.open)
        if (f.size == pixelSize && f.bold == bold) return f.font;
    StartFontLibrary();
    Face& face = bold ? faces.bold : faces.regular;
    TTF_Font* font = OpenFace(FaceBytes(face), face.path, pixelSize);
    faces.open.push_back({pixelSize, bold, font});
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

void Fonts::UseFaces(const std::string& regularPath, const std::string& boldPath) {
    StartFontLibrary();
    Face regular{regularPath, ReadFace(regularPath)};
    Face bold{boldPath, ReadFace(boldPath)};
    // A file that is there but is no font must not replace a face that works.
    TTF_CloseFont(OpenFace(*regular.bytes, regularPath, 16));
    TTF_CloseFont(OpenFace(*bold.bytes, boldPath, 16));
    FaceSet& faces = Faces();
    CloseOpen();
    faces.regular = std::move(regular);
    faces.bold = std::move(bold);
    ++faces.generation;
}

bool Fonts::HasGlyph(char32_t character) {
    return TTF_GlyphIsProvided32(Get(16, false), static_cast<Uint32>(character)) != 0;
}

std::uint64_t Fonts::Generation() { return Faces().generation; }

}  // namespace ZEngine
