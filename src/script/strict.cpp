#include "script/strict.hpp"

#include <cstdio>
#include <set>

#include "platform/exit.hpp"
#include "script/tracebacks.hpp"

namespace vorlune::script {
namespace {

struct StrictState {
    Strictness strictness = Strictness::Off;
    std::set<std::string> warned;  // position and function of every warning given
} strict;

// Whether token is one of the arguments of the running script call: the
// engine also looks up handles it keeps (an animation's sprite, the particle
// image), and those are not what this call passed.
bool PassedByTheCall(lua_State* L, ObjectHandle token) {
    for (int i = 1, n = lua_gettop(L); i <= n; ++i) {
        const int type = lua_type(L, i);
        if (token ? (type == LUA_TLIGHTUSERDATA || type == LUA_TUSERDATA) && lua_touserdata(L, i) == token
                  : type == LUA_TNIL) {
            return true;
        }
    }
    return false;
}

void OnDeadHandle(ObjectHandle token, core::HandleKind wanted) {
    lua_State* L = RunningThread();
    if (!L || !PassedByTheCall(L, token)) return;
    const std::string position = CallPosition();
    const std::string function = CalledFunction();
    if (!strict.warned.insert(position + function).second) return;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", DeadHandleWarning(position, function, token, wanted).c_str());
    std::fflush(stderr);
    if (strict.strictness == Strictness::End) platform::ExitProcess(1);
}

}  // namespace

void UseStrictHandles(Strictness strictness) {
    strict.strictness = strictness;
    core::SetMissObserver(strictness == Strictness::Off ? nullptr : OnDeadHandle);
}

std::string DeadHandleWarning(const std::string& position, const std::string& function, ObjectHandle token,
                              core::HandleKind wanted) {
    // "an image", "a sprite", "a sound", "music"
    auto named = [](core::HandleKind kind) {
        const std::string name = core::KindName(kind);
        return kind == core::HandleKind::Music ? name : (kind == core::HandleKind::Image ? "an " : "a ") + name;
    };
    core::HandleKind actual = wanted;
    std::string got;
    switch (core::DescribeDeadHandle(token, wanted, &actual)) {
        case core::DeadHandle::Null: got = "nil"; break;
        case core::DeadHandle::Freed: got = "a freed handle"; break;
        case core::DeadHandle::Foreign: got = "a handle it never gave out"; break;
        case core::DeadHandle::WrongKind: got = named(actual); break;
    }
    return (position.empty() ? "" : position + " ") + "warning: " + function + " got " + got + " instead of " + named(wanted);
}

}  // namespace vorlune::script
