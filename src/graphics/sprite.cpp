#include "graphics/sprite.hpp"

#include <algorithm>

#include <SDL.h>

#include "graphics/canvas.hpp"
#include "platform/active_window.hpp"
#include "platform/image_library.hpp"
#include "graphics/target.hpp"
#include "core/paths.hpp"
#include "core/reset.hpp"
#include "util/convert.hpp"
#include "platform/exit.hpp"

namespace vorlune::graphics {
namespace {

using core::HandleKind;

// The colour key applied to images at load time.
struct ColourKeyState {
    bool enabled = true;           // applied by loadimage while set
    int32_t red = 255;             // key colour as the script gave it;
    int32_t green = 0;             // reduced to 8 bits when applied
    int32_t blue = 255;
} colourKey;

// Missing image file: error box, SDL_Quit, exit 0.
void CheckFileExists(const std::string& filename) {
    if (core::FileExists(filename)) return;
    platform::EndRun({.flags = SDL_MESSAGEBOX_ERROR, .title = "File not found", .text = "Can't find image file: " + filename,
                      .shutdown = platform::Shutdown::Sdl});
}

// A load or create call failed: box with SDL's message, SDL_Quit only, exit 0.
[[noreturn]] void LoadFailed(const char* prefix) {
    platform::EndRun({.title = "Error", .text = prefix + std::string(SDL_GetError()), .shutdown = platform::Shutdown::Sdl});
}

SDL_Surface* LiveSurface(ObjectHandle image) { return static_cast<SDL_Surface*>(core::Resolve(image, HandleKind::Image)); }

// Whether and how a copy reaches the renderer, and SDL's software renderer
// drawing a copy of its frame (graphics/clip.hpp). A source is cut to the
// texture here, as the renderer cuts it: SDL's own cut overflows for a part
// far outside (and then reads outside the texture); part gets the cut part.
canvas::CopyPlans PlanSpriteCopy(const Sprite& sprite, const SDL_Rect* source, SDL_Rect& part,
                                 const SDL_Rect& destination, double xscale, double yscale, double angle, bool flipped) {
    if (!FiniteCopy(xscale, yscale, angle)) return canvas::CopyPlans{};
    int tw = 0, th = 0;
    SDL_QueryTexture(sprite.texture, nullptr, nullptr, &tw, &th);
    part = SDL_Rect{0, 0, tw, th};
    if (source) {
        // [low, high) of the source inside [0, limit), in 64 bits.
        auto cut = [](int64_t start, int64_t size, int64_t limit, int& low, int& length) {
            const int64_t lo = std::max<int64_t>(start, 0), hi = std::min(start + size, limit);
            low = static_cast<int>(std::min(lo, limit));
            length = static_cast<int>(std::max<int64_t>(0, hi - lo));
        };
        cut(source->x, source->w, tw, part.x, part.w);
        cut(source->y, source->h, th, part.y, part.h);
        // An empty part draws nothing, as SDL draws nothing for it.
        if (part.w <= 0 || part.h <= 0) return canvas::CopyPlans{};
    }
    const Copy copy{destination.x, destination.y, destination.w, destination.h, part.w, part.h, angle, flipped};
    Target target = TargetOf(sprite.renderer);
    canvas::CopyPlans plans;
    plans.own = PlanCopy(target, copy);
    if (target.software) {
        plans.software = plans.own;
    } else {
        target.software = true;
        plans.software = PlanCopy(target, copy);
    }
    return plans;
}

}  // namespace

Image Image::Resolve(ObjectHandle handle) { return Image{handle, LiveSurface(handle)}; }

Sprite Sprite::Resolve(ObjectHandle handle) {
    auto* texture = static_cast<SDL_Texture*>(core::Resolve(handle, HandleKind::Sprite));
    if (!texture) return Sprite{handle, nullptr, nullptr};
    // The renderer owns the texture: closewindow forgets it with the renderer.
    auto* renderer = static_cast<SDL_Renderer*>(const_cast<void*>(core::OwnerOf(handle)));
    return Sprite{handle, texture, renderer};
}

bool Drawable(const Sprite& sprite) {
    // A sprite of another window's renderer would be refused by SDL: nothing
    // is drawn, and SDL never sees it.
    return sprite.texture && sprite.renderer == platform::ActiveRenderer();
}

void CopySprite(const Sprite& sprite, const SDL_Rect* source, int32_t x, int32_t y, int32_t w, int32_t h,
                double xscale, double yscale, double angle, bool vflip, bool hflip) {
    SDL_Rect destination{x, y, ScaledSize(w, xscale), ScaledSize(h, yscale)};
    SDL_Rect part{};
    const canvas::CopyPlans plans =
        PlanSpriteCopy(sprite, source, part, destination, xscale, yscale, angle, vflip || hflip);
    if (!plans.own.draw && !plans.software.draw) return;
    canvas::CopyTexture(sprite.renderer, sprite.texture, source ? &part : nullptr, destination, plans,
                        FlipFor(vflip, hflip));
}

int FlipFor(bool vflip, bool hflip) {
    if (vflip) return SDL_FLIP_VERTICAL;
    if (hflip) return SDL_FLIP_HORIZONTAL;
    return SDL_FLIP_NONE;
}

int32_t ScaledSize(int32_t size, double scale) {
    // Ties to even; saturated rather than converted out of range, NaN gives 0.
    return util::RoundEvenSaturated(static_cast<double>(size) * scale);
}

Image LoadImage(const std::string& filename) {
    CheckFileExists(filename);
    SDL_Surface* surface = platform::ImgLoad(filename.c_str());
    if (!surface) LoadFailed("SDL_LoadBMP Error: ");
    if (colourKey.enabled) {
        Uint32 key = SDL_MapRGB(surface->format, util::Channel(colourKey.red), util::Channel(colourKey.green),
                                util::Channel(colourKey.blue));
        SDL_SetColorKey(surface, 1, key);
    }
    return Image{core::RegisterHandle(surface, HandleKind::Image), surface};
}

void FreeImage(Image image) {
    if (core::ForgetHandle(image.handle, HandleKind::Image)) SDL_FreeSurface(image.surface);
}

void ColorKey(int32_t r, int32_t g, int32_t b) {
    colourKey.red = r;
    colourKey.green = g;
    colourKey.blue = b;
    colourKey.enabled = true;
}

void NoColorKey() { colourKey.enabled = false; }

namespace {

Sprite RegisterSprite(SDL_Texture* texture, SDL_Renderer* renderer) {
    return Sprite{core::RegisterHandle(texture, HandleKind::Sprite, renderer), texture, renderer};
}

}  // namespace

Sprite LoadSprite(const std::string& filename) {
    CheckFileExists(filename);
    // With no live active window the renderer is null and the load fails.
    SDL_Renderer* renderer = platform::ActiveRenderer();
    // What IMG_LoadTexture does, keeping the picture until the copy queue has
    // looked at its alpha.
    SDL_Surface* surface = platform::ImgLoad(filename.c_str());
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (texture) canvas::TextureMade(renderer, texture, surface);
    if (surface) SDL_FreeSurface(surface);
    if (!texture) LoadFailed("SDL_LoadBMP Error: ");
    return RegisterSprite(texture, renderer);
}

Sprite CreateSprite(Image image) {
    // A dead image reaches SDL as null, which refuses it with its own message.
    SDL_Renderer* renderer = platform::ActiveRenderer();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image.surface);
    if (!texture) LoadFailed("SDL_CreateTextureFromSurface Error: ");
    canvas::TextureMade(renderer, texture, image.surface);
    return RegisterSprite(texture, renderer);
}

