/*
 * Holds the process-wide clock source that WallSeconds reads, with std::time as the fallback when
 * no function is set. A core::ResetHook restores the default source on reset.
 */
#include "util/wall_clock.hpp"

#include "core/reset.hpp"

namespace vorlune::util {
namespace {

WallClockSource source;  // the system's clock while seconds is null

const core::ResetHook resetHook([] { source = WallClockSource{}; });

}  // namespace

int64_t WallSeconds() { return source.seconds ? source.seconds() : static_cast<int64_t>(std::time(nullptr)); }

std::tm WallTime() {
    const auto seconds = static_cast<std::time_t>(WallSeconds());
    std::tm broken{};
    if (source.universal) {
        gmtime_r(&seconds, &broken);
    } else {
        localtime_r(&seconds, &broken);
    }
    return broken;
}

void SetWallClockSource(WallClockSource s) { source = s; }

}  // namespace vorlune::util
