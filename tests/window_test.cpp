// Windows, the active window and the window-level settings.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "graphics/window.hpp"
#include "platform/active_window.hpp"
#include "support/engine_fixture.hpp"

namespace vorlune::test {
namespace {

// The helpers ask SDL directly, by window id, so the checks see what SDL holds rather than what
// the engine reports.
class WindowTest : public EngineTest {
protected:
    SDL_Window* Sdl(int32_t id) { return SDL_GetWindowFromID(static_cast<Uint32>(id)); }
    std::pair<int, int> Position(int32_t id) {
        // The values are set beforehand so that a call which fills nothing still returns known
        // numbers.
        int x = -99, y = -99;
        SDL_GetWindowPosition(Sdl(id), &x, &y);
        return {x, y};
    }
    std::pair<int, int> Size(int32_t id) {
        int w = -1, h = -1;
        SDL_GetWindowSize(Sdl(id), &w, &h);
        return {w, h};
    }
};

TEST_F(WindowTest, OpenWindowCentresNegativeCoordinatesIndependently) {
    SDL_Rect display{};
    SDL_GetDisplayBounds(0, &display);
    // The expected centre is half of the display size minus the window size: on a 1920×1080
    // display that gives (640, 300).
    int cx = (display.w - 640) / 2, cy = (display.h - 480) / 2;

    // A negative coordinate centres only its own axis: (-5, 10) gives the centred x with y kept at
    // 10.
    int32_t a = graphics::OpenWindow("", -1, -1, 640, 480);
    EXPECT_EQ(Position(a), std::make_pair(cx, cy));
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl(a)), "");
    EXPECT_EQ(Size(a), std::make_pair(640, 480));
    int32_t b = graphics::OpenWindow("b", 0, 0, 640, 480);
    EXPECT_EQ(Position(b), std::make_pair(0, 0));
    int32_t c = graphics::OpenWindow("c", -5, 10, 640, 480);
    EXPECT_EQ(Position(c), std::make_pair(cx, 10));
    int32_t d = graphics::OpenWindow("d", 7, -1, 640, 480);
    EXPECT_EQ(Position(d), std::make_pair(7, cy));
    // Opening does not select the window.
    EXPECT_EQ(platform::ActiveWindowId(), 0);
    EXPECT_EQ(platform::ActiveRenderer(), nullptr);
}

TEST_F(WindowTest, ActiveWindowIsStoredUnvalidatedAndLookedUpAtEveryUse) {
    // Setting the active window takes any id. With 12345, which names no window, the size queries
    // answer 0 and setcaption, resizewindow and setvirtualsize change no window.
    LuaOk("a = openwindow('a', 0, 0, 100, 50)\n"
          "b = openwindow('b', 0, 0, 60, 40)\n"
          "setactivewindow(a) assert(windowwidth() == 100)\n"
          "setactivewindow(b) assert(windowwidth() == 60)\n"
          "setcaption('bee')\n"
          "setactivewindow(12345) assert(windowwidth() == 0 and windowheight() == 0)\n"
          "setcaption('nobody')  resizewindow(10, 10)  setvirtualsize(1, 1)\n"
          "setactivewindow(a)\n");
    // The title is still "a" after setcaption('nobody'), and 'bee' went to b only.
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl(platform::ActiveWindowId())), "a");
    // Once a virtual size was set anywhere, windows without one answer 0.
    EXPECT_EQ(graphics::WindowWidth(), 0);
}

TEST_F(WindowTest, VirtualSizeAnswersSizeQueriesForEveryWindow) {
    // Once set, the virtual size answers the size queries whatever the real size becomes. A window
    // opened later without a virtual size answers 0.
    LuaOk("w = openwindow('v', 0, 0, 640, 400) setactivewindow(w)\n"
          "setvirtualsize(320, 200)\n"
          "assert(windowwidth() == 320 and windowheight() == 200)\n"
          "resizewindow(800, 600)\n"
          "assert(windowwidth() == 320 and windowheight() == 200)\n"
          "other = openwindow('o', 0, 0, 100, 100) setactivewindow(other)\n"
          "assert(windowwidth() == 0 and windowheight() == 0)\n");
}

