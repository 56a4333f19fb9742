#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextTexture.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/WindowRenderer.h"

namespace ZEngine {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A text's picture in the atlas's byte order. The font library draws ARGB words, which only need
// their red and blue swapped: done here in one pass, as SDL's general converter takes several
// times as long over a big label (a frame that shows a new screen converts many).
bool ToRgba(const SDL_Surface& surface, std::uint8_t* rgba) {
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888)
        return SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels, surface.pitch,
                                 SDL_PIXELFORMAT_RGBA32, rgba, surface.w * 4) == 0;
    const auto* rows = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const std::uint8_t* from = rows + static_cast<std::size_t>(y) * surface.pitch;
        std::uint8_t* to = rgba + static_cast<std::size_t>(y) * surface.w * 4;
        for (int x = 0; x < surface.w; ++x) {
            std::uint32_t argb;
            std::memcpy(&argb, from + x * 4, 4);
            const std::uint8_t pixel[4] = {
                static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
            std::memcpy(to + x * 4, pixel, 4);
        }
    }
    return true;
}

// Writes frame as a PNG to a new temporary beside path (a random name, created exclusively, so
// nothing planted there is written through) and renames it over path. Only a regular file or
// nothing may stand at path: a link, a device or a directory there is refused, never replaced.
void SavePngReplacing(SDL_Surface& frame, const std::string& path) {
    const auto fail = [&](const std::string& why) {
        throw std::runtime_error("cannot save screenshot " + path + ": " + why);
    };
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        fail("something other than a regular file is there");
    std::string temporary = path + ".tmp-XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) fail(std::strerror(errno));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A picture, not a secret: the usual permissions, but always readable by its owner (the
    // browser's file system reports a umask that would leave none).
    ::fchmod(descriptor, (0666 & ~mask) | S_IRUSR | S_IWUSR);
    FILE* stream = ::fdopen(descriptor, "wb");
    if (!stream) {
        const std::string why = std::strerror(errno);
        ::close(descriptor);
        ::unlink(temporary.c_str());
        fail(why);
    }
    SDL_RWops* out = SDL_RWFromFP(stream, SDL_TRUE);  // closes the stream
    if (!out) {
        std::fclose(stream);
        ::unlink(temporary.c_str());
        fail(SDL_GetError());
    }
    if (IMG_SavePNG_RW(&frame, out, 1) != 0) {
        ::unlink(temporary.c_str());
        fail(IMG_GetError());
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        fail(why);
    }
}

bool IsOpaque(const SpriteImage& image) {
    const std::vector<std::uint8_t>& pixels = image.Pixels();
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        if (pixels[alpha] != 255) return false;
    return !pixels.empty();
}

// The rows of texels from the first to the last that is not wholly transparent, with one
// transparent row kept at each side (linear filtering reads it at the band's edge); no rows when
// nothing shows.
[[maybe_unused]] void VisibleRows(const SpriteImage& image, int& firstRow, int& rows) {
    const std::vector<std::uint8_t>& pixels = image.Pixels();
    const int width = image.TexelWidth(), height = image.TexelHeight();
    const auto shows = [&](int row) {
        const std::uint8_t* texel = pixels.data() + static_cast<std::size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x)
            if (texel[x * 4 + 3] != 0) return true;
        return false;
    };
    int top = 0;
    while (top < height && !shows(top)) ++top;
    if (top == height) {
        firstRow = rows = 0;
        return;
    }
    int bottom = height - 1;
    while (bottom > top && !shows(bottom)) --bottom;
    firstRow = std::max(0, top - 1);
    rows = std::min(height, bottom + 2) - firstRow;
}

// An atlas for a renderer that draws on a GPU: there every draw costs a round of calls, and a
// software GPU (a browser's, without a graphics card) is slowest at many small ones. The software
// renderer draws each copy on the CPU anyway, so it keeps its textures apart. Null when there is
// none.
std::unique_ptr<TextureAtlas> AtlasFor(SDL_Renderer* sdl) {
    // 32 MiB a page: wide enough for the backdrop's layers at a phone's detail; phones allow 4096.
    constexpr int PageWidth = 4096, PageHeight = 2048;
    SDL_RendererInfo info{};
    if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0) return nullptr;
    if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0)
        return nullptr;
    const int width = info.max_texture_width > 0 ? std::min(PageWidth, info.max_texture_width) : PageWidth;
    const int height =
        info.max_texture_height > 0 ? std::min(PageHeight, info.max_texture_height) : PageHeight;
    return std::make_unique<TextureAtlas>(sdl, width, height);
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : Sdl_(sdl), Atlas_(AtlasFor(sdl)) {
    Live_.push_back(this);
    Cameras_.reserve(8);
    Sprites_.reserve(256);
    Overlays_.reserve(16);
}

