// Failures that point at the script line: a box raised during a script call
// is followed on standard error by the calling line and the traceback, and
// --strict names the line that passes a dead handle.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/script_runner.hpp"

namespace vorlune::test {
namespace {

namespace fs = std::filesystem;

TEST(ScriptLines, BoxesRaisedByACallNameItsLineAndTraceback) {
    struct Case {
        std::string source;
        std::string err;  // the whole of standard error
    };
    const std::vector<Case> cases = {
        {"local x = 1\nloadsprite('nothing.png')\n",
         "File not found: Can't find image file: nothing.png\ngame.lua:2: in a call of loadsprite\n" +
             Traceback({"[C]: in function 'loadsprite'", "game.lua:2: in main chunk"})},
        // Inside a coroutine: its stack first, then the one that resumed it.
        {"local load = coroutine.wrap(function()\n  loadsound('nothing.wav')\nend)\nload()\n",
         "File not found: Can't find sound file: nothing.wav\ngame.lua:2: in a call of loadsound\n" +
             Traceback({"[C]: in function 'loadsound'", "game.lua:2: in function <game.lua:1>",
                        "[C]: in function 'load'", "game.lua:4: in main chunk"})},
        {"local function show()\n  bmptext('a', 0, 0, 3)\nend\nshow()\n",
         "No font: Font not loaded!\ngame.lua:2: in a call of bmptext\n" +
             Traceback({"[C]: in function 'bmptext'", "game.lua:2: in function 'show'", "game.lua:4: in main chunk"})},
        // The script's own box is its message, not a failure.
        {"messagebox('Hello', 'there')\n", "Hello: there\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        RunResult r = RunScript(dir, c.source);
        EXPECT_EQ(r.status, 0) << c.source;
        EXPECT_EQ(r.err, c.err) << c.source;
    }
}

// --strict names each line that passes a nil, freed or wrong-kind handle,
// once; the run goes on, and without it nothing is said. Handles the engine
// keeps (the particle image, unset for dots) are not the script's doing.
TEST(ScriptLines, StrictWarnsOnceForEachLinePassingADeadHandle) {
    TempDir dir;
    fs::copy_file(fs::path(VORLUNE_SOURCE_DIR) / "examples/assets/star.bmp", dir / "star.bmp");
    dir.Write("game.lua",
              "local w = openwindow('t', -1, -1, 32, 24) setactivewindow(w)\n"
              "local image = loadimage('star.bmp') local sprite = createsprite(image)\n"
              "for i = 1, 2 do drawsprite(nil, 0, 0, 1, 1, 0, false, false) end\n"
              "freesprite(sprite) drawsprite(sprite, 0, 0, 1, 1, 0, false, false)\n"
              "spritecolor(image, 1, 2, 3, 4)\n"
              "setsimpleparticletype('dot') createsimpleparticles(10, 10, 5, 10, 255, 0, 0, 255) updatesimpleparticles()\n"
              "print(arguments())\n");
    RunResult r = RunProgram({VorluneExe(), "--strict", "game.lua", "x"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "game.lua:3: warning: drawsprite got nil instead of a sprite\n"
              "game.lua:4: warning: drawsprite got a freed handle instead of a sprite\n"
              "game.lua:5: warning: spritecolor got an image instead of a sprite\n");
    EXPECT_NE(r.out.find(" game.lua x \n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("--strict"), std::string::npos) << r.out;

    r = RunProgram({VorluneExe(), "game.lua"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace vorlune::test
