// Where the script is: the stack traceback a script error ends the run with
// (coroutines included), and, during one of the script's calls to the
// engine, the calling line and traceback that boxes and warnings name.
//
// coroutine.resume and coroutine.wrap are replaced by versions that behave
// as the script library's own and keep track of which coroutine runs, so the
// engine's code can find the script's stack from wherever it is called.
#pragma once

#include <string>

#include <lua.hpp>

namespace vorlune::script {

void PrepareTracebacks(lua_State* L);   // replace coroutine.resume and coroutine.wrap
int RecordTraceback(lua_State* L);      // message handler of the main chunk: records its traceback
const std::string& ErrorTraceback();    // "stack traceback:..." of the error that ended the chunk, or ""

void EnterScript(lua_State* L);         // the main chunk runs on L from now on
void LeaveScript();                     // the main chunk has returned or failed

lua_State* RunningThread();             // the thread of the script call in progress; null outside the script
std::string CalledFunction();           // the name the script called the running engine function by, or ""
std::string CallPosition();             // "game.lua:3:", the script line of that call, or ""
bool CallIsTo(lua_CFunction function);  // whether the running engine function is that adapter
std::string CallTraceback();            // "stack traceback:" and the lines of every running thread, innermost first

}  // namespace vorlune::script
