// The interpreter's run: start-up, finding and running the script, exit status.
#pragma once

#include <cstdint>
#include <optional>

#include "script/strict.hpp"

namespace vorlune::script {

int Main(int argc, char** argv);   // the whole run; returns only through the process exit

struct HostOptions {
    std::optional<uint32_t> seed;            // seeds the random generator and math.random instead of the clock
    Strictness strict = Strictness::Off;     // warnings about dead handles passed to functions
};

// The host body once the media layer is up: the script named by argv[1] (or
// appended to the executable) with every argument. Ends the process.
[[noreturn]] void RunHost(int argc, char** argv, const HostOptions& options);

inline constexpr const char* kVersion = "0.5.5";
inline constexpr const char* kVersionText = "Vorlune interpreter 0.5.5";

}  // namespace vorlune::script
