#include "script/events_module.hpp"

#include <cstdio>

#include "core/reset.hpp"
#include "platform/exit.hpp"

namespace vorlune::script {
namespace {

// The function onquit registered, held as the only value on the stack of a
// thread of its own, so that it runs the same way whichever coroutine
// noticed the quit request. The thread is anchored in the registry.
struct QuitFunction {
    lua_State* thread = nullptr;  // null: nothing registered
} quit;

char threadKey;  // registry key of the thread

const core::ResetHook resetHook([] { quit = QuitFunction{}; });

// Message handler: the error with the stack traceback of where it was raised.
int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    luaL_traceback(L, L, message ? message : "(error object is not a string)", 1);
    return 1;
}

// events.onquit(fn): fn runs when a quit request is about to end the run;
// a later call replaces it and onquit(nil) removes it.
int OnQuit(lua_State* L) {
    if (!lua_isnoneornil(L, 1)) luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_pushlightuserdata(L, &threadKey);
    if (lua_isnoneornil(L, 1)) {
        lua_pushnil(L);
        quit.thread = nullptr;
    } else {
        quit.thread = lua_newthread(L);
        lua_pushvalue(L, 1);
        lua_xmove(L, quit.thread, 1);
    }
    lua_rawset(L, LUA_REGISTRYINDEX);
    platform::SetQuitHandler(RunQuitFunction);
    return 0;
}

int OpenEvents(lua_State* L) {
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, OnQuit);
    lua_setfield(L, -2, "onquit");
    return 1;
}

}  // namespace

void RunQuitFunction() {
    lua_State* thread = quit.thread;
    if (!thread) return;
    quit.thread = nullptr;  // once: a quit request noticed inside the function ends the run at once
    lua_settop(thread, 1);
    lua_pushcfunction(thread, Traceback);
    lua_insert(thread, 1);
    if (lua_pcall(thread, 0, 0, 1) != LUA_OK) {
        std::fflush(stdout);
        std::fprintf(stderr, "Error in onquit: %s\n", lua_tostring(thread, -1));
        std::fflush(stderr);
    }
}

void RegisterEventsModule(lua_State* L) {
    luaL_getsubtable(L, LUA_REGISTRYINDEX, "_PRELOAD");
    lua_pushcfunction(L, OpenEvents);
    lua_setfield(L, -2, "vorlune.events");
    lua_pop(L, 1);
}

}  // namespace vorlune::script
