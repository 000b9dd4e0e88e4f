// Stopping a run from the console on Windows, and the console itself.
//
// Ctrl-C and Ctrl-Break are the quit request: the first puts a quit event in
// SDL's queue for the script to read. A second one while the first is unread
// ends the run at once, even in a loop that never reads input or while a
// message box is up: standard output and the script's open files are
// flushed and the process exits with status 130, as after a second SIGINT
// elsewhere. Programs the script started end with it (system's job object).
//
// The interpreter is a GUI program, so a game started from Explorer opens
// no console window. Started from a console, it writes its standard output
// and error there: at start-up it attaches to its parent's console and
// points the streams the parent left unset at it. Streams the parent
// redirected (a pipe, a file) stay as they are.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "platform/signals.hpp"

namespace vorlune::platform {
namespace {

constexpr int kStoppedStatus = 130;  // 128 + SIGINT, the status of a run stopped from the console elsewhere

struct ConsoleState {
    std::atomic<bool> quitRequested{false};  // a first Ctrl-C came and its quit request is unread
    bool watching = false;                   // our handler is installed
} console;

// Held by whichever thread ends the process, and never released: once the
// handler has begun to stop the run, a script that ends normally waits for
// the handler's exit instead.
std::mutex exitClaim;

// True when the C runtime has no usable stream on fd.
bool Unset(std::FILE* stream) {
    const int fd = _fileno(stream);
    return fd < 0 || _get_osfhandle(fd) < 0;
}

// Runs before main: a GUI program has no console of its own.
const bool attachedToConsole = [] {
    if (GetConsoleWindow() || !AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    if (Unset(stdout)) (void)!std::freopen("CONOUT$", "w", stdout);
    if (Unset(stderr)) (void)!std::freopen("CONOUT$", "w", stderr);
    return true;
}();

// Flushes every C stream (standard output and the script's open files), but
// gives up after a second: the main thread may hold a stream's lock while
// blocked reading standard input.
void FlushAllStreams() {
    static std::atomic<bool> flushed{false};
    std::thread([] {
        std::fflush(nullptr);
        flushed = true;
    }).detach();
    for (int waited = 0; waited < 1000 && !flushed; waited += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Called on a thread of its own for each console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;  // closing the console: the default
    if (!console.quitRequested.exchange(true)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return TRUE;
    }
    exitClaim.lock();
    FlushAllStreams();
    // The process ends from this thread; the job object ends the programs
    // the script started.
    TerminateProcess(GetCurrentProcess(), kStoppedStatus);
    return TRUE;
}

}  // namespace

void ClaimExit() { exitClaim.lock(); }

void WatchStopSignals() {
    if (console.watching) return;
    console.watching = SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace vorlune::platform
