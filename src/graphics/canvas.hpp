// The frame of each window's renderer: everything drawn, presented, read
// back, resized or done to a texture goes through here, so the order of
// drawing holds by construction.
//
// A frame is drawn on the renderer with SDL's own calls, or, on an OpenGL
// renderer, from a clear on into a copy of the frame in main memory by SDL's
// own software renderer, with the same calls in the same order; the copy is
// put into the back buffer before the present, so the frame is bit for bit
// the one the software renderer draws, at its speed (OpenGL turns every line
// into points and every rectangle into a draw call on the CPU). The calls
// drawn into the copy since the clear are also listed, across presents:
// whatever the copy cannot draw (a sprite, a change of the output's size or
// scale, a list grown too long) replays them on the renderer first, and the
// frame goes on there, bit for bit the renderer's own. On the renderer,
// sprite copies without colour or alpha modulation are queued and drawn
// together (graphics/batch.hpp).
#pragma once

#include <SDL.h>

#include "graphics/clip.hpp"

namespace vorlune::graphics::canvas {

struct Frame;  // one renderer's frame (canvas.cpp)

// Where one drawing operation goes.
struct Pen {
    SDL_Renderer* renderer = nullptr;  // the active renderer; null when there is no live active window
    Frame* frame = nullptr;            // its frame; null for a renderer not made by OpenWindow (drawn on directly)
};

// The version of a call a drawing function hands over. A shape that SDL's
// software renderer and the renderer itself need cut differently is handed
// over twice: the software version goes into a copy, the renderer's version
// to the renderer (and to the list that may replay it there).
enum class Version : uint8_t { Both, Software, Renderer };

void Open(SDL_Renderer* renderer);     // a window's renderer was made: its frame (VORLUNE_RENDER_PLAIN=1: SDL's own calls only)
void Close(SDL_Renderer* renderer);    // drops its frame, then destroys the renderer with its textures
void CloseAll();                       // drops every frame: the media shutdown destroys the renderers next

Pen ActivePen();                                              // the pen of the active renderer now
bool InCopy(const Pen& pen);                                  // calls go into a copy now
void SetColour(const Pen& pen, Uint8 r, Uint8 g, Uint8 b, Uint8 a);  // blend mode BLEND, then the draw colour
void Clear(const Pen& pen);                                   // SDL_RenderClear; may start drawing the frame into a copy
void Point(const Pen& pen, int x, int y);                     // SDL_RenderDrawPoint
void Line(const Pen& pen, int x1, int y1, int x2, int y2);    // SDL_RenderDrawLine
void Rect(const Pen& pen, const SDL_Rect& rect, Version version = Version::Both);      // SDL_RenderDrawRect
void FillRect(const Pen& pen, const SDL_Rect& rect, Version version = Version::Both);  // SDL_RenderFillRect
void FillRects(const Pen& pen, const SDL_Rect* rects, int count);                      // SDL_RenderFillRects
void Lines(const Pen& pen, const SDL_FPoint* points, int count, Version version);      // SDL_RenderDrawLinesF
void FillRectF(const Pen& pen, const SDL_FRect& rect, Version version);                // SDL_RenderFillRectF

// How a texture copy is handed to the renderer itself and to SDL's software
// renderer drawing a copy of the frame (each may drop it or change its angle).
struct CopyPlans {
    CopyPlan own, software;
};
// SDL_RenderCopyEx(renderer, texture, source, &destination, angle, nullptr,
// flip) with the angle of the plan for what draws it; on OpenGL the copy may
// be queued. In a frame drawn into a copy the software renderer draws it from
// a copy of the texture's picture.
void CopyTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& destination,
                 const CopyPlans& plans, int flip);
void TextureMade(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Surface* from);  // made from that picture (kept for copies)
void SetTextureColour(SDL_Renderer* renderer, SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b, Uint8 a);  // colour and alpha modulation, blending on
void DestroyTexture(SDL_Renderer* renderer, SDL_Texture* texture);  // SDL_DestroyTexture

void SetLogicalSize(SDL_Renderer* renderer, int w, int h);  // SDL_RenderSetLogicalSize
void SetWindowSize(SDL_Window* window, int w, int h);       // SDL_SetWindowSize; the renderer takes the new size at once
void SetFullscreen(SDL_Window* window, Uint32 flags);       // SDL_SetWindowFullscreen; likewise
void Present(SDL_Renderer* renderer);  // the frame into the back buffer, then SDL_RenderPresent
void Flush(SDL_Renderer* renderer);    // the frame into the back buffer, no present (a read-back follows)

}  // namespace vorlune::graphics::canvas
