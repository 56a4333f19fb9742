// Renderer: draws a scene into a picture once per frame and saves that picture as PNG.
// Two backends share everything but the target: a window (resizable, accelerated with vsync
// where the system offers it, fullscreen toggle) and an off-screen picture (SDL's software
// renderer on a surface) that needs no display, for headless runs, tests and benchmarks.
//
// One frame, Render(scene): cameras in increasing depth (equal depths in creation order); each
// clears its viewport (solid colour mode), draws the running sprite renderers whose layer is in
// its culling mask in sorting order, where their objects are drawn (between physics steps), then the overlays
// (UI canvases) that belong to it. Overlays with no camera are drawn last over the whole screen. Textures of
// sprites and text are made on first use and kept until their sprite or text goes away; a steady frame
// allocates nothing. On a GPU renderer they share atlas pages (TextureAtlas), so that what is drawn in a
// row from one page with one blend mode is a single draw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Vec2.h"
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace ZEngine {

class Camera;
class Overlay;
class Scene;
class Sprite;
class SpriteRenderer;
class TextTexture;
class TextureAtlas;

class Renderer {
  public:
    struct WindowOptions {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "Zandoro";
        bool positioned = false;  // false: centred on the desktop
        int x = 0;
        int y = 0;
    };
    // Where a window sits on the desktop and its size in desktop units (not pixels), as it is
    // when not fullscreen.
    struct WindowPlacement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool placed = true;  // false: the desktop chose where (x and y mean nothing)
        bool operator==(const WindowPlacement&) const = default;
    };

    // A window backend; throws std::runtime_error when no window can be made.
    static std::unique_ptr<Renderer> CreateWindowed(const WindowOptions& options);
    // An off-screen backend of this size (sizes below 1 count as 1); throws on failure.
    static std::unique_ptr<Renderer> CreateOffscreen(int width = 1280, int height = 720);

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    // Draws one frame of the scene and shows it (window) or keeps it (off-screen).
    void Render(const Scene& scene);
    // Saves the last frame drawn as a PNG file, replacing the file atomically (written to a new
    // temporary beside it, then renamed). Before any frame the picture is black. Throws
    // std::runtime_error, also when something other than a regular file stands at path.
    void Screenshot(const std::string& path);

    // The picture's size in pixels (the window's drawable area), also published in Screen.
    int Width() const { return Width_; }
    int Height() const { return Height_; }
    virtual bool IsWindowed() const = 0;
    // Fullscreen on the desktop's resolution and back; off-screen backends ignore it.
    virtual void SetFullscreen(bool fullscreen) { (void)fullscreen; }
    virtual bool IsFullscreen() const { return false; }
    // Shows or hides the mouse pointer over the picture; off-screen backends have none.
    virtual void ShowPointer(bool shown) { (void)shown; }
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    // The window's place and size out of fullscreen; empty for off-screen backends.
    virtual std::optional<WindowPlacement> Placement() const { return std::nullopt; }
    // Call when the window's size changed: updates the size now instead of at the next frame.
    void OnWindowSizeChanged() { UpdateSize(); }

    long long FramesRendered() const { return Frames_; }
    // Whether the last frame can still be read between frames (a browser clears its canvas).
    virtual bool KeepsFrame() const { return true; }
    // Whether the picture can be seen: false for a minimised or hidden window.
    virtual bool IsVisible() const { return true; }
    // Textures held now (sprites and text), for tests and benchmarks.
    std::size_t CachedTextureCount() const { return Textures_.size(); }

    // Engine internals: an image with this id is gone; every renderer frees its texture.
    static void ReleaseImage(std::uint64_t id);

  protected:
    explicit Renderer(SDL_Renderer* sdl);
    // Re-reads the picture's size; returns whether it changed.
    bool UpdateSize();
    // Backend hooks around a frame, and reading the finished frame as an RGBA surface.
    virtual void BeginFrame() {}
    virtual void EndFrame() = 0;
    virtual SDL_Surface* ReadFrame() = 0;  // caller frees
    virtual void SizeChanged() {}
    SDL_Renderer* Sdl() const { return Sdl_; }
    // Frees every texture, the atlas's pages too; a backend calls it before destroying its SDL
    // renderer, and draws nothing after.
    void DestroyTextures();

  private:
    friend class Painter;
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        bool opaque = false;  // every texel fully opaque: drawn at full alpha, it needs no blending
        // The texel rows worth drawing: rows that are wholly transparent above and below them
        // are left out (one kept at each edge for the filtering), so a software GPU does not
        // blend nothing over a wide band of the picture. All rows where drawing rounds to pixels.
        int firstRow = 0;
        int rows = 0;
        // Where the image's texels lie in the texture: all of it, or its place in an atlas page.
        int x = 0;
        int y = 0;
        int imageWidth = 0;  // the image's texels
        int imageHeight = 0;
        int textureWidth = 0;  // the whole texture's texels, for texture coordinates
        int textureHeight = 0;
        bool atlased = false;
    };

    // The sprite's texture, set to blend only where it must: an opaque image drawn at full
    // alpha replaces what is under it (the same pixels, and far less work for a software GPU).
    const CachedTexture& SpriteTexture(const Sprite& sprite, float alpha);
    CachedTexture MakeSpriteTexture(const Sprite& sprite);
    void FreeTexture(const CachedTexture& cached);
    // The text's texture, made anew when the text changed; null for empty text or when SDL
    // could not make one.
    const CachedTexture* TextureFor(const TextTexture& text);
    CachedTexture MakeTextTexture(SDL_Surface& surface, std::uint64_t version);
    // The cached texture drawn from its place (x, y) in an atlas page.
    void TakeAtlasPlace(CachedTexture& cached, SDL_Texture* page, int x, int y) const;
    void DrawCamera(const Scene& scene, Camera& camera);
    // The colour the whole picture is cleared to: the first camera's when it clears the whole
    // picture with a solid colour (its own fill is then skipped), else black.
    void ClearPicture();
    void DrawSprite(const SpriteRenderer& sprite, const Camera& camera, const Rect& view, Vec2 at,
                    float degrees);
    void DrawOverlays(Camera* camera);

    SDL_Renderer* Sdl_;
    int Width_ = 1;
    int Height_ = 1;
    long long Frames_ = 0;
    std::unordered_map<std::uint64_t, CachedTexture> Textures_;
    // Sprites' images share its pages where the GPU draws (null for the software renderer, whose
    // copies from part of a texture round to whole pixels).
    std::unique_ptr<TextureAtlas> Atlas_;
    std::vector<std::uint8_t> TextPixels_;  // a text's picture on its way into the atlas
    // Reused every frame so that drawing allocates nothing.
    std::vector<Camera*> Cameras_;
    std::vector<SpriteRenderer*> Sprites_;
    std::vector<Overlay*> Overlays_;
    const Camera* ClearedBy_ = nullptr;  // the camera whose fill the picture's clear did this frame

    static inline std::vector<Renderer*> Live_;
};

}  // namespace ZEngine
