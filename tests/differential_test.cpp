// Random drawing scenes, frame by frame, on every path a frame can take.
//
// A seeded generator writes scenes of shapes, text, sprites turned, scaled,
// flipped and tinted, presents with and without a clear, resizes, virtual
// sizes and two windows. Each scene is drawn by the engine, with SDL's own
// calls only (the plain path) and on SDL's software renderer, and every
// presented frame, and the last one, is read back. Headless the engine draws
// its frames into a copy on the software renderer itself: each must equal
// the plain calls. With VORLUNE_TEST_GL=1 under an X server the engine draws
// on OpenGL: each frame must equal the plain calls on OpenGL or the software
// renderer's frame.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/reset.hpp"
#include "graphics/canvas.hpp"
#include "graphics/frame.hpp"
#include "graphics/inspect.hpp"
#include "graphics/window.hpp"
#include "platform/active_window.hpp"
#include "support/engine_fixture.hpp"

namespace vorlune::test {
namespace {

using graphics::canvas::Path;

bool OnOpenGl() { return std::getenv("VORLUNE_TEST_GL") != nullptr; }

// The scenes the issue reports first, then random ones. In each, W[1] and
// W[2] are windows and S[w] a sprite of window w (loaded by the scene).
const char* const kFixedScenes[] = {
    // A frame drawn on after a present changes the virtual size.
    "open(1, 200, 120) cls() color(129, 112, 101, 1) fillrectangle(20, 101, 61, 54) redraw() "
    "setvirtualsize(400, 120) fillrectangle(324, 89, 95, 7) redraw()",
    // Far-out rectangles after a present without a clear.
    "open(1, 320, 240) cls() redraw() color(0, 255, 0, 160) fillrectangle(20, 64, 2147483647, 20) "
    "rectangle(20, 80, 2147483647, 20) fillrectangle(-2147483000, 64, 2147483647, 20) redraw() "
    "rectangle(1073741824, 210, 1073741824, 21)",
    // The first frame after a resize.
    "open(1, 160, 160) resizewindow(256, 120) cls() redraw()",
    // A resize with a coloured clear.
    "open(1, 160, 160) resizewindow(256, 120) backcolor(200, 40, 90, 255) cls() redraw() "
    "color(255, 255, 255, 255) fillcircle(200, 60, 30) redraw()",
    // A frame drawn on without a clear draws a sprite.
    "open(1, 120, 90) cls() color(255, 200, 0, 255) fillcircle(40, 40, 20) redraw() "
    "color(0, 0, 255, 128) fillcircle(60, 40, 20) drawsprite(S[1], 30, 30, 2, 2, 30, false, false) redraw()",
};

// Writes a random scene.
std::string RandomScene(uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto chance = [&](int percent) { return pick(0, 99) < percent; };
    std::string code;
    char line[256];
    auto add = [&](const char* format, auto... args) {
        std::snprintf(line, sizeof line, format, args...);
        code += line;
        code += ' ';
    };
    const int windows = chance(25) ? 2 : 1;
    int w = pick(60, 140), h = pick(40, 100);
    for (int i = 1; i <= windows; ++i) add("open(%d, %d, %d)", i, w, h);
    int active = 1;
    // Coordinates mostly inside the window, sometimes far out.
    auto coordinate = [&](int size) {
        if (chance(3)) return chance(50) ? 2147483000 - pick(0, 1000) : -2147483000 + pick(0, 1000);
        return pick(-size / 4, size + size / 4);
    };
    const int operations = pick(10, 40);
    for (int op = 0; op < operations; ++op) {
        const int x = coordinate(w), y = coordinate(h), x2 = coordinate(w), y2 = coordinate(h);
        const int size = chance(5) ? 2147483647 - pick(0, 100) : pick(-5, 40);
        switch (pick(0, 21)) {
        case 0: add("cls()"); break;
        case 1: add("backcolor(%d, %d, %d, 255) cls()", pick(0, 255), pick(0, 255), pick(0, 255)); break;
        case 2:
        case 3: add("color(%d, %d, %d, %d)", pick(0, 255), pick(0, 255), pick(0, 255), chance(50) ? 255 : pick(0, 255)); break;
        case 4: add("dot(%d, %d) line(%d, %d, %d, %d)", x, y, x2, y2, x, y); break;
        case 5: add("rectangle(%d, %d, %d, %d)", x, y, size, pick(-5, 40)); break;
        case 6: add("fillrectangle(%d, %d, %d, %d)", x, y, size, pick(-5, 40)); break;
        case 7: add("circle(%d, %d, %d) fillcircle(%d, %d, %d)", x, y, pick(0, 20), x2, y2, pick(0, 20)); break;
        case 8: add("ellipse(%d, %d, %d, %d) fillellipse(%d, %d, %d, %d)", x, y, pick(0, 20), pick(0, 20), x2, y2, pick(0, 20), pick(0, 20)); break;
        case 9: add("triangle(%d, %d, %d, %d, %d, %d)", x, y, x2, y2, pick(0, w), pick(0, h)); break;
        case 10: add("filltriangle(%d, %d, %d, %d, %d, %d)", x, y, x2, y2, pick(0, w), pick(0, h)); break;
        case 11: add("textsize(%d) drawtext(%s, %d, %d)", pick(1, 3), chance(50) ? "'Ag!#'" : "'xy'", x, y); break;
        case 12:
        case 13:
            add("drawsprite(S[%d], %d, %d, %.2f, %.2f, %d, %s, %s)", active, x, y, pick(25, 300) / 100.0,
                pick(25, 300) / 100.0, chance(50) ? 0 : pick(-400, 400), chance(20) ? "true" : "false",
                chance(20) ? "true" : "false");
            break;
        case 14:
            add("drawspritepart(S[%d], %d, %d, %d, %d, %d, %d, %.1f, %.1f, %d, false, %s)", active, x, y, pick(-2, 12),
                pick(-2, 12), pick(1, 16), pick(1, 16), pick(5, 30) / 10.0, pick(5, 30) / 10.0,
                chance(50) ? 0 : pick(0, 359), chance(30) ? "true" : "false");
            break;
        case 15:
            add("spritecolor(S[%d], %d, %d, %d, %d)", active, chance(50) ? 255 : pick(0, 255), 255, 255,
                chance(50) ? 255 : pick(0, 255));
            break;
        case 16:
        case 17: add("redraw()"); break;
        case 18:
            if (chance(40)) {
                w = pick(40, 200), h = pick(30, 160);
                add("setvirtualsize(%d, %d)", w, h);
            }
            break;
        case 19:
            if (chance(40)) {
                w = pick(50, 160), h = pick(40, 120);
                add("resizewindow(%d, %d)", w, h);
            }
            break;
        case 20:
            if (windows == 2) {
                active = 3 - active;
                add("setactivewindow(W[%d])", active);
            }
            break;
        case 21: add("drawtext('%d', %d, %d) redraw() cls()", op, x, y); break;
        }
    }
    return code;
}

// One frame read back: the window it came from and its pixels.
struct Shot {
    int window;
    Image image;
};

std::vector<Shot>* shots = nullptr;
std::vector<SDL_Renderer*>* renderersSeen = nullptr;

int WindowIndex(SDL_Renderer* renderer) {
    for (std::size_t i = 0; i < renderersSeen->size(); ++i)
        if ((*renderersSeen)[i] == renderer) return static_cast<int>(i) + 1;
    renderersSeen->push_back(renderer);
    return static_cast<int>(renderersSeen->size());
}

Image Read(SDL_Renderer* renderer) {
    Image image;
    SDL_GetRendererOutputSize(renderer, &image.width, &image.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // The read-back is of all output pixels, whatever the virtual size.
    int lw = 0, lh = 0;
    float sx = 1, sy = 1;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetScale(renderer, 1, 1);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, image.pixels.data(), image.width * 4);
    if (lw != 0 || lh != 0) {
        SDL_RenderSetLogicalSize(renderer, lw, lh);
    } else {
        SDL_RenderSetScale(renderer, sx, sy);
    }
    for (uint32_t& p : image.pixels) p |= 0xFF;  // a window has no alpha channel
    return image;
}

void Observe(SDL_Renderer* renderer, graphics::PresentPhase phase) {
    if (phase == graphics::PresentPhase::Before) shots->push_back(Shot{WindowIndex(renderer), Read(renderer)});
}

class GoldenDifferential : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA8888);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint32_t rgb = (x < 8 ? 0xFF000000u : 0x00FF0000u) | (y < 8 ? 0x00003000u : 0x0000FF00u);
                const uint32_t alpha = x == 15 && y < 4 ? 0u : (x == 0 || y == 15) ? 0x80u : 0xFFu;
                static_cast<uint32_t*>(pic->pixels)[y * (pic->pitch / 4) + x] = rgb | alpha;
            }
        sprite_ = (dir_ / "sprite.png").string();
        ASSERT_EQ(IMG_SavePNG(pic, sprite_.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(pic);
    }

    void TearDown() override {
        graphics::SetPresentObserver(nullptr);
        EngineTest::TearDown();
    }

    // Draws a scene on one path and returns its frames: each present, then
    // the last frame of each window.
    std::vector<Shot> Draw(const std::string& scene, Path path, bool software) {
        core::ResetEngine();
        std::vector<Shot> frames;
        std::vector<SDL_Renderer*> seen;
        shots = &frames;
        renderersSeen = &seen;
        graphics::SetPresentObserver(Observe);
        if (software) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        const std::string prelude =
            "W, S = {}, {}\n"
            "function open(i, w, h) W[i] = openwindow('w' .. i, 0, 0, w, h) setactivewindow(W[i]) "
            "choosepath() S[i] = loadsprite('" + sprite_ + "') end\n";
        pathToChoose_ = path;
        lua_pushlightuserdata(L, this);
        lua_pushcclosure(L, [](lua_State* state) -> int {
            auto* self = static_cast<GoldenDifferential*>(lua_touserdata(state, lua_upvalueindex(1)));
            graphics::canvas::ChoosePath(platform::ActiveRenderer(), self->pathToChoose_);
            return 0;
        }, 1);
        lua_setglobal(L, "choosepath");
        const std::string error = Lua(prelude + scene);
        if (software) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        EXPECT_EQ(error, "") << scene;
        for (int i = 1; i <= 2; ++i) {
            if (Lua("if W[" + std::to_string(i) + "] then setactivewindow(W[" + std::to_string(i) + "]) else error() end") != "") break;
            SDL_Renderer* renderer = platform::ActiveRenderer();
            graphics::canvas::Flush(renderer);
            frames.push_back(Shot{WindowIndex(renderer), Read(renderer)});
            graphics::CloseWindow(static_cast<int32_t>(SDL_GetWindowID(SDL_RenderGetWindow(renderer))));
        }
        graphics::SetPresentObserver(nullptr);
        shots = nullptr;
        renderersSeen = nullptr;
        return frames;
    }

    static bool Same(const Image& a, const Image& b, std::string& where) {
        if (a.width != b.width || a.height != b.height) {
            where = "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
                    std::to_string(b.width) + "x" + std::to_string(b.height);
            return false;
        }
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At(x, y) != b.At(x, y)) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): %08X against %08X", x, y, a.At(x, y), b.At(x, y));
                    where = text;
                    return false;
                }
        return true;
    }

    // Every frame of the engine is one of the references' frames at the
    // same place; returns what went wrong, or "".
    std::string Check(const std::string& scene) {
        const bool gl = OnOpenGl();
        const std::vector<Shot> engine = Draw(scene, gl ? Path::Fast : Path::Copy, false);
        const std::vector<Shot> plain = Draw(scene, Path::Plain, false);
        const std::vector<Shot> software = gl ? Draw(scene, Path::Plain, true) : plain;
        if (engine.size() != plain.size() || engine.size() != software.size()) return "frame counts differ";
        for (std::size_t i = 0; i < engine.size(); ++i) {
            std::string againstPlain, againstSoftware;
            if (engine[i].window != plain[i].window) return "windows differ";
            if (Same(engine[i].image, plain[i].image, againstPlain)) continue;
            if (Same(engine[i].image, software[i].image, againstSoftware)) continue;
            return "frame " + std::to_string(i) + " of window " + std::to_string(engine[i].window) +
                   ": against the plain calls " + againstPlain + ", against the software renderer " + againstSoftware;
        }
        return "";
    }

    TempDir dir_;
    std::string sprite_;
    Path pathToChoose_ = Path::Fast;
};

TEST_F(GoldenDifferential, TheIssuesScenesKeepThePixelRule) {
    if (OnOpenGl()) {
        OpenActiveWindow(8, 8);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(platform::ActiveRenderer(), &info);
        ASSERT_STREQ(info.name, "opengl") << "no OpenGL renderer could be made: " << SDL_GetError();
    }
    for (const char* scene : kFixedScenes) EXPECT_EQ(Check(scene), "") << scene;
}

TEST_F(GoldenDifferential, RandomScenesKeepThePixelRule) {
    // VORLUNE_DIFFERENTIAL_SCENES sets how many (a long run by hand).
    const char* count = std::getenv("VORLUNE_DIFFERENTIAL_SCENES");
    const uint32_t scenes = count ? static_cast<uint32_t>(std::atoi(count)) : 150;
    int failures = 0;
    for (uint32_t seed = 1; seed <= scenes && failures < 5; ++seed) {
        const std::string scene = RandomScene(seed);
        const std::string wrong = Check(scene);
        if (!wrong.empty()) ++failures;
        EXPECT_EQ(wrong, "") << "seed " << seed << ": " << scene;
    }
}

}  // namespace
}  // namespace vorlune::test
