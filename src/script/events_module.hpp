// The vorlune.events module: events.onquit(fn), a function that runs when a
// quit request (the window closed, a first Ctrl-C or SIGTERM) is about to
// end the run, so that a game can save what it must keep. The run then ends
// as any quit request ends it. Built in like vorlune.keys; adds no global.
#pragma once

#include <lua.hpp>

namespace vorlune::script {

void RegisterEventsModule(lua_State* L);  // package.preload["vorlune.events"]
void RunQuitFunction();                   // the function onquit registered, once; its error goes to standard error

}  // namespace vorlune::script
