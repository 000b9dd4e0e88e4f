// Pacing and quitting: frame.next presents once per frame period, onquit runs
// before a quit request ends the run (closed window, Ctrl-C, SIGTERM), and
// Ctrl-C typed in a terminal the interpreter leads reaches it every time.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "script/events_module.hpp"
#include "script/frame_module.hpp"
#include "support/engine_fixture.hpp"
#include "support/script_runner.hpp"

namespace vorlune::test {
namespace {

class FrameModuleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        script::RegisterFrameModule(L);
        clock = 1000;
        OpenActiveWindow(16, 16);
    }
    TestClock clock;
};

// Passes of a loop with little work in 200 ms of 20 ms periods: sync presents
// twice per period, frame.next once. A pass slower than the period is not
// held back to a whole number of periods.
TEST_F(FrameModuleTest, NextPresentsOncePerPeriodAndDoesNotHoldBackSlowPasses) {
    struct Case {
        const char* present;
        int workMs;
        int passes;  // passes until 200 ms have gone
    };
    for (const Case& c : {Case{"sync()", 0, 20}, Case{"frame.next()", 0, 11}, Case{"frame.next()", 2, 11},
                          Case{"frame.next()", 35, 6}, Case{"frame.next()", 20, 10}}) {
        clock += 1000;  // past any deadline: the first pass starts a period
        const std::string loop = std::string("local frame = require('vorlune.frame')\n") +
                                 "setframetimer(50)\n"
                                 "local t0, passes = timerticks(), 0\n"
                                 "repeat cls() wait(" + std::to_string(c.workMs) + ") " + c.present +
                                 " passes = passes + 1 until timerticks() - t0 >= 200\n"
                                 "return passes";
        EXPECT_EQ(Eval("(function() " + loop + " end)()"), std::to_string(c.passes)) << c.present << " " << c.workMs;
    }
    // A module table, the same one on every require, and no new global.
    LuaOk("local f = require('vorlune.frame') assert(f == require('vorlune.frame') and type(f.next) == 'function')\n"
          "assert(rawget(_G, 'frame') == nil)");
}

class OnQuitTest : public ::testing::Test {
protected:
    // A game that saves its best score on quit and reads input every frame.
    static std::string Game(const std::string& pass = "getkey() wait(5)") {
        return "local events = require('vorlune.events')\n"
               "events.onquit(function()\n"
               "  local f = open('best.txt', 'w') fprint(f, 'best 42') close(f)\n"
               "  print('saved')\n"
               "end)\n"
               "io.write('ready\\n') io.flush()\n"
               "while true do " + pass + " end\n";
    }
    TempDir dir;
};

TEST_F(OnQuitTest, RunsOnSigtermAndOnAClosedWindowThenTheRunEndsAsBefore) {
    RunOptions options;
    options.signalAfter = "ready\n";
    options.signals = {SIGTERM};
    options.timeoutSeconds = 20;
    RunResult r = RunScript(dir, Game(), options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ready\nsaved\n");
    EXPECT_EQ(dir.Read("best.txt"), "best 42\n");

    // A window closed under vorlune-run: the quit request of its input file.
    std::filesystem::remove(dir / "best.txt");
    dir.Write("game.lua", "local w = openwindow('q', 0, 0, 32, 24) setactivewindow(w)\n" +
                              Game("cls() require('vorlune.frame').next() getkey()"));
    dir.Write("moves.txt", "3 quit\n");
    r = RunProgram({RunnerExe(), "game.lua", "--input", "moves.txt"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.Read("best.txt"), "best 42\n");
}

TEST_F(OnQuitTest, AnErrorInsideWritesItsTracebackAndTheRunStillEnds) {
    RunOptions options;
    options.signalAfter = "ready\n";
    options.signals = {SIGTERM};
    options.timeoutSeconds = 20;
    RunResult r = RunScript(dir,
                            "local events = require('vorlune.events')\n"
                            "events.onquit(function() print('first') end)\n"
                            "events.onquit(function()\n"
                            "  error('disk full')\n"
                            "end)\n"
                            "io.write('ready\\n') io.flush()\n"
                            "while true do getkey() wait(5) end\n",
                            options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "ready\n");  // the later function replaced the first
    EXPECT_EQ(r.err, "Error in onquit: game.lua:4: disk full\n" +
                         Traceback({"[C]: in function 'error'", "game.lua:4: in function <game.lua:3>"}));

    // onquit(nil) removes the function; anything else but a function is refused.
    r = RunScript(dir,
                  "local events = require('vorlune.events')\n"
                  "events.onquit(function() print('not run') end) events.onquit(nil)\n"
                  "print(pcall(events.onquit, 'save'))\n"
                  "io.write('ready\\n') io.flush()\n"
                  "while true do getkey() wait(5) end\n",
                  options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "false\tbad argument #1 to '?' (function expected, got string)\nready\n");
}

// Runs game.lua in dir as the leader of a new terminal session, as an IDE or
// `script` starts it, types Ctrl-C `count` times (200 ms apart) once it
// printed "ready", and returns its exit status (-1: still running after 10 s).
// The launcher may leave the stop signals blocked in the mask it passes on.
int TypeCtrlC(const TempDir& dir, int count, bool launcherBlocksSignals, std::string& output) {
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return -2;
    if (pid == 0) {
        if (launcherBlocksSignals) {
            sigset_t stop;
            sigemptyset(&stop);
            sigaddset(&stop, SIGINT);
            sigaddset(&stop, SIGTERM);
            sigprocmask(SIG_BLOCK, &stop, nullptr);
        }
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        const std::string exe = VorluneExe();
        execl(exe.c_str(), exe.c_str(), "game.lua", static_cast<char*>(nullptr));
        _exit(127);
    }
    using Clock = std::chrono::steady_clock;
    auto readFor = [&](std::chrono::milliseconds span, const std::string& until) {
        const auto end = Clock::now() + span;
        while (Clock::now() < end && (until.empty() || output.find(until) == std::string::npos)) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buffer[256];
                const ssize_t n = read(master, buffer, sizeof buffer);
                if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
            }
        }
    };
    readFor(std::chrono::seconds(10), "ready");
    for (int i = 0; i < count; ++i) {
        (void)!write(master, "\x03", 1);
        readFor(std::chrono::milliseconds(200), "");
    }
    int status = 0;
    const auto end = Clock::now() + std::chrono::seconds(10);
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < end) readFor(std::chrono::milliseconds(20), "");
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        close(master);
        return -1;
    }
    close(master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// One Ctrl-C is a quit request the game reads (its onquit runs); two end a
// loop that never reads input with status 130. Both whatever signal mask the
// program that started the session passed on.
TEST_F(OnQuitTest, CtrlCInATerminalSessionTheInterpreterLeadsAlwaysArrives) {
    const std::string busy = "io.write('ready\\n') io.flush()\nwhile true do end\n";
    for (const bool blocked : {false, true}) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::filesystem::remove(dir / "best.txt");
            dir.Write("game.lua", Game());
            std::string output;
            EXPECT_EQ(TypeCtrlC(dir, 1, blocked, output), 0) << "blocked " << blocked << ": " << output;
            EXPECT_EQ(dir.Read("best.txt"), "best 42\n") << "blocked " << blocked;

            dir.Write("game.lua", busy);
            output.clear();
            EXPECT_EQ(TypeCtrlC(dir, 2, blocked, output), 130) << "blocked " << blocked << ": " << output;
        }
    }
}

}  // namespace
}  // namespace vorlune::test
