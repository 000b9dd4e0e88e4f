#include "platform/clock.hpp"

#include <ctime>

#include <SDL.h>

#include "util/wall_clock.hpp"

namespace vorlune::platform {
namespace {

struct ClockState {
    bool virtualTime = false;  // waits advance `now` instead of sleeping
    uint32_t now = 0;          // the virtual time in ms
    uint32_t start = 0;        // the virtual time when it was switched on
    int64_t wallStart = 0;     // the date and time then, in seconds since 1970
} clock;

void (*noInputObserver)(InputWait) = nullptr;

// Whole virtual seconds since the switch, added to the date and time then.
int64_t VirtualWallSeconds() { return clock.wallStart + (clock.now - clock.start) / 1000; }

}  // namespace

uint32_t Ticks() { return clock.virtualTime ? clock.now : SDL_GetTicks(); }

void Delay(uint32_t ms) {
    if (clock.virtualTime) {
        clock.now += ms;  // wraps after 49 days, as SDL's count does
    } else {
        SDL_Delay(ms);
    }
}

void UseVirtualClock(uint32_t start) {
    UseVirtualClock(start, static_cast<int64_t>(std::time(nullptr)));
    util::SetWallClockSource({.seconds = VirtualWallSeconds, .universal = false});
}

void UseVirtualClock(uint32_t start, int64_t wallStart) {
    clock = ClockState{.virtualTime = true, .now = start, .start = start, .wallStart = wallStart};
    util::SetWallClockSource({.seconds = VirtualWallSeconds, .universal = true});
}

void UseRealClock() {
    clock = ClockState{};
    util::SetWallClockSource({});
}

bool VirtualClock() { return clock.virtualTime; }

void FoundNoInput(InputWait wait) {
    if (noInputObserver) noInputObserver(wait);
}

void SetNoInputObserver(void (*observer)(InputWait)) { noInputObserver = observer; }

}  // namespace vorlune::platform
