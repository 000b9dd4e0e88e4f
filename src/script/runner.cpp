#include "script/runner.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <SDL.h>

#include "core/paths.hpp"
#include "graphics/frame.hpp"
#include "platform/clock.hpp"
#include "platform/exit.hpp"
#include "platform/media.hpp"
#include "script/frame_check.hpp"
#include "script/run.hpp"
#include "script/scripted_input.hpp"
#include "system/watch.hpp"
#include "script/tracebacks.hpp"

namespace vorlune::script {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: vorlune-run game.lua [options] [-- script arguments]\n"
    "Runs a game script headless on a virtual clock, for tests and CI.\n"
    "\n"
    "  --frames N            end after N presented frames (default: when the script ends)\n"
    "  --input FILE          feed scripted input: one event per line, by frame number:\n"
    "                        \"30 key Right down\", \"42 key Right up\", \"50 text hello\",\n"
    "                        \"60 mouse 100 200\", \"61 click left\", \"62 button left down\",\n"
    "                        \"90 quit\"\n"
    "  --record FILE         play in a real window and write the input you give, frame by frame\n"
    "  --shots DIR           write frames as PNG (frame-000060.png): all, or those listed\n"
    "                        with --at 1,60,300\n"
    "  --expect DIR          compare the frames with golden PNGs in DIR (those listed with\n"
    "                        --at, else every frame-N.png there); write frame-N.actual.png and\n"
    "                        frame-N.diff.png for each mismatch; --tolerance K allows K\n"
    "                        differing pixels\n"
    "  --update              with --expect: write the golden frames that are missing or\n"
    "                        differ, and say which\n"
    "  --seed N              seed the random generator and math.random with N instead of\n"
    "                        the time; the date and time start at 2000-01-01 00:00:00\n"
    "  --real-time           keep wall-clock pacing and the real date and time (default:\n"
    "                        virtual clock)\n"
    "  --strict              a nil, freed or wrong-kind handle passed to a function ends\n"
    "                        the run with status 1, naming the script line\n"
    "  --window              show the window while running (default: headless)\n"
    "  --watch               run again whenever the script or a file beside it changes\n"
    "  -h, --help            show this text\n"
    "  --version             show the version\n"
    "\n"
    "Exit status: 0 when the script ended or the frame count was reached and every\n"
    "frame matched; 1 for a script error or any failure that shows a box; 2 for a\n"
    "frame mismatch; 3 for a usage error; 4 when an input call waits for input that\n"
    "cannot come (headless, nothing left in the input file for the frame).\n";

// getkey calls in a row that find no key, with nothing presented between
// them, before a headless run counts as stuck in a getkey loop.
constexpr int kIdleGetkeys = 10000;

// What a run has done so far, for the checks and the summary line.
struct RunnerState {
    RunnerOptions options;
    std::vector<uint32_t> expected;  // frames with a golden picture to compare
    uint32_t presented = 0;          // frames presented
    int compared = 0;                // frames compared with their golden picture
    std::vector<std::string> failures;  // one line per frame that failed its check
    int written = 0;                 // golden frames written by --update
    bool headless = true;            // no person can give input
    int idleGetkeys = 0;             // getkey calls without a key since the last present
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
} runner;

template <typename T>
bool Number(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string Absolute(const std::string& path) {
    return path.empty() ? path : fs::absolute(path).lexically_normal().string();
}

[[noreturn]] void UsageError(const std::string& message) {
    std::fprintf(stderr, "vorlune-run: %s\nTry vorlune-run --help.\n", message.c_str());
    std::exit(kRunUsage);
}

void Say(const std::string& message) { std::fprintf(stderr, "vorlune-run: %s\n", message.c_str()); }

bool Wanted(uint32_t frame) { return runner.options.at.empty() || runner.options.at.count(frame) > 0; }

void CheckFrame(SDL_Renderer* renderer, uint32_t frame) {
    const RunnerOptions& o = runner.options;
    const bool shoot = !o.shots.empty() && Wanted(frame);
    const bool compare = std::binary_search(runner.expected.begin(), runner.expected.end(), frame);
    if (!shoot && !compare) return;
    const Picture picture = ReadFrame(renderer);
    std::string error;
    if (shoot && !SavePng(picture, (fs::path(o.shots) / FrameFileName(frame)).string(), error)) Say(error);
    if (!compare) return;
    ++runner.compared;
    const fs::path golden = fs::path(o.expect) / FrameFileName(frame);
    const std::string stem = fs::path(golden).replace_extension().string();
    // Pictures of an earlier mismatch would only mislead once the frame matches or is written.
    auto removeMismatchPictures = [&] {
        std::error_code ec;
        fs::remove(stem + ".actual.png", ec);
        fs::remove(stem + ".diff.png", ec);
    };
    auto update = [&](const std::string& why) {
        if (!SavePng(picture, golden.string(), error)) {
            runner.failures.push_back("frame " + std::to_string(frame) + ": " + error);
            return;
        }
        removeMismatchPictures();
        ++runner.written;
        Say("wrote " + golden.string() + " (" + why + ")");
    };
    Picture expected;
    if (!fs::exists(golden) && o.update) return update("it was missing");
    if (!LoadPng(golden.string(), expected, error)) {
        runner.failures.push_back("frame " + std::to_string(frame) + ": " + error);
        return;
    }
    const Comparison c = Compare(picture, expected);
    if (c.differing <= o.tolerance) return removeMismatchPictures();
    if (o.update) return update(std::to_string(c.differing) + " pixels differed");
    SavePng(picture, stem + ".actual.png", error);
    SavePng(c.diff, stem + ".diff.png", error);
    std::string line = "frame " + std::to_string(frame) + ": " + std::to_string(c.differing) + " pixels differ";
    if (picture.width != expected.width || picture.height != expected.height) {
        line += " (" + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " against " +
                std::to_string(expected.width) + "x" + std::to_string(expected.height) + ")";
    } else {
        line += ", the first at " + std::to_string(c.firstX) + "," + std::to_string(c.firstY);
    }
    runner.failures.push_back(line + "; see " + stem + ".diff.png");
}

void OnPresent(SDL_Renderer* renderer, graphics::PresentPhase phase) {
    if (phase == graphics::PresentPhase::Before) {
        CheckFrame(renderer, runner.presented + 1);
        return;
    }
    ++runner.presented;
    runner.idleGetkeys = 0;
    if (runner.options.frames && runner.presented >= *runner.options.frames) platform::ExitProcess(0);
    RecordFrame(runner.presented + 1);
    FeedInput(runner.presented + 1);
}

// An input call found nothing to read. Headless, input only comes from the
// file, and only when a frame is presented: a call that blocks (inkey, input,
// bmpinput), or a getkey loop that goes on without presenting on the virtual
// clock, would wait for ever. The run ends instead, naming the call and the
// frame.
void OnNoInput(platform::InputWait wait) {
    // SDL's poll can report nothing once with events still queued (behind
    // its poll sentinel): the call only waits if the queue is empty.
    if (!runner.headless || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    // In real time a getkey loop can also end when its time is up.
    if (wait == platform::InputWait::Polling && (!platform::VirtualClock() || ++runner.idleGetkeys < kIdleGetkeys)) return;
    std::string call = CalledFunction();
    if (call.empty()) call = wait == platform::InputWait::Polling ? "getkey" : "an input call";
    const std::string frame = std::to_string(runner.presented + 1);
    std::string line = call + " waits at frame " + frame +
                       (wait == platform::InputWait::Polling ? " in a loop that presents nothing" : "");
    if (runner.options.input.empty()) {
        line += ", and there is no input file";
    } else if (std::optional<uint32_t> next = NextInputFrame()) {
        line += ": the input file's next event is for frame " + std::to_string(*next) + ", which never comes";
    } else {
        line += ", after the input file ended";
    }
    Say(line);
    platform::ExitProcess(kRunStarved);
}

// Every exit ends here: golden frames never reached fail, the summary line
// goes to standard error, and a mismatch turns a clean end into status 2.
int Finish(int status) {
    FinishRecording();
    for (uint32_t frame : runner.expected) {
        if (frame > runner.presented) {
            runner.failures.push_back("frame " + std::to_string(frame) + " was never presented");
        }
    }
    for (const std::string& failure : runner.failures) Say(failure);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runner.start).count();
    char line[240];
    std::snprintf(line, sizeof line, "%u frames, %.3f s %s time, %.3f s wall time, %d frames compared, %zu failed%s",
                  runner.presented, platform::Ticks() / 1000.0, platform::VirtualClock() ? "virtual" : "clock", wall,
                  runner.compared, runner.failures.size(),
                  runner.options.update ? (", " + std::to_string(runner.written) + " written").c_str() : "");
    std::fflush(stdout);
    Say(line);
    return status == 0 && !runner.failures.empty() ? kRunMismatch : status;
}

// The frames to compare: those listed with --at, else every frame-N.png in
// the directory. A directory without golden frames would check nothing: it
// is a mistake unless --update is to write them.
std::vector<uint32_t> ExpectedFrames(const RunnerOptions& o) {
    std::error_code ec;
    if (o.update) fs::create_directories(o.expect, ec);
    if (ec) UsageError("cannot make the directory " + o.expect + ": " + ec.message());
    std::vector<uint32_t> frames;
    const std::regex name(R"(frame-(\d+)\.png)");
    for (const auto& entry : fs::directory_iterator(o.expect, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        uint32_t frame = 0;
        if (std::regex_match(file, m, name) && Number(m[1].str(), frame)) frames.push_back(frame);
    }
    if (ec) UsageError("cannot read the directory " + o.expect + ": " + ec.message());
    if (frames.empty() && !o.update) {
        UsageError("no golden frame (frame-N.png) in " + o.expect + "; write them with --update --at N,...");
    }
    if (!o.at.empty()) frames.assign(o.at.begin(), o.at.end());
    if (frames.empty()) UsageError("nothing to update: " + o.expect + " has no golden frame; name frames with --at");
    std::sort(frames.begin(), frames.end());
    return frames;
}

// --watch: runs the program again without --watch in a child process, and
// again whenever a file in the script's directory changes (a change while it
// runs stops that run first). Ends only by a signal.
[[noreturn]] void Watch(const std::vector<std::string>& args, const RunnerOptions& o, const std::string& self) {
    const std::string directory = fs::path(Absolute(o.script)).parent_path().string();
    std::vector<std::string> arguments;
    for (const std::string& a : args) {
        if (a != "--watch") arguments.push_back(a);
    }
    system::RerunOnChange(self, arguments, directory, Say,
                          {.cannotWatch = "cannot watch " + directory,
                           .waiting = "waiting for a change beside " + o.script + " (Ctrl-C ends)",
                           .changed = "a file changed: running " + o.script + " again"});
}

}  // namespace

std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--") {
            o.scriptArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--update") {
            o.update = true;
        } else if (a == "--strict") {
            o.strict = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames" || a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint32_t n = 0;
            if (!Number(v, n) || (a == "--frames" && n == 0)) {
                error = a + " takes a whole number" + (a == "--frames" ? " from 1" : "") + ", not \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--frames" ? o.frames : o.seed) = n;
        } else if (a == "--tolerance") {
            if (!value(v)) return std::nullopt;
            if (!Number(v, o.tolerance) || o.tolerance < 0) {
                error = "--tolerance takes a pixel count, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--at") {
            if (!value(v)) return std::nullopt;
            std::size_t start = 0;
            while (start <= v.size()) {
                std::size_t comma = v.find(',', start);
                if (comma == std::string::npos) comma = v.size();
                uint32_t frame = 0;
                if (!Number(v.substr(start, comma - start), frame) || frame == 0) {
                    error = "--at takes frame numbers from 1 separated by commas, not \"" + v + "\"";
                    return std::nullopt;
                }
                o.at.insert(frame);
                start = comma + 1;
            }
        } else if (a == "--input" || a == "--record" || a == "--shots" || a == "--expect") {
            if (!value(v)) return std::nullopt;
            (a == "--input" ? o.input : a == "--record" ? o.record : a == "--shots" ? o.shots : o.expect) = v;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.script.empty()) {
            o.script = a;
        } else {
            error = "one script only (script arguments go after --): " + a;
            return std::nullopt;
        }
    }
    if (o.help || o.version) return o;
    if (o.script.empty()) error = "no script given";
    else if (!o.at.empty() && o.shots.empty() && o.expect.empty()) error = "--at needs --shots or --expect";
    else if (o.tolerance > 0 && o.expect.empty()) error = "--tolerance needs --expect";
    else if (o.update && o.expect.empty()) error = "--update needs --expect";
    else if (!o.record.empty() && !o.input.empty()) error = "--record and --input do not go together";
    return error.empty() ? std::optional(o) : std::nullopt;
}

