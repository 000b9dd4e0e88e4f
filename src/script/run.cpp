#include "script/run.hpp"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "core/paths.hpp"
#include "platform/exit.hpp"
#include "platform/media.hpp"
#include "script/appended_script.hpp"
#include "script/events_module.hpp"
#include "script/frame_module.hpp"
#include "script/keys.hpp"
#include "script/script_api.hpp"
#include "script/script_loader.hpp"
#include "script/strict.hpp"
#include "script/tracebacks.hpp"
#include "system/files.hpp"
#include "util/random.hpp"

namespace vorlune::script {
namespace {

constexpr const char* kUsage =
    "Usage: vorlune script.lua [arguments...]\n"
    "\n"
    "Runs a Vorlune game script. The script's directory becomes the working\n"
    "directory; arguments() returns every command-line argument, the program\n"
    "first. An executable made by vorlune-bind runs its own script instead.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the version and exit\n"
    "  --strict       (before the script) warn on standard error, with the script\n"
    "                 line, when a function gets a nil, freed or wrong-kind handle\n"
    "(an existing file of that name runs as a script instead)\n"
    "\n"
    "Every box a function raises (a missing image, say) is also written to\n"
    "standard error, followed by the script line and stack traceback.\n"
    "A script error is shown in a box titled \"Error\" and written to standard\n"
    "error with a stack traceback. Ctrl-C or SIGTERM asks the script to quit;\n"
    "a second one while the first is unread ends the run at once.\n"
    "Exit status: 0 (also after an error box), 130/143 when stopped by a second\n"
    "SIGINT/SIGTERM, 217 for an unhandled run-time error.\n";

// `vorlune --help`, `-h` and `--version` answer on standard output without
// starting the media layer, unless a file of that name exists or the
// executable carries its own script.
void AnswerInformationOption(int argc, char** argv, const std::string& ownFile) {
    if (argc < 2) return;
    const std::string option = argv[1];
    const bool help = option == "--help" || option == "-h";
    if ((!help && option != "--version") || core::FileExists(option) || HasAppendedScript(ownFile)) return;
    std::fputs(help ? kUsage : "Vorlune 0.5.5\n", stdout);
    platform::ExitProcess(0);
}

// `vorlune --strict script.lua`: the option is taken off the command line,
// which the script then sees without it; as for --help, a file of that name
// or an appended script keeps it an argument.
bool TakeStrictOption(int& argc, char** argv, const std::string& ownFile) {
    if (argc < 2 || std::strcmp(argv[1], "--strict") != 0 || core::FileExists(argv[1]) || HasAppendedScript(ownFile)) {
        return false;
    }
    for (int i = 1; i < argc; ++i) argv[i] = argv[i + 1];
    --argc;
    return true;
}

// What follows the line of a box raised during a script call: the line that
// made the call and the stack traceback. A box the script shows itself
// (messagebox) is its own message, not a failure, and gets nothing.
std::string BoxContext() {
    static const lua_CFunction messageBox = [] {
        for (const ApiEntry& entry : ScriptApiTable()) {
            if (std::strcmp(entry.name, "messagebox") == 0) return entry.adapter;
        }
        return lua_CFunction{};
    }();
    const std::string function = CalledFunction();
    if (function.empty() || CallIsTo(messageBox)) return "";
    const std::string position = CallPosition();
    return (position.empty() ? "" : position + " ") + "in a call of " + function + "\n" + CallTraceback() + "\n";
}

// Lua's math.random, seeded as math.randomseed(seed) does.
void SeedMathRandom(lua_State* L, uint32_t seed) {
    lua_getglobal(L, "math");
    lua_getfield(L, -1, "randomseed");
    lua_pushnumber(L, seed);
    lua_call(L, 1, 0);
    lua_pop(L, 1);
}

}  // namespace

int Main(int argc, char** argv) {
    const std::string ownFile = core::OwnExecutableFile(argc > 0 ? argv[0] : "");
    AnswerInformationOption(argc, argv, ownFile);
    HostOptions options;
    if (TakeStrictOption(argc, argv, ownFile)) options.strict = Strictness::Warn;
    platform::StartMedia();
    util::SeedRandomFromClock();
    RunHost(argc, argv, options);
}

void RunHost(int argc, char** argv, const HostOptions& options) {
    // Number conversions use "." whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    if (options.seed) util::SeedRandom(*options.seed);
    else util::SeedRandomFromClock();

    const std::string ownFile = core::OwnExecutableFile(argc > 0 ? argv[0] : "");
    const AppendedScript appended = ReadAppendedScript(ownFile);
    if (argc < 2 && !appended.found) {
        platform::EndRun({.title = "No Script", .text = std::string(kVersionText) + "\nUsage: vorlune[.exe] script.lua"});
    }

    system::RecordArguments(argc, argv);
    const std::string scriptPath = argc > 1 ? argv[1] : "";
    const std::string scriptFile = core::AbsolutePath(scriptPath);

    std::string directory = core::DirectoryPart(appended.found ? ownFile : scriptPath);
    if (int error = directory.empty() ? 0 : core::ChangeDirectory(directory)) {
        platform::UnhandledError("Cannot change to directory \"" + directory + "\": " + std::strerror(error));
    }

    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    RegisterScriptApi(L);
    RegisterKeysModule(L);
    RegisterFrameModule(L);
    RegisterEventsModule(L);
    PrepareTracebacks(L);
    if (options.seed) SeedMathRandom(L, *options.seed);
    UseStrictHandles(options.strict);
    platform::SetBoxContext(BoxContext);

    lua_pushcfunction(L, RecordTraceback);
    int status = appended.found ? luaL_loadstring(L, appended.text.c_str()) : LoadScriptFile(L, scriptFile, scriptPath);
    EnterScript(L);
    if (status == LUA_OK) status = lua_pcall(L, 0, LUA_MULTRET, 1);
    LeaveScript();
    if (status != LUA_OK) {
        const char* message = lua_tolstring(L, -1, nullptr);
        // A load error has no traceback; a run-time error's follows the box line.
        const std::string& traceback = ErrorTraceback();
        platform::EndRun({.title = "Error", .text = message ? message : "", .shutdown = platform::Shutdown::Media,
                          .stderrText = traceback.empty() ? "" : traceback + "\n"});
    }
    lua_close(L);
    platform::ExitProcess(0);
}

}  // namespace vorlune::script
