// --strict: a nil, freed or wrong-kind handle that a script passes to a
// function (which otherwise ignores it) is named on standard error with the
// script line, once per line and function; the test runner can end the run
// there instead.
#pragma once

#include <string>

#include <lua.hpp>

#include "core/handles.hpp"

namespace vorlune::script {

enum class Strictness { Off, Warn, End };  // End: the first warning ends the run with status 1

void UseStrictHandles(Strictness strictness);  // from now on (Off: no checks)

// The warning for token passed where a live handle of kind wanted goes, from
// function at position: "game.lua:7: warning: drawsprite got nil instead of a sprite".
std::string DeadHandleWarning(const std::string& position, const std::string& function, ObjectHandle token,
                              core::HandleKind wanted);

}  // namespace vorlune::script