int RunnerMain(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<RunnerOptions> parsed = ParseRunnerOptions(args, error);
    if (!parsed) UsageError(error);
    RunnerOptions& o = *parsed;
    if (o.help || o.version) {
        std::fputs(o.help ? kUsage : ("vorlune-run " + std::string(kVersion) + "\n").c_str(), stdout);
        return 0;
    }
    if (o.watch) Watch(args, o, core::OwnExecutableFile(argv[0]));

    // The script's directory becomes the working directory: take every other
    // path as given from here.
    for (std::string* path : {&o.input, &o.record, &o.shots, &o.expect}) *path = Absolute(*path);
    if (!o.input.empty() && !LoadInput(o.input, error)) UsageError(error);
    if (!o.shots.empty()) {
        std::error_code ec;
        fs::create_directories(o.shots, ec);
        if (ec) UsageError("cannot make the directory " + o.shots + ": " + ec.message());
    }
    if (!o.expect.empty()) runner.expected = ExpectedFrames(o);
    runner.options = o;

    // Headless unless a person is to see the window or play.
    const bool visible = o.window || !o.record.empty();
    if (!visible) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // A media start that fails (no sound device) is a failed run too.
    platform::SetBoxEndingStatus(1);
    platform::StartMedia();
    platform::SetExitFilter(Finish);
    graphics::SetPresentObserver(OnPresent);
    runner.headless = !visible;
    platform::SetNoInputObserver(OnNoInput);
    // A person recording plays in real time. A seeded run reads the same
    // date and time every time, whatever the machine's clock and time zone.
    if (!o.realTime && o.record.empty()) {
        if (o.seed) platform::UseVirtualClock(0, platform::kFixedWallStart);
        else platform::UseVirtualClock(0);
    }
    if (!o.record.empty() && !StartRecording(o.record, error)) UsageError(error);
    FeedInput(1);

    std::vector<char*> hostArgs = {argv[0], const_cast<char*>(o.script.c_str())};
    for (std::string& a : o.scriptArgs) hostArgs.push_back(a.data());
    hostArgs.push_back(nullptr);
    RunHost(static_cast<int>(hostArgs.size()) - 1, hostArgs.data(),
            {.seed = o.seed, .strict = o.strict ? Strictness::End : Strictness::Off});
}

}  // namespace vorlune::script
