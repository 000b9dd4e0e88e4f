// vorlune-bind --windows on Linux: the Windows interpreter with the script
// appended, found where the package or ./dev.sh windows puts it, and refused
// when it is not a Windows executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/appended_script.hpp"
#include "support/script_runner.hpp"

namespace {

using namespace vorlune::test;
namespace fs = std::filesystem;

// A stand-in for vorlune.exe: "MZ", then bytes a stripper would cut (a
// debug-looking tail); the bound game must keep every one of them.
const std::string kFakeExe = std::string("MZ\x90\0\x03\0\0\0", 8) + std::string(5000, '\x7f') + "debug";

TEST(BindWindows, AppendsTheScriptToTheWindowsInterpreterWhole) {
    TempDir dir;
    dir.Write("win/vorlune.exe", kFakeExe);
    dir.Write("game.lua", "print('hi')\nprint(ostype())\n");
    RunResult r = RunProgram({BindExe(), "--windows", "game.lua", "-o", "game.exe", "--interpreter", "win/vorlune.exe"},
                             dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string game = dir.Read("game.exe");
    ASSERT_GT(game.size(), kFakeExe.size() + vorlune::script::kTrailerSize);
    EXPECT_EQ(game.substr(0, kFakeExe.size()), kFakeExe);
    const std::string trailer = game.substr(game.size() - vorlune::script::kTrailerSize);
    EXPECT_EQ(trailer, vorlune::script::MakeTrailer(static_cast<int64_t>(kFakeExe.size())));
    const std::string stored = game.substr(kFakeExe.size(), game.size() - vorlune::script::kTrailerSize - kFakeExe.size());
    EXPECT_EQ(vorlune::script::BuildScriptText(stored), " print('hi')\nprint(ostype())\n");
}

TEST(BindWindows, FindsTheInterpreterBesideInTheShareFolderOrTheWindowsBuild) {
    // vorlune-bind copied into bin/ of a tree holding a Windows interpreter in
    // each place it looks, the first present one wins.
    const struct {
        std::vector<std::string> present;
        std::string chosen;
    } cases[] = {
        {{"bin/vorlune.exe", "share/vorlune/windows/vorlune.exe", "build-windows/vorlune.exe"}, "bin/vorlune.exe"},
        {{"share/vorlune/windows/vorlune.exe", "build-windows/vorlune.exe"}, "share/vorlune/windows/vorlune.exe"},
        {{"build-windows/vorlune.exe"}, "build-windows/vorlune.exe"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        fs::create_directories(dir / "bin");
        fs::copy_file(BindExe(), dir / "bin/vorlune-bind");
        for (const std::string& place : c.present) dir.Write(place, "MZ " + place);
        dir.Write("game.lua", "x = 1\n");
        RunResult r = RunProgram({(dir / "bin/vorlune-bind").string(), "--windows", "game.lua", "-o", "game.exe"},
                                 dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.Read("game.exe").rfind("MZ " + c.chosen, 0), 0u) << c.chosen;
    }
}

TEST(BindWindows, RefusesWhatIsNoWindowsInterpreter) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    fs::copy_file(BindExe(), dir / "bin/vorlune-bind");
    dir.Write("game.lua", "x = 1\n");
    const std::string bind = (dir / "bin/vorlune-bind").string();

    RunResult r = RunProgram({bind, "--windows", "game.lua", "-o", "game.exe"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no Windows interpreter beside vorlune-bind"), std::string::npos) << r.err;

    r = RunProgram({bind, "--windows", "game.lua", "-o", "game.exe", "--interpreter", VorluneExe()}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vorlune-bind: " + VorluneExe() + " is not a Windows executable\n");

    r = RunProgram({bind, "--web", "--windows", "game.lua", "-o", "out"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(FirstLine(r.err), "vorlune-bind: --web and --windows make different things: give one\n");
    EXPECT_FALSE(fs::exists(dir / "game.exe"));
}

}  // namespace
