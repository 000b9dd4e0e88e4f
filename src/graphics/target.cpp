/*
 * Reads a renderer's state without changing it. TargetOf gathers output size, scale, viewport
 * offset and software flag into a Target; PlainOutput tells whether calls land on output pixels
 * unchanged.
 */
#include "graphics/target.hpp"

#include <cstring>

#include <SDL.h>

namespace vorlune::graphics {

Target TargetOf(SDL_Renderer* renderer) {
    Target target;
    SDL_GetRendererOutputSize(renderer, &target.outW, &target.outH);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    target.scaleX = sx;
    target.scaleY = sy;
    // The drawing coordinate of output pixel 0 gives the viewport's offset.
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer, 0, 0, &lx, &ly);
    // Logical coordinate times scale, negated, gives output pixels: window pixel 0 at logical -10
    // with scale 2 makes an offset of 20.
    target.offsetX = -static_cast<double>(lx) * sx;
    target.offsetY = -static_cast<double>(ly) * sy;
    target.software = IsSoftware(renderer);
    return target;
}

bool PlainOutput(SDL_Renderer* renderer, int& w, int& h) {
    int lw = 0, lh = 0;
    float sx = 0, sy = 0;
    SDL_Rect viewport{};
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_RenderGetViewport(renderer, &viewport);
    // A failed size query gives false; otherwise w and h hold the size the viewport must match.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
    return lw == 0 && lh == 0 && sx == 1.0f && sy == 1.0f && !SDL_RenderIsClipEnabled(renderer) &&
           SDL_GetRenderTarget(renderer) == nullptr && viewport.x == 0 && viewport.y == 0 && viewport.w == w &&
           viewport.h == h;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A null renderer or missing name gives false before strcmp runs.
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

}  // namespace vorlune::graphics
