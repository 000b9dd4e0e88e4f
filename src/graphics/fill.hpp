// Rectangles, filled and outlined, cut to what the renderer can take before
// they reach the frame (graphics/clip.hpp decides the cuts).
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "graphics/canvas.hpp"
#include "graphics/clip.hpp"

namespace vorlune::graphics {

// The rectangles one drawing call of one colour has handed over, and how
// often, for each version of the call.
struct FillCounts {
    std::map<std::array<float, 4>, int> drawn[2];
};

// An outline, corners fitted by FitOutline where the software renderer draws.
void OutlineRect(const canvas::Pen& pen, const Target& target, int32_t x, int32_t y, int32_t w, int32_t h);
// One filled rectangle, cut by FitFill where the software renderer draws,
// dropped when it cannot show on the others; with counts, one covering the
// same pixels as one already drawn kSettlingBlends times is not drawn again.
void FillRect(const canvas::Pen& pen, const Target& target, int32_t x, int32_t y, int32_t w, int32_t h,
              FillCounts* counts = nullptr);

}  // namespace vorlune::graphics
