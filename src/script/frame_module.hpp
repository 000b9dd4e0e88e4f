// The vorlune.frame module: frame.next(), the pacing a main loop wants.
// sync presents twice per frame period when the loop's work is short (it
// starts a period and goes on, then waits out the next pass); frame.next
// presents once per period. Built into the interpreter like vorlune.keys:
// require finds it anywhere and it adds no global.
#pragma once

#include <lua.hpp>

namespace vorlune::script {

void NextFrame();                        // present, wait out the period and start the next one at once
void RegisterFrameModule(lua_State* L);  // package.preload["vorlune.frame"]

}  // namespace vorlune::script