void FreeSprite(Sprite sprite) {
    if (!core::ForgetHandle(sprite.handle, HandleKind::Sprite)) return;
    canvas::DestroyTexture(sprite.renderer, sprite.texture);
}

void SpriteColor(Sprite sprite, int32_t r, int32_t g, int32_t b, int32_t alpha) {
    SDL_Texture* texture = sprite.texture;
    if (!texture) return;
    // Blending goes on: without it a texture lacking an alpha channel ignores
    // the alpha modulation; with it, fully opaque drawing looks the same.
    canvas::SetTextureColour(sprite.renderer, texture, util::Channel(r), util::Channel(g), util::Channel(b),
                             util::Channel(alpha));
}

int32_t SpriteWidth(Sprite sprite) {
    int w = 0;
    if (sprite.texture) SDL_QueryTexture(sprite.texture, nullptr, nullptr, &w, nullptr);
    return w;
}

int32_t SpriteHeight(Sprite sprite) {
    int h = 0;
    if (sprite.texture) SDL_QueryTexture(sprite.texture, nullptr, nullptr, nullptr, &h);
    return h;
}

void DrawSprite(Sprite sprite, int32_t x, int32_t y, double xscale, double yscale, double angle, bool vflip,
                bool hflip) {
    if (!Drawable(sprite)) return;
    int w = 0, h = 0;
    SDL_QueryTexture(sprite.texture, nullptr, nullptr, &w, &h);
    CopySprite(sprite, nullptr, x, y, w, h, xscale, yscale, angle, vflip, hflip);
}

void DrawSpritePart(Sprite sprite, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    double xscale, double yscale, double angle, bool vflip, bool hflip) {
    if (!Drawable(sprite)) return;
    SDL_Rect source{sx, sy, sw, sh};
    CopySprite(sprite, &source, x, y, sw, sh, xscale, yscale, angle, vflip, hflip);
}

const core::ResetHook resetHook([] { colourKey = ColourKeyState{}; });

}  // namespace vorlune::graphics
