#include "script/tracebacks.hpp"

#include <string_view>
#include <vector>

namespace vorlune::script {
namespace {

// The threads running now: the main chunk's first, then each coroutine
// resumed from the one before it. Empty outside the script.
std::vector<lua_State*> running;

// The stack traceback of the error that ends the run, taken where it was raised.
std::string errorTraceback;

// Registry key of the last coroutine coroutine.resume saw die of an error:
// a table {error value, coroutine}.
char resumedErrorKey;

// The traceback lines of thread from level on, without the heading line.
std::string TracebackLines(lua_State* L, lua_State* thread, int level) {
    luaL_traceback(L, thread, nullptr, level);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    const std::size_t lineEnd = text.find('\n');
    return lineEnd == std::string::npos ? std::string() : text.substr(lineEnd);
}

int Wrapped(lua_State* L);

// The coroutine whose error the function at (thread, level) passes on, when
// that function is one made by coroutine.wrap and the coroutine died of an
// error; else null.
lua_State* FailedWrappedCoroutine(lua_State* thread, int level) {
    lua_Debug ar;
    if (!lua_checkstack(thread, 2) || !lua_getstack(thread, level, &ar) || !lua_getinfo(thread, "f", &ar)) return nullptr;
    lua_State* coroutine = nullptr;
    if (lua_tocfunction(thread, -1) == Wrapped && lua_getupvalue(thread, -1, 1)) {
        coroutine = lua_tothread(thread, -1);
        lua_pop(thread, 1);
        if (coroutine && lua_status(coroutine) <= LUA_YIELD) coroutine = nullptr;
    }
    lua_pop(thread, 1);
    return coroutine;
}

// Whether the value at raised is the string at resumed with a position put
// in front ("game.lua:7: " + message), as error and assert raise a message.
bool RaisedAgainWithPosition(lua_State* L, int raised, int resumed) {
    if (lua_type(L, raised) != LUA_TSTRING || lua_type(L, resumed) != LUA_TSTRING) return false;
    std::size_t raisedLength = 0, resumedLength = 0;
    const char* raisedText = lua_tolstring(L, raised, &raisedLength);
    const char* resumedText = lua_tolstring(L, resumed, &resumedLength);
    const std::string_view text(raisedText, raisedLength), message(resumedText, resumedLength);
    return text.size() > message.size() + 2 && text.ends_with(message) &&
           text.substr(0, text.size() - message.size()).ends_with(": ");
}

// Resumes co with the narg values on top of L, as the script library does:
// the results (or the error value) are moved onto L; returns their count, or
// -1 for an error. co counts as running while it runs.
int ResumeThread(lua_State* L, lua_State* co, int narg) {
    if (!lua_checkstack(co, narg)) {
        lua_pushliteral(L, "too many arguments to resume");
        return -1;
    }
    if (lua_status(co) == LUA_OK && lua_gettop(co) == 0) {
        lua_pushliteral(L, "cannot resume dead coroutine");
        return -1;
    }
    lua_xmove(L, co, narg);
    // lua_resume returns, error or not: the list stays balanced.
    running.push_back(co);
    const int status = lua_resume(co, L, narg);
    running.pop_back();
    if (status == LUA_OK || status == LUA_YIELD) {
        const int results = lua_gettop(co);
        if (!lua_checkstack(L, results + 1)) {
            lua_pop(co, results);
            lua_pushliteral(L, "too many results to resume");
            return -1;
        }
        lua_xmove(co, L, results);
        return results;
    }
    lua_xmove(co, L, 1);
    return -1;
}

// coroutine.resume as the script library has it, except that a coroutine
// that dies of an error here is remembered with its error value, so that the
// traceback can show its stack if that value ends the run.
int Resume(lua_State* L) {
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co, 1, "coroutine expected");
    const bool resumable = lua_status(co) <= LUA_YIELD && !(lua_status(co) == LUA_OK && lua_gettop(co) == 0);
    const int results = ResumeThread(L, co, lua_gettop(L) - 1);
    if (results >= 0) {
        lua_pushboolean(L, 1);
        lua_insert(L, -(results + 1));
        return results + 1;
    }
    // The error value first, then false below it: co may be L itself.
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    if (resumable && lua_status(co) > LUA_YIELD) {
        lua_pushlightuserdata(L, &resumedErrorKey);
        lua_createtable(L, 2, 0);
        lua_pushvalue(L, -3);
        lua_rawseti(L, -2, 1);
        lua_pushvalue(L, 1);
        lua_rawseti(L, -2, 2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    return 2;
}

// The function coroutine.wrap returns, as the script library's: it holds its
// coroutine as upvalue 1 and passes an error on with its position in front.
int Wrapped(lua_State* L) {
    lua_State* co = lua_tothread(L, lua_upvalueindex(1));
    const int results = ResumeThread(L, co, lua_gettop(L));
    if (results >= 0) return results;
    if (lua_isstring(L, -1)) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

int Wrap(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_State* co = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    lua_pushcclosure(L, Wrapped, 1);
    return 1;
}

// The function running at level 0 of the innermost thread: the engine
// function the script called.
bool CalledFunctionInfo(lua_State* thread, lua_Debug& ar, const char* what) {
    return lua_getstack(thread, 0, &ar) && lua_getinfo(thread, what, &ar);
}

}  // namespace

// Message handler of the run: keeps the error value as it is (the box shows
// it) and records the traceback, as the standalone interpreter prints it.
// An error that left coroutines through coroutine.wrap shows the stacks of
// those coroutines first: in this Lua a dead coroutine keeps its stack as it
// was when the error was raised.
int RecordTraceback(lua_State* L) {
    std::string lines = TracebackLines(L, L, 1);
    // The error value a failed coroutine.resume returned, raised again
    // (assert(coroutine.resume(co)), say): the coroutine's stack comes first.
    lua_pushlightuserdata(L, &resumedErrorKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 1);
        const bool same = lua_rawequal(L, 1, -1) || RaisedAgainWithPosition(L, 1, -1);
        lua_rawgeti(L, -2, 2);
        lua_State* coroutine = lua_tothread(L, -1);
        if (same && coroutine) lines = TracebackLines(L, coroutine, 0) + lines;
        lua_pop(L, 2);
    }
    lua_pop(L, 1);
    lua_State* thread = L;
    int level = 1;
    while (lua_State* coroutine = FailedWrappedCoroutine(thread, level)) {
        lines = TracebackLines(L, coroutine, 0) + lines;
        thread = coroutine;
        level = 0;
    }
    errorTraceback = "stack traceback:" + lines;
    lua_settop(L, 1);
    return 1;
}

const std::string& ErrorTraceback() { return errorTraceback; }

void PrepareTracebacks(lua_State* L) {
    lua_getglobal(L, "coroutine");
    lua_pushcfunction(L, Resume);
    lua_setfield(L, -2, "resume");
    lua_pushcfunction(L, Wrap);
    lua_setfield(L, -2, "wrap");
    lua_pop(L, 1);
}

void EnterScript(lua_State* L) { running.assign(1, L); }

void LeaveScript() { running.clear(); }

lua_State* RunningThread() { return running.empty() ? nullptr : running.back(); }

std::string CalledFunction() {
    lua_Debug ar;
    lua_State* thread = RunningThread();
    if (!thread || !CalledFunctionInfo(thread, ar, "Sn") || ar.what[0] != 'C') return "";
    return ar.name ? ar.name : "?";
}

std::string CallPosition() {
    // The innermost script line: a coroutine may run an engine function
    // directly (coroutine.wrap(loadsprite)), its caller is then outside it.
    for (auto thread = running.rbegin(); thread != running.rend(); ++thread) {
        lua_Debug ar;
        for (int level = 1; lua_getstack(*thread, level, &ar); ++level) {
            if (lua_getinfo(*thread, "Sl", &ar) && ar.currentline > 0) {
                return std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ":";
            }
        }
    }
    return "";
}

bool CallIsTo(lua_CFunction function) {
    lua_Debug ar;
    lua_State* thread = RunningThread();
    if (!thread || !lua_checkstack(thread, 1) || !CalledFunctionInfo(thread, ar, "f")) return false;
    const bool same = lua_tocfunction(thread, -1) == function;
    lua_pop(thread, 1);
    return same;
}

std::string CallTraceback() {
    lua_State* L = RunningThread();
    if (!L) return "";
    std::string lines;
    for (auto thread = running.rbegin(); thread != running.rend(); ++thread) lines += TracebackLines(L, *thread, 0);
    return "stack traceback:" + lines;
}

}  // namespace vorlune::script
