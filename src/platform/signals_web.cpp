#include "platform/signals.hpp"

// A page receives no SIGINT or SIGTERM: closing the tab ends the run, and a
// script that never reads input still lets the page answer because the
// interpreter yields to it (see browser_web.cpp). Nothing to watch.

namespace vorlune::platform {

void WatchStopSignals() {}

void ClaimExit() {}

}  // namespace vorlune::platform
