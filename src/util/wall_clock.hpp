// The wall clock: every reading of the date and time of day goes through it
// (the random generator's clock seed, time() and date()). It is the system's
// clock unless a source is set: the test runner's virtual clock sets one, so
// that a run reads the same times every time.
#pragma once

#include <cstdint>
#include <ctime>

namespace vorlune::util {

struct WallClockSource {
    int64_t (*seconds)() = nullptr;  // seconds since 1970-01-01 00:00 UTC; null: the system's clock
    bool universal = false;          // broken down as UTC instead of local time, the same on every machine
};

int64_t WallSeconds();                          // seconds since 1970-01-01 00:00 UTC
std::tm WallTime();                             // WallSeconds() broken down (local time, or UTC for a universal source)
void SetWallClockSource(WallClockSource source);  // {} goes back to the system's clock

}  // namespace vorlune::util