Renderer::~Renderer() {
    std::erase(Live_, this);
    DestroyTextures();
}

void Renderer::DestroyTextures() {
    for (auto& [id, cached] : Textures_) FreeTexture(cached);
    Textures_.clear();
    Atlas_.reset();  // its pages belong to the SDL renderer, which the backend destroys next
}

void Renderer::FreeTexture(const CachedTexture& cached) {
    if (!cached.texture) return;
    if (!cached.atlased) {
        SDL_DestroyTexture(cached.texture);
        return;
    }
    // The image's texels are the band's rows only where a band was cut; the place is the whole.
    Atlas_->Release({cached.texture, {cached.x, cached.y, cached.imageWidth, cached.imageHeight}});
}

void Renderer::ReleaseImage(std::uint64_t id) {
    for (Renderer* r : Live_) {
        auto it = r->Textures_.find(id);
        if (it == r->Textures_.end()) continue;
        r->FreeTexture(it->second);
        r->Textures_.erase(it);
    }
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const WindowOptions& options) {
    return std::make_unique<WindowRenderer>(options);
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    return std::make_unique<OffscreenRenderer>(width, height);
}

bool Renderer::UpdateSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(Sdl_, &w, &h) != 0) return false;
    w = std::max(1, w);
    h = std::max(1, h);
    Screen::SetSize(w, h);
    if (w == Width_ && h == Height_) return false;
    Width_ = w;
    Height_ = h;
    SizeChanged();
    return true;
}

Renderer::CachedTexture Renderer::MakeSpriteTexture(const Sprite& sprite) {
    const SpriteImage& image = sprite.Image();
    const int width = image.TexelWidth(), height = image.TexelHeight();
    CachedTexture cached{nullptr, 0, IsOpaque(image), 0, height};
    cached.imageWidth = width;
    cached.imageHeight = height;
    if (Atlas_)
        if (const std::optional<TextureAtlas::Place> place =
                Atlas_->Add(image.Pixels().data(), width, height, width * 4))
            TakeAtlasPlace(cached, place->texture, place->rect.x, place->rect.y);
    if (!cached.texture) {
        cached.texture =
            SDL_CreateTexture(Sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (cached.texture) {
            SDL_UpdateTexture(cached.texture, nullptr, image.Pixels().data(), width * 4);
            SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
        }
        cached.textureWidth = width;
        cached.textureHeight = height;
    }
#ifdef __EMSCRIPTEN__
    // Only where drawing keeps fractional pixels: the software renderer rounds a band's edge to
    // a whole pixel, which would move the picture.
    VisibleRows(image, cached.firstRow, cached.rows);
#endif
    return cached;
}

void Renderer::TakeAtlasPlace(CachedTexture& cached, SDL_Texture* page, int x, int y) const {
    cached.texture = page;
    cached.x = x;
    cached.y = y;
    cached.textureWidth = Atlas_->PageWidth();
    cached.textureHeight = Atlas_->PageHeight();
    cached.atlased = true;
}

const Renderer::CachedTexture& Renderer::SpriteTexture(const Sprite& sprite, float alpha) {
    auto it = Textures_.find(sprite.Id());
    // A failed texture is remembered as null so that it is not retried every frame.
    if (it == Textures_.end()) it = Textures_.emplace(sprite.Id(), MakeSpriteTexture(sprite)).first;
    const CachedTexture& cached = it->second;
    if (cached.texture)
        SDL_SetTextureBlendMode(cached.texture,
                                cached.opaque && alpha >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return cached;
}

const Renderer::CachedTexture* Renderer::TextureFor(const TextTexture& text) {
    if (text.Id() == 0 || text.Text().empty()) return nullptr;
    auto it = Textures_.find(text.Id());
    if (it != Textures_.end() && it->second.version == text.Version())
        return it->second.texture ? &it->second : nullptr;
    if (it != Textures_.end()) FreeTexture(it->second);
    CachedTexture cached{nullptr, text.Version()};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(Fonts::Get(text.PixelSize(), text.Bold()),
                                                  text.Text().c_str(), {255, 255, 255, 255});
    if (surface) {
        cached = MakeTextTexture(*surface, text.Version());
        SDL_FreeSurface(surface);
    }
    const CachedTexture& kept = Textures_[text.Id()] = cached;
    return kept.texture ? &kept : nullptr;
}

Renderer::CachedTexture Renderer::MakeTextTexture(SDL_Surface& surface, std::uint64_t version) {
    CachedTexture cached{nullptr, version};
    cached.imageWidth = cached.textureWidth = surface.w;
    cached.imageHeight = cached.textureHeight = cached.rows = surface.h;
    if (Atlas_) {
        // In the sprites' pages (and their pixel format), so that labels drawn after sprites or
        // after each other are one draw with the same shader.
        // Converted into one reused buffer: a score that changes often allocates nothing for it.
        TextPixels_.resize(static_cast<std::size_t>(surface.w) * surface.h * 4);
        std::optional<TextureAtlas::Place> place;
        if (ToRgba(surface, TextPixels_.data()))
            place = Atlas_->Add(TextPixels_.data(), surface.w, surface.h, surface.w * 4);
        if (place) {
            TakeAtlasPlace(cached, place->texture, place->rect.x, place->rect.y);
            return cached;
        }
    }
    cached.texture = SDL_CreateTextureFromSurface(Sdl_, &surface);
    if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    return cached;
}

void Renderer::Render(const Scene& scene) {
    UpdateSize();
    BeginFrame();

    Cameras_.clear();
    for (Camera* c : Camera::All())
        if (c->IsRunning() && &c->Object().GetScene() == &scene) Cameras_.push_back(c);
    // std::sort with the creation order as tie-break: stable, and no temporary buffer.
    std::sort(Cameras_.begin(), Cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
        return a->Sequence() < b->Sequence();
    });

    Sprites_.clear();
    for (SpriteRenderer* s : SpriteRenderer::All())
        if (s->IsVisible() && &s->Object().GetScene() == &scene) Sprites_.push_back(s);
    std::sort(Sprites_.begin(), Sprites_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->Sequence() < b->Sequence();
    });

    Overlays_.clear();
    for (Overlay* o : Overlay::All())
        if (o->OverlayScene() == &scene && o->OverlayVisible()) Overlays_.push_back(o);
    std::sort(Overlays_.begin(), Overlays_.end(), [](const Overlay* a, const Overlay* b) {
        if (a->OverlaySortOrder() != b->OverlaySortOrder())
            return a->OverlaySortOrder() < b->OverlaySortOrder();
        return a->OverlaySequence() < b->OverlaySequence();
    });

    ClearPicture();
    for (Camera* camera : Cameras_) DrawCamera(scene, *camera);
    DrawOverlays(nullptr);

    SDL_RenderSetClipRect(Sdl_, nullptr);
    EndFrame();
    ++Frames_;
}

