// The interpreter inside a page. A browser tab runs one thread, and the page
// draws, plays sound and delivers input only while the interpreter is not
// running, so the script's own main loop hands control back now and then:
// Asyncify lets an asynchronous call (a sleep, a dialog, a yield) unwind the
// whole call stack to the page and rewind it afterwards, and the script goes
// on where it was.
//
// The runtime is linked with --wrap for four calls (cmake/Web.cmake), so no
// part of the engine needs to know that it runs in a browser:
// - SDL_RenderPresent yields after each present: the page shows the frame.
// - SDL_Delay sleeps through Asyncify (SDL does that itself); it counts as a
//   yield. Every wait, sync and blocking input call goes through it.
// - SDL_ShowSimpleMessageBox shows a modal dialog of the page, and the
//   script waits for its OK as it waits for a desktop box.
// - luaL_newstate gives the script state a count hook that yields when the
//   script has worked 50 ms without a yield, so that a loop that never
//   presents or waits does not freeze the tab. Coroutines inherit the hook;
//   a script that sets its own with debug.sethook replaces it.
#include <emscripten.h>

#include <SDL.h>
#include <lua.hpp>

extern "C" {
void __real_SDL_RenderPresent(SDL_Renderer* renderer);
void __real_SDL_Delay(Uint32 ms);
lua_State* __real_luaL_newstate();
}

namespace {

constexpr double kLongestWorkMs = 50;  // script work between two yields, at most
constexpr int kHookInstructions = 10000;  // VM instructions between two looks at the clock (well under 1 ms)

double lastYield = 0;  // emscripten_get_now() at the end of the last yield

// Lets the page run its waiting tasks (input, timers, drawing when a frame
// is due) and goes on. A message to itself comes back as soon as they ran;
// a zero-delay timer (emscripten_sleep(0)) would wait 4 ms or more each time
// the browser clamps it, a cost on every present.
EM_ASYNC_JS(void, YieldToPage, (), {
    let channel = Module["vorluneYieldChannel"];
    if (!channel) {
        channel = Module["vorluneYieldChannel"] = new MessageChannel();
        channel.port1.onmessage = () => channel.resume();
    }
    await new Promise((resolve) => {
        channel.resume = resolve;
        channel.port2.postMessage(0);
    });
});

void Yield() {
    YieldToPage();
    lastYield = emscripten_get_now();
}

void YieldWhenBusy(lua_State*, lua_Debug*) {
    if (emscripten_get_now() - lastYield >= kLongestWorkMs) Yield();
}

// Shows the page's dialog and resolves when the player closes it. A page
// without one (a bare test page) has the text on the console only.
EM_ASYNC_JS(void, ShowPageDialog, (const char* title, const char* text, int error), {
    const page = Module["vorlunePage"];
    if (page && page.showBox) await page.showBox(UTF8ToString(title), UTF8ToString(text), !!error);
});

// Tells the page that a frame was presented (its frame count and the time
// of the first frame, which the benchmarks read).
EM_JS(void, NotePresent, (), {
    const page = Module["vorlunePage"];
    if (page && page.presented) page.presented();
});

}  // namespace

extern "C" {

void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    __real_SDL_RenderPresent(renderer);
    NotePresent();
    Yield();
}

void __wrap_SDL_Delay(Uint32 ms) {
    __real_SDL_Delay(ms);
    lastYield = emscripten_get_now();
}

int __wrap_SDL_ShowSimpleMessageBox(Uint32 flags, const char* title, const char* message, SDL_Window*) {
    ShowPageDialog(title ? title : "", message ? message : "", (flags & SDL_MESSAGEBOX_ERROR) != 0);
    lastYield = emscripten_get_now();
    return 0;
}

lua_State* __wrap_luaL_newstate() {
    lua_State* L = __real_luaL_newstate();
    if (L) lua_sethook(L, YieldWhenBusy, LUA_MASKCOUNT, kHookInstructions);
    lastYield = emscripten_get_now();
    return L;
}

}  // extern "C"
