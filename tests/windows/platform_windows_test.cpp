// The Windows side of the platform layer: UTF-8 names, paths with either
// separator, the program's own file, programs found through PATH and
// PATHEXT, and running them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <windows.h>
#undef FindExecutable  // the shell's FindExecutableA/W; system::FindExecutable is tested here

#include <SDL.h>

#include "core/paths.hpp"
#include "core/utf16.hpp"
#include "platform/signals.hpp"
#include "support/script_runner.hpp"
#include "system/files.hpp"
#include "system/process.hpp"

namespace {

using vorlune::test::TempDir;
namespace core = vorlune::core;
namespace fs = std::filesystem;

// A path of the test directory as a UTF-8 string, the form scripts use.
std::string Utf8(const fs::path& path) { return core::Narrow(path.wstring()); }

TEST(WindowsPlatform, Utf16RoundTrip) {
    const std::string texts[] = {"", "plain", "caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x8e\xae game"};
    for (const std::string& text : texts) EXPECT_EQ(core::Narrow(core::Widen(text)), text);
    EXPECT_EQ(core::Widen("caf\xc3\xa9"), L"caf\u00e9");
    EXPECT_EQ(core::Widen("\xf0\x9f\x8e\xae").size(), 2u);  // a surrogate pair
}

TEST(WindowsPlatform, Utf8NamesAreTheNamesOnDisk) {
    TempDir dir;
    const std::string name = Utf8(dir.path()) + "\\caf\xc3\xa9 \xc3\xbc.txt";
    std::FILE* file = core::OpenFile(name, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(dir.path() / L"caf\u00e9 \u00fc.txt"));
    EXPECT_TRUE(core::FileExists(name));
    EXPECT_FALSE(core::DirectoryExists(name));
    EXPECT_FALSE(core::FileExists(Utf8(dir.path()) + "\\cafe \xc3\xbc.txt"));
    std::string contents;
    EXPECT_EQ(core::ReadWholeFile(name, contents), 0);
    EXPECT_EQ(contents, "x");

    fs::create_directory(dir.path() / L"d\u00edr");
    EXPECT_TRUE(core::DirectoryExists(Utf8(dir.path()) + "/d\xc3\xadr"));
    EXPECT_EQ(core::ChangeDirectory(Utf8(dir.path()) + "/d\xc3\xadr"), 0);
    EXPECT_EQ(fs::current_path().filename().wstring(), L"d\u00edr");
    fs::current_path(dir.path().parent_path());
}

TEST(WindowsPlatform, PathsTakeEitherSeparator) {
    const struct {
        std::string path, directory;
    } cases[] = {
        {"C:\\games\\pong.lua", "C:\\games\\"}, {"games/pong.lua", "games/"}, {"a/b\\c.lua", "a/b\\"},
        {"pong.lua", ""},                        {"\\\\server\\share\\x", "\\\\server\\share\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::DirectoryPart(c.path), c.directory) << c.path;
    const std::string absolute = core::AbsolutePath("games\\pong.lua");
    EXPECT_EQ(absolute, Utf8(fs::current_path() / "games" / "pong.lua"));
    EXPECT_EQ(core::AbsolutePath("C:\\x\\y.lua"), "C:\\x\\y.lua");
}

TEST(WindowsPlatform, OwnFileIsTheRunningExe) {
    const std::string self = core::OwnExecutableFile("argument0");
    EXPECT_TRUE(self.ends_with("vorlune_tests.exe")) << self;
    EXPECT_TRUE(core::FileExists(self));
}

TEST(WindowsPlatform, ProgramsAreFoundWithTheirExtension) {
    TempDir dir;
    dir.Write("bin/tool.exe", "MZ");
    dir.Write("bin/job.cmd", "@echo job");
    dir.Write("other/tool.exe", "MZ");
    const std::string bin = Utf8(dir / "bin"), other = Utf8(dir / "other");
    const std::string path = Utf8(dir / "missing") + ";" + bin + ";" + other;
    EXPECT_EQ(vorlune::system::FindExecutable("tool", path), bin + "\\tool.exe");
    EXPECT_EQ(vorlune::system::FindExecutable("tool.exe", path), bin + "\\tool.exe");
    EXPECT_EQ(vorlune::system::FindExecutable("job", path), bin + "\\job.cmd");
    EXPECT_EQ(vorlune::system::FindExecutable(bin + "\\tool", ""), bin + "\\tool.exe");
    EXPECT_EQ(vorlune::system::FindExecutable("nothing", path), "");
    EXPECT_EQ(vorlune::system::FindExecutable("bin", Utf8(dir.path())), "");  // a directory is no program
}

TEST(WindowsPlatform, SystemRunsAWindowsProgram) {
    EXPECT_EQ(vorlune::system::System("cmd /c echo one& echo two"), "one\ntwo\n");
    EXPECT_EQ(vorlune::system::System("cmd /c rem"), "");
    // More than a pipe holds, on standard error and on standard output: the
    // pipes are drained while the program runs, so it never blocks.
    const std::string line(100, 'x');
    const std::string loop = "cmd /c \"for /l %i in (1,1,300) do @echo %i " + line;
    EXPECT_EQ(vorlune::system::System(loop + " 1>&2\""), "");
    const std::string out = vorlune::system::System(loop + "\"");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 300);
    EXPECT_EQ(out.rfind("1 " + line + "\n2 " + line + "\n", 0), 0u);
    EXPECT_NE(out.find("\n300 " + line + "\n"), std::string::npos);
    EXPECT_EQ(vorlune::system::OsType(), "Win32");
}

// Ctrl-C in the console: the first is a quit event in SDL's queue, a second
// while it is unread ends the run with status 130.
TEST(WindowsPlatform, CtrlCAsksToQuitAndASecondOneEndsTheRun) {
    EXPECT_EXIT(
        {
            // A console of our own, so the events reach no other process.
            FreeConsole();
            AllocConsole();
            SetConsoleCtrlHandler(nullptr, FALSE);
            SDL_Init(SDL_INIT_VIDEO);
            vorlune::platform::WatchStopSignals();
            GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
            bool quit = false;
            for (int waited = 0; waited < 3000 && !quit; waited += 10) {
                SDL_Delay(10);
                SDL_PumpEvents();
                quit = SDL_HasEvent(SDL_QUIT);
            }
            if (!quit) std::exit(1);
            GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
            SDL_Delay(3000);
            std::exit(2);
        },
        ::testing::ExitedWithCode(130), "");
}

}  // namespace
