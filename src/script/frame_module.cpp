#include "script/frame_module.hpp"

#include "graphics/frame.hpp"

namespace vorlune::script {
namespace {

// frame.next(): arguments are ignored, as by the script functions without
// parameters.
int Next(lua_State*) {
    NextFrame();
    return 0;
}

// The loader require calls: {next = Next}, which require keeps in
// package.loaded.
int OpenFrame(lua_State* L) {
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, Next);
    lua_setfield(L, -2, "next");
    return 1;
}

}  // namespace

void NextFrame() {
    graphics::Redraw();
    // A pass that ends inside the period waits out the rest, and the call
    // that then finds the period over starts the next one now; a pass slower
    // than the period finds it over already, which starts the next one
    // without holding the loop back further.
    const int32_t left = graphics::TimeLeft();
    if (left > 0) {
        graphics::Wait(left);
        graphics::TimeLeft();
    }
}

void RegisterFrameModule(lua_State* L) {
    luaL_getsubtable(L, LUA_REGISTRYINDEX, "_PRELOAD");
    lua_pushcfunction(L, OpenFrame);
    lua_setfield(L, -2, "vorlune.frame");
    lua_pop(L, 1);
}

}  // namespace vorlune::script
