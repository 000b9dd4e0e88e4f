#include "graphics/canvas.hpp"

#include <SDL_opengl.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/reset.hpp"
#include "graphics/batch.hpp"
#include "graphics/gl.hpp"
#include "graphics/inspect.hpp"
#include "graphics/target.hpp"
#include "platform/active_window.hpp"

namespace vorlune::graphics::canvas {

// One drawing call of a frame drawn into a copy, kept to replay it on the
// renderer. Calls with more numbers keep them in the frame's rectangle or
// point list: v[0] is the first, v[1] the count.
enum class Kind : uint8_t { State, Colour, Clear, Point, Line, Rect, FillRect, FillRects, LinesF, FillRectF, Texture };
struct Call {
    Kind kind;
    int32_t v[4];
};

// A texture's colour and alpha modulation, blend and scale mode.
struct TextureState {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    bool operator==(const TextureState&) const = default;
};

// A texture copy of a frame drawn into a copy, kept to replay it.
struct TextureCall {
    SDL_Texture* texture;
    bool whole;                 // no source rectangle
    SDL_Rect source, destination;
    double angle;
    int flip;
    TextureState state;         // the texture's state when it was drawn
};

// A texture of the renderer as the copy's software renderer draws it: made
// from a copy of the picture the texture was made from, on first use.
struct Mirror {
    SDL_Surface* picture = nullptr;
    SDL_Texture* texture = nullptr;  // on the copy's software renderer, or null
    TextureState applied;            // the state set on it last
};

// Where a frame's calls go.
enum class Mode : uint8_t {
    Renderer,  // to the renderer (sprite copies through its queue)
    Copy,      // to the copy, and listed since the frame's clear
};

// What moves a frame between its modes (Go).
enum class Event : uint8_t {
    Clear,    // a clear: the frame may go on in a copy
    Texture,  // a texture is drawn
    Output,   // the output's size or scale changes
    Full,     // the list holds kMaxListed entries
};

// The frame of one renderer, made with its window.
struct Frame {
    SDL_Renderer* renderer = nullptr;
    Path path = Path::Fast;
    bool openGl = false;                 // SDL's OpenGL renderer
    Mode mode = Mode::Renderer;
    uint32_t built = 0;                  // texture copies since the last present that SDL's software renderer
                                         // builds whole (turned or flipped)
    uint64_t area = 0;                   // output pixels they cover, all copies
    bool direct = false;                 // the last frame's copies would cost the software renderer too much:
                                         // the next frame starts on the renderer
    // The copy: the frame in main memory, the size of the renderer's output.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;    // SDL's software renderer drawing into surface
    SDL_Texture* upload = nullptr;       // streaming texture of the renderer that receives surface
    GLuint framebuffer = 0;              // OpenGL framebuffer reading upload (0: not made yet)
    std::vector<Call> calls;             // the copy's calls since the clear
    std::vector<SDL_Rect> rects;         // their rectangle lists
    std::vector<SDL_FPoint> points;      // their points and float rectangles
    std::vector<TextureCall> textureCalls;  // their texture copies
    std::unordered_map<SDL_Texture*, Mirror> mirrors;  // the renderer's textures made from a picture
    // Sprite copies drawn with SDL's own call are handed to the driver
    // early too, after 256, 512, 1024 ... copies of a frame.
    opengl::HandOver handOver{256, 0, 256};
    batch::Queue queue;                  // sprite copies waiting to be drawn together
};

namespace {

// A frame that never clears lists its calls until then; past it the list is
// replayed on the renderer and the frame goes on there.
constexpr std::size_t kMaxListed = std::size_t{1} << 22;

// Texture copies go into a frame's copy as long as SDL's software renderer
// draws them about as fast as the renderer: at most kMaxBuilt copies it builds
// whole as a turned or flipped picture, covering at most kMaxCopiedScreens
// times the output in all. A frame past either goes on on the renderer, and
// so does the next frame from its clear.
constexpr uint32_t kMaxBuilt = 256;
constexpr uint64_t kMaxCopiedScreens = 4;

// Every frame, one per renderer made by OpenWindow.
struct Frames {
    std::vector<std::unique_ptr<Frame>> all;
    Frame* last = nullptr;  // the last one looked up
} frames;

Frame* Find(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    if (frames.last && frames.last->renderer == renderer) return frames.last;
    for (const auto& f : frames.all) {
        if (f->renderer == renderer) return frames.last = f.get();
    }
    return nullptr;
}

void DropCopy(Frame& f) {
    // The software renderer's textures go with it.
    for (auto& [texture, mirror] : f.mirrors) mirror.texture = nullptr;
    if (f.software) SDL_DestroyRenderer(f.software);
    if (f.surface) SDL_FreeSurface(f.surface);
    f.software = nullptr;
    f.surface = nullptr;
}

// The copy's texture and framebuffer belong to the renderer: they go with
// it, or here while it lives.
void DropUpload(Frame& f) {
    if (!f.upload) return;
    opengl::DropFramebuffer(f.upload, f.framebuffer);
    SDL_DestroyTexture(f.upload);
    f.upload = nullptr;
}

void DropPictures(Frame& f) {
    for (auto& [texture, mirror] : f.mirrors) SDL_FreeSurface(mirror.picture);
    f.mirrors.clear();
}

void Forget(SDL_Renderer* renderer) {
    std::erase_if(frames.all, [renderer](const auto& f) { return f->renderer == renderer; });
    frames.last = nullptr;
}

// Makes the copy match the renderer's output size; false if it cannot be made.
bool Ready(Frame& f) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(f.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (f.surface && f.surface->w == w && f.surface->h == h) return true;
    DropCopy(f);
    DropUpload(f);
    // The format of a window surface on X11 and on the dummy driver.
    f.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!f.surface) return false;
    SDL_SetSurfaceBlendMode(f.surface, SDL_BLENDMODE_NONE);
    f.software = SDL_CreateSoftwareRenderer(f.surface);
    if (f.software && !IsSoftware(f.renderer)) {
        f.upload = SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (!f.software || (!f.upload && !IsSoftware(f.renderer))) {
        DropCopy(f);
        return false;
    }
    return true;
}

// Whether the frame starting with a clear now may be drawn into a copy.
bool Copyable(Frame& f) {
    if (f.path == Path::Plain || f.direct) return false;
    if (f.path == Path::Fast && (!f.openGl || !opengl::BlitCalls())) return false;
    int w = 0, h = 0;
    return PlainOutput(f.renderer, w, h) && Ready(f);
}

// Puts the copy into the renderer's back buffer, pixel for pixel.
void PutCopy(Frame& f) {
    SDL_RenderFlush(f.software);
    SDL_RenderFlush(f.renderer);
    if (!f.upload) {
        // The software renderer draws into the window surface itself.
        SDL_Window* window = SDL_RenderGetWindow(f.renderer);
        if (SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr) SDL_BlitSurface(f.surface, nullptr, target, nullptr);
        return;
    }
    // A 1:1 copy without blending gives the same pixels as the blit, at several
    // times its cost; it serves where the blit cannot be made.
    if (!opengl::BlitCopy(f.upload, f.surface, f.framebuffer)) {
        SDL_UpdateTexture(f.upload, nullptr, f.surface->pixels, f.surface->pitch);
        SDL_RenderCopy(f.renderer, f.upload, nullptr, nullptr);
    }
}

void Note(Frame& f, Kind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    f.calls.push_back(Call{kind, {a, b, c, d}});
}

// Lists the copy's drawing state: the renderer starts a replay from it.
void NoteState(Frame& f) {
    Uint8 r, g, b, a;
    SDL_BlendMode mode;
    SDL_GetRenderDrawColor(f.software, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(f.software, &mode);
    Note(f, Kind::State, r, g, b, a);
    f.calls.back().v[0] |= static_cast<int32_t>(mode) << 8;
}

void ForgetCalls(Frame& f) {
    f.calls.clear();
    f.rects.clear();
    f.points.clear();
    f.textureCalls.clear();
}

TextureState StateOf(SDL_Texture* texture) {
    TextureState s;
    SDL_GetTextureColorMod(texture, &s.r, &s.g, &s.b);
    SDL_GetTextureAlphaMod(texture, &s.a);
    SDL_GetTextureBlendMode(texture, &s.blend);
    SDL_GetTextureScaleMode(texture, &s.scale);
    return s;
}

void SetState(SDL_Texture* texture, const TextureState& s) {
    SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(texture, s.a);
    SDL_SetTextureBlendMode(texture, s.blend);
    SDL_SetTextureScaleMode(texture, s.scale);
}

// A texture copy on the renderer: queued when it can be.
void CopyOnRenderer(Frame* f, SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                    const SDL_Rect& destination, double angle, int flip) {
    if (f && f->path != Path::Plain && batch::Copy(f->queue, renderer, texture, source, destination, angle, flip)) return;
    if (f && batch::Holds(f->queue)) batch::Draw(f->queue, renderer);
    // A null centre rotates about the centre of the destination rectangle.
    SDL_RenderCopyEx(renderer, texture, source, &destination, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    if (f && f->path != Path::Plain && f->openGl && f->handOver.Due()) {
        SDL_RenderFlush(renderer);
        if (const opengl::Functions* gl = opengl::BlitCalls()) gl->flush();
    }
}

// Replays the listed texture copies' states with them, then gives each
// texture its present state back.
void ReplayTexture(Frame& f, const TextureCall& c, std::unordered_map<SDL_Texture*, TextureState>& present) {
    auto [at, first] = present.try_emplace(c.texture);
    if (first) at->second = StateOf(c.texture);
    if (StateOf(c.texture) != c.state) {
        // Copies queued before keep their state.
        if (batch::Holds(f.queue)) batch::Draw(f.queue, f.renderer);
        SetState(c.texture, c.state);
    }
    CopyOnRenderer(&f, f.renderer, c.texture, c.whole ? nullptr : &c.source, c.destination, c.angle, c.flip);
}

void Replay(Frame& f) {
    SDL_Renderer* r = f.renderer;
    std::unordered_map<SDL_Texture*, TextureState> present;
    for (const Call& c : f.calls) {
        if (c.kind != Kind::Texture && batch::Holds(f.queue)) batch::Draw(f.queue, r);
        const int32_t* v = c.v;
        const auto channel = [](int32_t x) { return static_cast<Uint8>(x & 0xFF); };
        switch (c.kind) {
        case Kind::State:
            SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(v[0] >> 8));
            SDL_SetRenderDrawColor(r, channel(v[0]), channel(v[1]), channel(v[2]), channel(v[3]));
            break;
        case Kind::Colour:
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, channel(v[0]), channel(v[1]), channel(v[2]), channel(v[3]));
            break;
        case Kind::Clear: SDL_RenderClear(r); break;
        case Kind::Point: SDL_RenderDrawPoint(r, v[0], v[1]); break;
        case Kind::Line: SDL_RenderDrawLine(r, v[0], v[1], v[2], v[3]); break;
        case Kind::Rect: {
            const SDL_Rect rect{v[0], v[1], v[2], v[3]};
            SDL_RenderDrawRect(r, &rect);
            break;
        }
        case Kind::FillRect: {
            const SDL_Rect rect{v[0], v[1], v[2], v[3]};
            SDL_RenderFillRect(r, &rect);
            break;
        }
        case Kind::FillRects: SDL_RenderFillRects(r, f.rects.data() + v[0], v[1]); break;
        case Kind::LinesF: SDL_RenderDrawLinesF(r, f.points.data() + v[0], v[1]); break;
        case Kind::FillRectF: {
            const SDL_FPoint* p = f.points.data() + v[0];
            const SDL_FRect rect{p[0].x, p[0].y, p[1].x, p[1].y};
            SDL_RenderFillRectF(r, &rect);
            break;
        }
        case Kind::Texture: ReplayTexture(f, f.textureCalls[static_cast<std::size_t>(v[0])], present); break;
        }
    }
    if (!present.empty() && batch::Holds(f.queue)) batch::Draw(f.queue, r);
    for (const auto& [texture, state] : present) SetState(texture, state);
}

// The frame's modes and what moves it between them, all in one place:
//   Renderer --Clear--> Copy, when the frame may be drawn into a copy
//                       (Copyable); the copy takes the renderer's colour.
//   Copy --Clear--> Copy: the list starts again at the clear.
//   Copy --Texture, Output, Full--> Renderer: the list, from the frame's
//                       clear, is replayed on the renderer.
// Presents leave the mode as it is: a frame drawn on without a clear goes
// on where the last one was drawn, its list growing from the same clear.
void Go(Frame& f, Event event) {
    switch (f.mode) {
    case Mode::Renderer:
        if (event != Event::Clear || !Copyable(f)) return;
        {
            Uint8 r, g, b, a;
            SDL_BlendMode blend;
            SDL_GetRenderDrawColor(f.renderer, &r, &g, &b, &a);
            SDL_GetRenderDrawBlendMode(f.renderer, &blend);
            SDL_SetRenderDrawBlendMode(f.software, blend);
            SDL_SetRenderDrawColor(f.software, r, g, b, a);
        }
        f.mode = Mode::Copy;
        ForgetCalls(f);
        NoteState(f);
        return;
    case Mode::Copy:
        if (event == Event::Clear) {
            ForgetCalls(f);
            NoteState(f);
            return;
        }
        Replay(f);
        ForgetCalls(f);
        f.mode = Mode::Renderer;
        return;
    }
}

// Lists a call of the copy; a list grown too long goes to the renderer.
void Listed(Frame& f) {
    if (f.calls.size() + f.rects.size() + f.points.size() >= kMaxListed) Go(f, Event::Full);
}

// What draws a call of this version now, or null when nothing does: in a
// copy its software renderer, else the renderer, after its queued copies.
SDL_Renderer* Drawer(const Pen& pen, Version version) {
    Frame* f = pen.frame;
    if (!f) return version == Version::Software ? nullptr : pen.renderer;
    if (f->mode == Mode::Copy) return version == Version::Renderer ? nullptr : f->software;
    if (batch::Holds(f->queue)) batch::Draw(f->queue, f->renderer);
    return version == Version::Software ? nullptr : f->renderer;
}

// The frame whose list takes a call of this version, or null.
Frame* Lister(const Pen& pen, Version version) {
    Frame* f = pen.frame;
    return f && f->mode == Mode::Copy && version != Version::Software ? f : nullptr;
}

// SDL's software renderer made by SDL_CreateSoftwareRenderer draws lines with
// its own line routine, while the one of a window turns a line into
// rectangles (the straight parts) and Bresenham points: the window's way,
// at scale 1, as SDL 2 does it for a polyline of count points.
void LinesAsWindowDoes(SDL_Renderer* r, const SDL_FPoint* points, int count) {
    SDL_FRect rects[4];
    int nrects = 0;
    bool drewLine = false;
    for (int i = 0; i < count - 1; ++i) {
        const bool sameX = points[i].x == points[i + 1].x, sameY = points[i].y == points[i + 1].y;
        bool drawLast = false;
        if (i == count - 2) {
            drawLast = !drewLine || points[i + 1].x != points[0].x || points[i + 1].y != points[0].y;
        } else if (sameX && sameY) {
            continue;
        }
        const float last = drawLast ? 1.0f : 0.0f;
        if (sameX) {
            const float lo = std::min(points[i].y, points[i + 1].y), hi = std::max(points[i].y, points[i + 1].y);
            SDL_FRect& f = rects[nrects++];
            f = SDL_FRect{points[i].x, lo, 1.0f, hi - lo + last};
            if (!drawLast && points[i + 1].y < points[i].y) f.y += 1.0f;
        } else if (sameY) {
            const float lo = std::min(points[i].x, points[i + 1].x), hi = std::max(points[i].x, points[i + 1].x);
            SDL_FRect& f = rects[nrects++];
            f = SDL_FRect{lo, points[i].y, hi - lo + last, 1.0f};
            if (!drawLast && points[i + 1].x < points[i].x) f.x += 1.0f;
        } else {
            const int x1 = static_cast<int>(SDL_roundf(points[i].x)), y1 = static_cast<int>(SDL_roundf(points[i].y));
            const int x2 = static_cast<int>(SDL_roundf(points[i + 1].x)), y2 = static_cast<int>(SDL_roundf(points[i + 1].y));
            const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
            int n, d, inc1, inc2, xi1, xi2, yi1, yi2;
            if (dx >= dy) {
                n = dx + 1; d = 2 * dy - dx; inc1 = dy * 2; inc2 = (dy - dx) * 2; xi1 = 1; xi2 = 1; yi1 = 0; yi2 = 1;
            } else {
                n = dy + 1; d = 2 * dx - dy; inc1 = dx * 2; inc2 = (dx - dy) * 2; xi1 = 0; xi2 = 1; yi1 = 1; yi2 = 1;
            }
            if (x1 > x2) { xi1 = -xi1; xi2 = -xi2; }
            if (y1 > y2) { yi1 = -yi1; yi2 = -yi2; }
            if (!drawLast) --n;
            static std::vector<SDL_FPoint> dots;
            dots.resize(static_cast<std::size_t>(std::max(n, 0)));
            int x = x1, y = y1;
            for (int k = 0; k < n; ++k) {
                dots[static_cast<std::size_t>(k)] = SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
                if (d < 0) { d += inc1; x += xi1; y += yi1; }
                else { d += inc2; x += xi2; y += yi2; }
            }
            if (n > 0) SDL_RenderDrawPointsF(r, dots.data(), n);
        }
        drewLine = true;
    }
    if (nrects > 0) SDL_RenderFillRectsF(r, rects, nrects);
}

}  // namespace

void Open(SDL_Renderer* renderer) {
    if (!renderer) return;
    Forget(renderer);  // an old frame of a renderer the media shutdown destroyed
    auto f = std::make_unique<Frame>();
    f->renderer = renderer;
    f->openGl = opengl::IsOpenGl(renderer);
    const char* plain = std::getenv("VORLUNE_RENDER_PLAIN");
    f->path = plain && std::strcmp(plain, "1") == 0 ? Path::Plain : Path::Fast;
    frames.all.push_back(std::move(f));
}

void Close(SDL_Renderer* renderer) {
    if (!renderer) return;
    if (Frame* f = Find(renderer)) {
        DropCopy(*f);
        DropUpload(*f);
        DropPictures(*f);
        Forget(renderer);
    }
    SDL_DestroyRenderer(renderer);
}

void CloseAll() {
    for (const auto& f : frames.all) {
        DropCopy(*f);
        DropPictures(*f);
    }
    frames = Frames{};
}

Pen ActivePen() {
    Pen pen;
    pen.renderer = platform::ActiveRenderer();
    pen.frame = Find(pen.renderer);
    return pen;
}

bool InCopy(const Pen& pen) { return pen.frame && pen.frame->mode == Mode::Copy; }

void SetColour(const Pen& pen, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (SDL_Renderer* d = Drawer(pen, Version::Both)) {
        SDL_SetRenderDrawBlendMode(d, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(d, r, g, b, a);
    }
    if (Frame* f = Lister(pen, Version::Both)) Note(*f, Kind::Colour, r, g, b, a), Listed(*f);
}

void Clear(const Pen& pen) {
    if (!pen.renderer) return;
    if (pen.frame) Go(*pen.frame, Event::Clear);
    if (SDL_Renderer* d = Drawer(pen, Version::Both)) SDL_RenderClear(d);
    if (Frame* f = Lister(pen, Version::Both)) Note(*f, Kind::Clear), Listed(*f);
}

void Point(const Pen& pen, int x, int y) {
    if (SDL_Renderer* d = Drawer(pen, Version::Both)) SDL_RenderDrawPoint(d, x, y);
    if (Frame* f = Lister(pen, Version::Both)) Note(*f, Kind::Point, x, y), Listed(*f);
}

void Line(const Pen& pen, int x1, int y1, int x2, int y2) {
    if (SDL_Renderer* d = Drawer(pen, Version::Both)) {
        if (!InCopy(pen)) {
            SDL_RenderDrawLine(d, x1, y1, x2, y2);
            return;
        }
        const SDL_FPoint points[2] = {{static_cast<float>(x1), static_cast<float>(y1)},
                                      {static_cast<float>(x2), static_cast<float>(y2)}};
        LinesAsWindowDoes(d, points, 2);
    }
    if (Frame* f = Lister(pen, Version::Both)) Note(*f, Kind::Line, x1, y1, x2, y2), Listed(*f);
}

void Rect(const Pen& pen, const SDL_Rect& rect, Version version) {
    if (SDL_Renderer* d = Drawer(pen, version)) {
        if (!InCopy(pen)) {
            SDL_RenderDrawRect(d, &rect);
        } else {
            const float x = static_cast<float>(rect.x), y = static_cast<float>(rect.y);
            const float w = static_cast<float>(rect.w), h = static_cast<float>(rect.h);
            const SDL_FPoint points[5] = {{x, y}, {x + w - 1, y}, {x + w - 1, y + h - 1}, {x, y + h - 1}, {x, y}};
            LinesAsWindowDoes(d, points, 5);
        }
    }
    if (Frame* f = Lister(pen, version)) Note(*f, Kind::Rect, rect.x, rect.y, rect.w, rect.h), Listed(*f);
}

void FillRect(const Pen& pen, const SDL_Rect& rect, Version version) {
    if (SDL_Renderer* d = Drawer(pen, version)) SDL_RenderFillRect(d, &rect);
    if (Frame* f = Lister(pen, version)) Note(*f, Kind::FillRect, rect.x, rect.y, rect.w, rect.h), Listed(*f);
}

void FillRects(const Pen& pen, const SDL_Rect* rects, int count) {
    if (count <= 0) return;
    if (SDL_Renderer* d = Drawer(pen, Version::Both)) SDL_RenderFillRects(d, rects, count);
    if (Frame* f = Lister(pen, Version::Both)) {
        Note(*f, Kind::FillRects, static_cast<int32_t>(f->rects.size()), count);
        f->rects.insert(f->rects.end(), rects, rects + count);
        Listed(*f);
    }
}

void Lines(const Pen& pen, const SDL_FPoint* points, int count, Version version) {
    if (count <= 0) return;
    if (SDL_Renderer* d = Drawer(pen, version)) {
        if (InCopy(pen)) LinesAsWindowDoes(d, points, count);
        else SDL_RenderDrawLinesF(d, points, count);
    }
    if (Frame* f = Lister(pen, version)) {
        Note(*f, Kind::LinesF, static_cast<int32_t>(f->points.size()), count);
        f->points.insert(f->points.end(), points, points + count);
        Listed(*f);
    }
}

void FillRectF(const Pen& pen, const SDL_FRect& rect, Version version) {
    if (SDL_Renderer* d = Drawer(pen, version)) SDL_RenderFillRectF(d, &rect);
    if (Frame* f = Lister(pen, version)) {
        Note(*f, Kind::FillRectF, static_cast<int32_t>(f->points.size()), 2);
        f->points.push_back(SDL_FPoint{rect.x, rect.y});
        f->points.push_back(SDL_FPoint{rect.w, rect.h});
        Listed(*f);
    }
}

namespace {

// Draws a texture copy into the frame's copy with SDL's software renderer,
// and lists it; false when the copy cannot or should not take it.
bool CopyIntoCopy(Frame& f, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& destination,
                  const CopyPlans& plans, int flip) {
    if (f.built > kMaxBuilt || f.area > kMaxCopiedScreens * static_cast<uint64_t>(f.surface->w) * f.surface->h) {
        return false;
    }
    const auto found = f.mirrors.find(texture);
    if (found == f.mirrors.end()) return false;
    Mirror& m = found->second;
    if (!m.texture) {
        m.texture = SDL_CreateTextureFromSurface(f.software, m.picture);
        if (!m.texture) return false;
        m.applied = StateOf(m.texture);
    }
    const TextureState state = StateOf(texture);
    if (plans.software.draw) {
        if (m.applied != state) {
            SetState(m.texture, state);
            m.applied = state;
        }
        SDL_RenderCopyEx(f.software, m.texture, source, &destination, plans.software.angle, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
    }
    if (plans.own.draw) {
        Note(f, Kind::Texture, static_cast<int32_t>(f.textureCalls.size()));
        f.textureCalls.push_back(TextureCall{texture, source == nullptr, source ? *source : SDL_Rect{}, destination,
                                             plans.own.angle, flip, state});
        Listed(f);
    }
    return true;
}

}  // namespace

void CopyTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& destination,
                 const CopyPlans& plans, int flip) {
    Frame* f = Find(renderer);
    if (f) {
        // What the copy would cost SDL's software renderer.
        const double angle = plans.software.angle;
        if (flip != SDL_FLIP_NONE || static_cast<int64_t>(angle / 360) != angle / 360) ++f->built;
        f->area += static_cast<uint64_t>(std::min<int64_t>(std::abs(int64_t{destination.w} * destination.h), int64_t{1} << 40));
        if (f->mode == Mode::Copy) {
            if (CopyIntoCopy(*f, texture, source, destination, plans, flip)) return;
            Go(*f, Event::Texture);
        }
    }
    if (plans.own.draw) CopyOnRenderer(f, renderer, texture, source, destination, plans.own.angle, flip);
}

void TextureMade(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Surface* from) {
    Frame* f = Find(renderer);
    if (!f) return;
    batch::Created(f->queue, renderer, texture, from);
    // Only frames that may be drawn into a copy need the picture.
    if (!from || f->path == Path::Plain || (f->path == Path::Fast && !f->openGl)) return;
    // A picture freed or changed later leaves the copy as the texture is.
    if (SDL_Surface* picture = SDL_DuplicateSurface(from)) {
        Mirror& m = f->mirrors[texture];
        if (m.picture) SDL_FreeSurface(m.picture);
        m = Mirror{picture};
    }
}

void SetTextureColour(SDL_Renderer* renderer, SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    Frame* f = Find(renderer);
    if (f && batch::Holds(f->queue)) batch::Draw(f->queue, renderer);  // copies queued before keep their colour
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void DestroyTexture(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (Frame* f = Find(renderer)) {
        // Listed copies of it can only be replayed while it lives.
        const auto uses = [texture](const TextureCall& c) { return c.texture == texture; };
        if (f->mode == Mode::Copy && std::any_of(f->textureCalls.begin(), f->textureCalls.end(), uses)) {
            Go(*f, Event::Texture);
        }
        if (batch::Holds(f->queue)) batch::Draw(f->queue, renderer);  // copies of it may be queued
        batch::Destroyed(f->queue, texture);
        if (const auto m = f->mirrors.find(texture); m != f->mirrors.end()) {
            if (m->second.texture) SDL_DestroyTexture(m->second.texture);
            SDL_FreeSurface(m->second.picture);
            f->mirrors.erase(m);
        }
    }
    SDL_DestroyTexture(texture);
}

namespace {

// The output of the renderer changes next: its frame goes on on the
// renderer, and what was drawn lands before the change, as SDL's own calls
// would have drawn it.
Frame* BeforeOutputChange(SDL_Renderer* renderer) {
    Frame* f = Find(renderer);
    if (!f) return nullptr;
    if (batch::Holds(f->queue)) batch::Draw(f->queue, renderer);
    Go(*f, Event::Output);
    SDL_RenderFlush(renderer);
    return f;
}

// The window's size may have changed. Mesa's OpenGL drivers take a new
// window size only at the first drawing after a buffer swap: until then a
// clear covers the old size, and a blit or a read-back finds uninitialised
// pixels in the area the resize added. So the old buffer is swapped out here,
// black, and the new one starts black, as a software renderer's new window
// surface does.
void AfterWindowChange(SDL_Renderer* renderer) {
    if (!opengl::IsOpenGl(renderer)) return;
    Uint8 r, g, b, a;
    SDL_BlendMode mode;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

}  // namespace

void SetLogicalSize(SDL_Renderer* renderer, int w, int h) {
    BeforeOutputChange(renderer);
    SDL_RenderSetLogicalSize(renderer, w, h);
}

void SetWindowSize(SDL_Window* window, int w, int h) {
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    BeforeOutputChange(renderer);
    SDL_SetWindowSize(window, w, h);
    AfterWindowChange(renderer);
}

void SetFullscreen(SDL_Window* window, Uint32 flags) {
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    BeforeOutputChange(renderer);
    SDL_SetWindowFullscreen(window, flags);
    AfterWindowChange(renderer);
}

void Present(SDL_Renderer* renderer) {
    if (!renderer) return;
    if (Frame* f = Find(renderer)) {
        batch::EndFrame(f->queue, renderer);
        if (f->mode == Mode::Copy) {
            // An output that changed size behind the frame's back (the window
            // manager) gets the frame drawn on the renderer instead.
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w == f->surface->w && h == f->surface->h) {
                PutCopy(*f);
            } else {
                Go(*f, Event::Output);
            }
        }
        const uint64_t output = f->surface ? static_cast<uint64_t>(f->surface->w) * f->surface->h : 0;
        f->direct = f->built > kMaxBuilt || (output > 0 && f->area > kMaxCopiedScreens * output);
        f->built = 0;
        f->area = 0;
        f->handOver.Restart();
    }
    SDL_RenderPresent(renderer);
}

void Flush(SDL_Renderer* renderer) {
    Frame* f = Find(renderer);
    if (!f) return;
    if (batch::Holds(f->queue)) batch::Draw(f->queue, renderer);
    if (f->mode == Mode::Copy) PutCopy(*f);
}

void ChoosePath(SDL_Renderer* renderer, Path path) {
    if (Frame* f = Find(renderer)) f->path = path;
}

bool Copying(SDL_Renderer* renderer) {
    const Frame* f = Find(renderer);
    return f && f->mode == Mode::Copy;
}

namespace {
// Between test cases every frame is dropped with the renderers SDL closes.
const core::ResetHook resetHook([] { CloseAll(); });
}  // namespace

}  // namespace vorlune::graphics::canvas