TEST_F(WindowTest, ResizeChangesTheActiveWindowUnlessFullScreen) {
    int32_t id = OpenActiveWindow(100, 80);
    graphics::ResizeWindow(120, 90);
    EXPECT_EQ(Size(id), std::make_pair(120, 90));
    EXPECT_EQ(graphics::WindowWidth(), 120);
    graphics::ToggleFullscreen();
    EXPECT_TRUE(graphics::Fullscreen());
    // The full-screen size depends on the display, so it is captured and then compared after the
    // resize is attempted.
    auto fullSize = Size(id);
    graphics::ResizeWindow(50, 50);
    EXPECT_EQ(Size(id), fullSize);
    graphics::ToggleFullscreen();
    EXPECT_FALSE(graphics::Fullscreen());
    // Toggling back also clears SDL's desktop full-screen flag on the window.
    EXPECT_EQ(SDL_GetWindowFlags(Sdl(id)) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

TEST_F(WindowTest, FullScreenFlagBelongsToTheProcess) {
    // fullscreen() reports a flag of the process, kept apart from the flags SDL holds for each
    // window.
    int32_t main = OpenActiveWindow(100, 80);
    int32_t second = graphics::OpenWindow("second", 0, 0, 50, 50);
    LuaOk("togglefullscreen() assert(fullscreen() == true)");
    EXPECT_NE(SDL_GetWindowFlags(Sdl(main)) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Closing any window clears the flag, though the active one stays full screen.
    graphics::CloseWindow(second);
    EXPECT_FALSE(graphics::Fullscreen());
    EXPECT_NE(SDL_GetWindowFlags(Sdl(main)) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // So the next toggle asks for full screen again.
    graphics::ToggleFullscreen();
    EXPECT_TRUE(graphics::Fullscreen());
    // Closing a window that does not exist clears it too.
    graphics::CloseWindow(987654);
    EXPECT_FALSE(graphics::Fullscreen());
}

TEST_F(WindowTest, ClosingTheActiveWindowLeavesNothingToDrawOn) {
    // After the close the active id stays, but its renderer and SDL window are gone. The later
    // calls then act on nothing and the size is 0.
    int32_t id = OpenActiveWindow(64, 48);
    EXPECT_NE(platform::ActiveRenderer(), nullptr);
    LuaOk("closewindow(" + std::to_string(id) + ")");
    EXPECT_EQ(platform::ActiveWindowId(), id);
    EXPECT_EQ(platform::ActiveRenderer(), nullptr);
    EXPECT_EQ(Sdl(id), nullptr);
    LuaOk("setcaption('gone') resizewindow(5, 5) togglefullscreen() togglefullscreen()"
          " assert(windowwidth() == 0)");
}

TEST_F(WindowTest, ScaleQualityIsTheRendererHint) {
    // The setting is passed to SDL as the render-scale-quality hint exactly as given, the empty
    // string included.
    LuaOk("setscalequality('linear')");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY), "linear");
    LuaOk("setscalequality('')");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY), "");
}

TEST(WindowScript, RendererFailureShowsItsBoxAndEndsTheRun) {
    // The dummy video driver has no accelerated renderer: without the
    // software driver forced, creating the renderer fails.
    TempDir dir;
    RunOptions options;
    // With an empty SDL_RENDER_DRIVER in the child's environment, the software renderer is not
    // forced.
    options.env = {{"SDL_RENDER_DRIVER", ""}};
    RunResult r = RunScript(dir, "print('opening')\nopenwindow('x', -1, -1, 64, 48)\nprint('not reached')\n", options);
    // The run still ends with status 0: the failure is reported on standard error, with the SDL
    // message on the first line and the script's location on the next.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "opening\n");
    EXPECT_EQ(r.err.rfind("Error: SDL_CreateRenderer Error: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.substr(FirstLine(r.err).size()).rfind("game.lua:2: in a call of openwindow\n", 0), 0u) << r.err;
}

// With no display for a box, the message box text arrives on standard error as "Caption: text".
// closeapplication does not stop the script, and fullscreen() is still false.
TEST(WindowScript, MessageBoxAndCloseApplicationLetTheScriptGoOn) {
    TempDir dir;
    RunResult r = RunScript(dir,
                            "messagebox('Caption', 'two\\nlines')\n"
                            "closeapplication()\n"
                            "print('still running')\n"
                            "closeapplication()\n"
                            "print(fullscreen())\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Caption: two\nlines\n");
    EXPECT_EQ(r.out, "still running\nfalse\n");
}

}  // namespace
}  // namespace vorlune::test