void Renderer::ClearPicture() {
    ClearedBy_ = nullptr;
    Color colour{0.0f, 0.0f, 0.0f, 1.0f};
    if (!Cameras_.empty() && Cameras_.front()->GetClearMode() == Camera::ClearMode::SolidColor) {
        const ScreenRect px = Cameras_.front()->PixelRect();
        const float w = static_cast<float>(Width_), h = static_cast<float>(Height_);
        if (px.x <= 0.0f && px.y <= 0.0f && px.x + px.width >= w && px.y + px.height >= h) {
            ClearedBy_ = Cameras_.front();
            colour = ClearedBy_->ClearColor();
        }
    }
    // A clear is nearly free on any GPU; a filled rectangle over the same pixels is not.
    SDL_RenderSetClipRect(Sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(Sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(Sdl_, Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a));
    SDL_RenderClear(Sdl_);
}

void Renderer::DrawCamera(const Scene&, Camera& camera) {
    const ScreenRect px = camera.PixelRect();
    if (px.width <= 0.0f || px.height <= 0.0f) return;
    Painter painter(*this, Sdl_);
    painter.SetBaseClip(px);
    if (camera.GetClearMode() == Camera::ClearMode::SolidColor && &camera != ClearedBy_) {
        const Color c = camera.ClearColor();
        SDL_SetRenderDrawBlendMode(Sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(Sdl_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        const SDL_FRect r{px.x, static_cast<float>(Height_) - (px.y + px.height), px.width, px.height};
        SDL_RenderFillRectF(Sdl_, &r);
    }
    if (camera.CullingMask() != 0) {
        const Rect view = camera.WorldView();
        for (const SpriteRenderer* s : Sprites_) {
            if (!camera.SeesLayer(s->Layer())) continue;
            const SceneObject& object = s->Object();
            DrawSprite(*s, camera, view, object.DrawnPosition(), object.DrawnRotation());
            Vec2 ghost;
            float ghostDegrees = 0.0f;
            if (object.DrawnGhost(ghost, ghostDegrees)) DrawSprite(*s, camera, view, ghost, ghostDegrees);
        }
    }
    DrawOverlays(&camera);
}

void Renderer::DrawSprite(const SpriteRenderer& s, const Camera& camera, const Rect& view, Vec2 position,
                          float rotation) {
    if (!Overlaps(s.BoundsAt(position, rotation), view)) return;
    const Sprite& sprite = *s.GetSprite();
    const Color tint = s.GetColor();
    const CachedTexture& cached = SpriteTexture(sprite, tint.a);
    SDL_Texture* texture = cached.texture;
    if (!texture || cached.rows == 0) return;
    const SceneObject& object = s.Object();
    const Vec2 scale = object.Scale();
    const float ppu = camera.PixelsPerUnit();
    const Vec2 size = s.Size();
    const float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
    if (w <= 0.0f || h <= 0.0f) return;
    const bool flipX = s.FlipX() != (scale.x < 0.0f);
    const bool flipY = scale.y < 0.0f;
    Vec2 pivot = sprite.Pivot();
    if (flipX) pivot.x = 1.0f - pivot.x;
    if (flipY) pivot.y = 1.0f - pivot.y;
    const Vec2 at = camera.WorldToScreenPoint(position);
    const float top = static_cast<float>(Height_) - at.y;
    // SDL measures from the top-left corner; the pivot is measured from the bottom-left.
    const SDL_FRect dest{at.x - pivot.x * w, top - (1.0f - pivot.y) * h, w, h};
    const SDL_FPoint centre{pivot.x * w, (1.0f - pivot.y) * h};
    if (rotation == 0.0f) {
        SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
        SDL_SetTextureAlphaMod(texture, Byte(tint.a));
        int flip = SDL_FLIP_NONE;
        if (flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (flipY) flip |= SDL_FLIP_VERTICAL;
        const int texelRows = cached.imageHeight;
        if (cached.rows == texelRows) {
            const SDL_Rect whole{cached.x, cached.y, cached.imageWidth, cached.imageHeight};
            SDL_RenderCopyExF(Sdl_, texture, &whole, &dest, 0.0, &centre,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // Only the band of rows that shows, where it falls in the whole picture.
        const SDL_Rect band{cached.x, cached.y + cached.firstRow, cached.imageWidth, cached.rows};
        const float rowHeight = h / static_cast<float>(texelRows);
        const int above = flipY ? texelRows - cached.firstRow - cached.rows : cached.firstRow;
        const SDL_FRect part{dest.x, dest.y + static_cast<float>(above) * rowHeight, dest.w,
                             static_cast<float>(cached.rows) * rowHeight};
        SDL_RenderCopyExF(Sdl_, texture, &band, &part, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned sprites go as two textured triangles: SDL's software renderer draws those far
    // faster than a rotated copy, and accelerated renderers do both alike.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const float rad = -rotation * 3.14159265358979f / 180.0f;  // screen y points down
    const float c = std::cos(rad), sn = std::sin(rad);
    const float ox = dest.x + centre.x, oy = dest.y + centre.y;
    const SDL_Color colour{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    // The image's corners in the texture (all of it, or its place in an atlas page).
    const float left = static_cast<float>(cached.x) / static_cast<float>(cached.textureWidth);
    const float right =
        static_cast<float>(cached.x + cached.imageWidth) / static_cast<float>(cached.textureWidth);
    const float upper = static_cast<float>(cached.y) / static_cast<float>(cached.textureHeight);
    const float lower =
        static_cast<float>(cached.y + cached.imageHeight) / static_cast<float>(cached.textureHeight);
    const float u0 = flipX ? right : left, u1 = flipX ? left : right;
    const float v0 = flipY ? lower : upper, v1 = flipY ? upper : lower;
    const float xs[2] = {-centre.x, w - centre.x};
    const float ys[2] = {-centre.y, h - centre.y};
    const float us[2] = {u0, u1};
    const float vs[2] = {v0, v1};
    SDL_Vertex vertices[4];
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const float x = xs[i], y = ys[j];
            vertices[j * 2 + i] = {{ox + x * c - y * sn, oy + x * sn + y * c}, colour, {us[i], vs[j]}};
        }
    static constexpr int indices[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(Sdl_, texture, vertices, 4, indices, 6);
}

void Renderer::DrawOverlays(Camera* camera) {
    if (Overlays_.empty()) return;
    Painter painter(*this, Sdl_);
    const ScreenRect full{0.0f, 0.0f, static_cast<float>(Width_), static_cast<float>(Height_)};
    for (Overlay* o : Overlays_) {
        // Overlays with a camera that is not drawing are not drawn at all.
        if (o->OverlayCamera() != camera) continue;
        painter.SetBaseClip(camera ? camera->PixelRect() : full);
        o->DrawOverlay(painter);
    }
}

void Renderer::Screenshot(const std::string& path) {
    SDL_Surface* frame = ReadFrame();
    if (!frame) throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
    try {
        SavePngReplacing(*frame, path);
    } catch (...) {
        SDL_FreeSurface(frame);
        throw;
    }
    SDL_FreeSurface(frame);
}

}  // namespace ZEngine
