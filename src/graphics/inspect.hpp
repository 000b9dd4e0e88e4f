// Views of graphics state that scripts cannot query, and the path a frame
// takes, for tests. Engine code includes this header only where it defines
// them (and canvas, whose frames take these paths).
#pragma once

#include <cstdint>

namespace vorlune::graphics {

void GetBackColour(int32_t out[4]);   // the background colour as stored (draw.cpp)
int32_t BmpFontColumns(int32_t font); // tiles per row of a font's image (bitmap_font.cpp)
uint32_t NextFrameTick();             // the frame timer's deadline (frame.cpp)

}  // namespace vorlune::graphics

struct SDL_Renderer;

namespace vorlune::graphics::canvas {

// The path a renderer's frames take (canvas.cpp). Fast: on OpenGL, primitives
// and text into a copy from a clear on, sprite copies queued; Plain: SDL's
// own calls only (VORLUNE_RENDER_PLAIN=1); Copy: like Fast, with the copy on
// any renderer (the software renderer's copy must equal the renderer itself).
enum class Path : uint8_t { Fast, Plain, Copy };
void ChoosePath(SDL_Renderer* renderer, Path path);  // for the renderer's frames from its next clear on
bool Copying(SDL_Renderer* renderer);  // the renderer's frame is being drawn into a copy

}  // namespace vorlune::graphics::canvas

namespace vorlune::graphics::batch {

uint64_t CopiesDrawn();               // sprite copies drawn from OpenGL queues since the start (batch.cpp)

}  // namespace vorlune::graphics::batch
