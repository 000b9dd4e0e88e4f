#include "graphics/fill.hpp"

#include <SDL.h>

namespace vorlune::graphics {
namespace {

using canvas::Version;

// A frame drawn into a copy is drawn by SDL's software renderer at the
// renderer's output size and scale 1: the copy takes the software renderer's
// cuts, the list (replayed on the renderer) the renderer's own. Else the
// renderer takes its own.
template <typename Draw>
void ForEachVersion(const canvas::Pen& pen, const Target& target, Draw draw) {
    if (!canvas::InCopy(pen) || target.software) {
        draw(target, Version::Both, 0);
        return;
    }
    Target copy = target;
    copy.software = true;
    draw(copy, Version::Software, 0);
    draw(target, Version::Renderer, 1);
}

bool Settled(FillCounts* counts, int which, const FillBox& box) {
    return counts && counts->drawn[which][{box.x, box.y, box.w, box.h}]++ >= kSettlingBlends;
}

}  // namespace

void OutlineRect(const canvas::Pen& pen, const Target& rendererTarget, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!pen.renderer) return;
    const SDL_Rect rect{x, y, w, h};
    ForEachVersion(pen, rendererTarget, [&](const Target& target, Version version, int) {
        if (!target.software) {
            canvas::Rect(pen, rect, version);
            return;
        }
        Outline o{};
        if (!FitOutline(target, x, y, w, h, o)) return;
        const float x1 = static_cast<float>(x), y1 = static_cast<float>(y);
        if (o.x1 == x1 && o.y1 == y1 && o.x2 == x1 + static_cast<float>(w) - 1 && o.y2 == y1 + static_cast<float>(h) - 1) {
            canvas::Rect(pen, rect, version);  // corners kept: the renderer's own outline
            return;
        }
        // The corners in the renderer's own order.
        const SDL_FPoint points[5] = {{o.x1, o.y1}, {o.x2, o.y1}, {o.x2, o.y2}, {o.x1, o.y2}, {o.x1, o.y1}};
        canvas::Lines(pen, points, 5, version);
    });
}

void FillRect(const canvas::Pen& pen, const Target& rendererTarget, int32_t x, int32_t y, int32_t w, int32_t h,
              FillCounts* counts) {
    if (!pen.renderer) return;
    ForEachVersion(pen, rendererTarget, [&](const Target& target, Version version, int which) {
        if (!target.software) {
            // Handed over unchanged unless it cannot show or has settled.
            FillBox edges{};
            if (!GeometryEdges(target, x, y, w, h, edges) || Settled(counts, which, edges)) return;
            canvas::FillRect(pen, SDL_Rect{x, y, w, h}, version);
            return;
        }
        FillBox cut{};
        if (!FitFill(target, x, y, w, h, cut) || Settled(counts, which, cut)) return;
        if (FillInRange(target, x, y, w, h)) {
            canvas::FillRect(pen, SDL_Rect{x, y, w, h}, version);  // in range the cut is the rectangle itself
            return;
        }
        canvas::FillRectF(pen, SDL_FRect{cut.x, cut.y, cut.w, cut.h}, version);
    });
}

}  // namespace vorlune::graphics
