// Sprite copies on an OpenGL renderer, queued and drawn together.
//
// SDL's OpenGL renderer sends every copy as six vertices with a colour each,
// drawn by a shader that multiplies the texture by that colour. A copy
// without colour or alpha modulation is queued here instead, as the four
// corners SDL would compute for it, and a run of copies of one texture is
// drawn as indexed quads (the same two triangles per copy, in the same order)
// by a shader that reads the texture alone: the same pixels, with a third of
// the vertices and no colour to interpolate for every pixel. Whatever else
// draws on the renderer, presents it, reads it back or changes its size or a
// texture first draws what is queued, so the order of drawing is kept.
//
// A texture whose texels are all either transparent or opaque (colour-keyed
// images, most sprites) is drawn without blending, its transparent texels
// discarded: blending an opaque texel gives the texel, a transparent one the
// pixel as it was, so the pixels are the same without reading them first.
#pragma once

#include <SDL_opengl.h>

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "graphics/gl.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace vorlune::graphics::batch {

enum Shader { kTexture, kOpaque, kCutOut, kShaders };

// The copy queue of one renderer, part of its frame (graphics/canvas.cpp).
struct Queue {
    enum class Gl : uint8_t { Unknown, Usable, Unusable };
    Gl usable = Gl::Unknown;                   // the renderer can draw queued copies
    std::array<GLuint, kShaders> programs{};   // made at the first queued copy, freed with the renderer's context
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;                    // the indices of a whole draw's quads, made once
    SDL_Texture* texture = nullptr;            // the texture of the queued copies, or null
    uint8_t shader = kTexture;                 // the Shader that draws it
    bool blend = false;                        // with blending (else it replaces)
    int textureW = 0, textureH = 0;            // its size
    int outputW = 0, outputH = 0;              // the renderer's output and viewport when the run started
    std::vector<float> corners;                // x, y, u, v of the 4 corners of each queued copy
    opengl::HandOver handOver;                 // when queued copies go to the driver
    std::unordered_set<SDL_Texture*> cutOut;   // the renderer's textures whose alpha is all 0 or 255
};

// Queues a copy as SDL_RenderCopyEx(renderer, texture, source, &destination,
// angle, nullptr, flip) would draw it; false when it cannot be queued (not
// OpenGL, modulated colour, a blend mode other than none or blend, a scaled
// or clipped renderer ...): the caller then draws it itself.
bool Copy(Queue& queue, SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
          const SDL_Rect& destination, double angle, int flip);
inline bool Holds(const Queue& queue) { return queue.texture != nullptr; }  // copies wait in it
void Draw(Queue& queue, SDL_Renderer* renderer);       // draws the queued copies now
void EndFrame(Queue& queue, SDL_Renderer* renderer);   // likewise, before the present
void Created(Queue& queue, SDL_Renderer* renderer, SDL_Texture* texture, SDL_Surface* from);  // notes whether its alpha is all 0 or 255
void Destroyed(Queue& queue, SDL_Texture* texture);    // it is destroyed next (after Draw)

}  // namespace vorlune::graphics::batch
