// The one clock of the engine: the tick count every timed behaviour reads
// (frame timer, timerticks, animations, particles) and the wait every pause
// goes through. It is SDL's millisecond timer, or, once switched to virtual
// time, a count that only waits advance: runs then go as fast as the machine
// allows and repeat exactly. Under virtual time the date and time of day
// (time, date, the random generator's clock seed) advance with it too.
//
// Input calls that block (inkey, the line editors) and getkey report here
// when they find nothing to read, for the test runner, which knows whether
// any input can still come.
#pragma once

#include <cstdint>

namespace vorlune::platform {

// 2000-01-01 00:00:00 UTC: where the date and time of a seeded test run start.
inline constexpr int64_t kFixedWallStart = 946684800;

uint32_t Ticks();                     // ms since SDL started, or the virtual time
void Delay(uint32_t ms);              // sleep ms, or advance the virtual time by ms
void UseVirtualClock(uint32_t start); // from now on time is virtual, starting at start; the date and time
                                      // start at the real ones and advance with it
void UseVirtualClock(uint32_t start, int64_t wallStart);  // the same, the date and time starting at
                                      // wallStart (seconds since 1970), read as UTC on every machine
void UseRealClock();                  // back to SDL's timer and the system's date and time
bool VirtualClock();                  // whether time is virtual

enum class InputWait { Blocking, Polling };  // inkey and the line editors wait; getkey returns 0
void FoundNoInput(InputWait wait);    // an input call found no event to take
void SetNoInputObserver(void (*observer)(InputWait wait));  // sees every FoundNoInput; null: none

}  // namespace vorlune::platform
