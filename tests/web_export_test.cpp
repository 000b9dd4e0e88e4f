// vorlune-bind --web: the exclusion patterns, the game's files and data
// file, and the site it writes.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/appended_script.hpp"
#include "script/web_export.hpp"

namespace {

namespace fs = std::filesystem;
using vorlune::script::DataEntry;

// Reads the whole file in binary mode, so the bytes come back exactly as they were written.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the parent folders first, so one call can write a nested path such as
// assets/raw/ship.xcf. Binary mode keeps the bytes exact.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Makes a folder for each test, named from gtest's random seed and the test's name. Anything left
// there by an earlier run is removed first, and the folder is removed again when the object is
// destroyed.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("vorlune-web-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// The matcher is our own (Windows has no fnmatch); it must agree with the C
// library's pathname matching.
TEST(WebExport, PatternsMatchAsFnmatchDoes) {
    // The patterns cover '*', '?', classes, negated classes, ']' as a class's first member, an
    // unclosed '[', '**' and the empty pattern. Every pattern is tried against every text.
    const std::vector<std::string> patterns = {"*",      "*.png",  "a?c",     "[ab]*",   "[!a]*",   "[a-c]x", "saves",
                                               "saves/*", "*/*.wav", "*x*y*", "a*/b",    "[]]x",    "a[",     "**",
                                               "?",      "[!]]",   "*.[ch]", "assets/*.png", "*[0-9]", ""};
    const std::vector<std::string> texts = {"a",        "abc",     "abd",      "x.png",      "assets/x.png", "saves",
                                            "saves/hi", "b.wav",   "s/b.wav",  "xxyy",       "axy",          "a/b",
                                            "ab/b",     "]x",      "a[",       "]",          "f.c",          "f.h",
                                            "level9",   "",        "bx",       "dx",         "abc/def"};
    for (const std::string& p : patterns) {
        for (const std::string& t : texts) {
            // With FNM_PATHNAME a '/' in the text matches only a literal '/', never '*', '?' or a
            // bracket class. MatchesPattern must give the same answer.
            const bool expected = fnmatch(p.c_str(), t.c_str(), FNM_PATHNAME) == 0;
            EXPECT_EQ(vorlune::script::MatchesPattern(p, t), expected) << "pattern '" << p << "' text '" << t << "'";
        }
    }
}

TEST(WebExport, ExcludedByPathOrByAnyName) {
    using vorlune::script::IsExcluded;
    EXPECT_TRUE(IsExcluded("saves/slot1.txt", {"saves"}));
    EXPECT_TRUE(IsExcluded("art/raw/ship.xcf", {"*.xcf"}));
    EXPECT_TRUE(IsExcluded("art/raw/ship.xcf", {"art/raw"}));
    EXPECT_TRUE(IsExcluded("art/raw/ship.xcf", {"art/*/ship.xcf"}));
    EXPECT_FALSE(IsExcluded("art/raw/ship.png", {"*.xcf", "saves"}));
    EXPECT_FALSE(IsExcluded("art/raw/ship.png", {"art/*.png"}));  // '*' stops at '/'
    EXPECT_FALSE(IsExcluded("game.lua", {}));
}

// The folder and the ".lua" ending are dropped and characters other than letters, digits, '-' and
// '_' are removed, so "My Game!" becomes "MyGame". "é" is two non-ASCII bytes, both dropped; when
// nothing is left the name is "game".
TEST(WebExport, GameNameKeepsSafeCharacters) {
    using vorlune::script::GameName;
    EXPECT_EQ(GameName("examples/breakout.lua"), "breakout");
    EXPECT_EQ(GameName("My Game!.lua"), "MyGame");
    EXPECT_EQ(GameName("dir/space-race_2"), "space-race_2");
    EXPECT_EQ(GameName("é.lua"), "game");
}

// Dot files and dot folders are left out (.git, assets/.hidden), as are the files matching an
// exclusion (the .xcf) and everything in the output folder (site).
TEST(WebExport, ListsTheGameFolderWithoutHiddenExcludedOrOutput) {
    TempDir dir;
    Write(dir.path / "game.lua", "print(1)");
    Write(dir.path / "assets/ship.png", "PNG");
    Write(dir.path / "assets/raw/ship.xcf", "XCF");
    Write(dir.path / ".git/config", "x");
    Write(dir.path / "assets/.hidden", "x");
    Write(dir.path / "site/index.html", "old site");
    std::vector<DataEntry> entries;
    // A false result means success, like the empty optional that WriteWebSite returns.
    ASSERT_FALSE(vorlune::script::ListGameFiles(dir.path.string(), {"*.xcf"}, (dir.path / "site").string(), entries));
    std::vector<std::string> paths;
    for (const DataEntry& e : entries) paths.push_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"assets/ship.png", "game.lua"}));
    EXPECT_EQ(entries[0].bytes, "PNG");
}

// The format is a header line, then for each entry a line "<byte count> <path>" followed by
// exactly that many bytes and no separator. Bytes such as '\n', '\0' or '\xff' therefore need no
// escaping. The empty entry "e" gives just "0 e\n".
TEST(WebExport, DataFileIsSizedEntries) {
    const std::string data = vorlune::script::EncodeDataFile({{"a.txt", "hi\n"}, {"d/b.bin", std::string("\0\n\xff", 3)}, {"e", ""}});
    // The literal is split after \xff because "\xff0" would be read as one hex escape. sizeof - 1
    // drops only the final NUL and keeps the embedded one.
    const char expected[] = "VORLUNE-WEB-DATA 1\n3 a.txt\nhi\n3 d/b.bin\n\0\n\xff" "0 e\n";
    EXPECT_EQ(data, std::string(expected, sizeof expected - 1));
}

TEST(WebExport, WritesPageRuntimeAndData) {
    TempDir dir;
    const fs::path runtime = dir.path / "runtime";
    // Each runtime file holds its own name, so each copy can be checked byte for byte.
    for (const char* f : {"vorlune.js", "vorlune.wasm", "vorlune-page.js", "vorlune-page.css"}) Write(runtime / f, f);
    Write(runtime / "index.html", "<title>@TITLE@</title><h1>@TITLE@</h1><script>var g = @GAME@;</script>");
    // The script starts with a '#!' line, and "pong" is a desktop build sitting beside it under
    // the game's name.
    Write(dir.path / "game/pong.lua", "#!/usr/bin/env vorlune\nprint('hi')\nerror('x')\n");
    Write(dir.path / "game/pong", "a desktop build of the game");
    Write(dir.path / "game/sfx/hit.wav", "RIFF");

    vorlune::script::WebSiteOptions options;
    options.script = (dir.path / "game/pong.lua").string();
    options.output = (dir.path / "game/site").string();  // inside the game's folder: left out of the data
    options.runtime = runtime.string();
    // The title holds the characters that need escaping in HTML and in JSON.
    options.title = "Pong <2> & \"friends\"";
    ASSERT_FALSE(vorlune::script::WriteWebSite(options));

    const fs::path site = dir.path / "game/site";
    for (const char* f : {"vorlune.js", "vorlune.wasm", "vorlune-page.js", "vorlune-page.css"}) EXPECT_EQ(Read(site / f), f);
    EXPECT_EQ(Read(site / "index.html"),
              "<title>Pong &lt;2&gt; &amp; &quot;friends&quot;</title><h1>Pong &lt;2&gt; &amp; &quot;friends&quot;</h1>"
              "<script>var g = {\"title\": \"Pong \\u003c2\\u003e \\u0026 \\\"friends\\\"\", \"name\": \"pong\", "
              "\"data\": \"pong.data\"};</script>");

    // The data: the game's files, the desktop build replaced by the script
    // in bound form; that form decodes to the script as a bound executable's.
    const std::string data = Read(site / "pong.data");
    const std::string script = Read(dir.path / "game/pong.lua");
    // rfind with position 0 checks only whether the data begins with the header.
    ASSERT_EQ(data.rfind("VORLUNE-WEB-DATA 1\n", 0), 0u);
    std::vector<std::string> paths;
    std::string bound;
    // 19 is the length of "VORLUNE-WEB-DATA 1\n". Each step parses the count (stoul stops at the
    // space), takes the path after the first space and skips over the count's bytes.
    for (std::size_t at = 19; at < data.size();) {
        const std::size_t end = data.find('\n', at);
        const std::string header = data.substr(at, end - at);
        const std::size_t size = std::stoul(header);
        const std::string path = header.substr(header.find(' ') + 1);
        paths.push_back(path);
        if (path == "pong") bound = data.substr(end + 1, size);
        at = end + 1 + size;
    }
    // "site" is missing because it is the output folder. The entry "pong" now holds the bound
    // script, not the desktop build, and comes last.
    EXPECT_EQ(paths, (std::vector<std::string>{"pong.lua", "sfx/hit.wav", "pong"}));
    ASSERT_GE(bound.size(), vorlune::script::kTrailerSize);
    // The bound form ends with a trailer of kTrailerSize bytes. Its text is the offset at which
    // the script's part begins.
    auto offset = vorlune::script::TrailerOffsetText(std::string_view(bound).substr(bound.size() - vorlune::script::kTrailerSize));
    ASSERT_TRUE(offset);
    const std::size_t start = std::stoul(*offset);
    ASSERT_GT(start, 0u);
    EXPECT_EQ(vorlune::script::BuildScriptText(std::string_view(bound).substr(start, bound.size() - start)),
              " \nprint('hi')\nerror('x')\n");  // the '#' line stays as an empty line: line numbers hold
}

TEST(WebExport, OutputMustNotBeTheGameFolder) {
    TempDir dir;
    const fs::path runtime = dir.path / "runtime";
    for (const char* f : {"vorlune.js", "vorlune.wasm", "vorlune-page.js", "vorlune-page.css", "index.html"}) Write(runtime / f, f);
    Write(dir.path / "game/g.lua", "");
    // The fields are the script, the output, the runtime, an empty title and an empty last field.
    // "game/." names the game's folder in another spelling, so the check must see through it.
    vorlune::script::WebSiteOptions options{(dir.path / "game/g.lua").string(), (dir.path / "game/.").string(),
                                            runtime.string(), "", {}};
    auto failure = vorlune::script::WriteWebSite(options);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("is the game's folder"), std::string::npos) << *failure;
    // The failure comes before anything is written into the game's folder.
    EXPECT_FALSE(fs::exists(dir.path / "game/index.html"));
}

TEST(WebExport, MissingRuntimeIsReported) {
    TempDir dir;
    Write(dir.path / "g.lua", "");
    vorlune::script::WebSiteOptions options{(dir.path / "g.lua").string(), (dir.path / "out").string(),
                                            (dir.path / "none").string(), "", {}};
    auto failure = vorlune::script::WriteWebSite(options);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("no web runtime in"), std::string::npos) << *failure;
    // The missing runtime is found before the output folder is made.
    EXPECT_FALSE(fs::exists(dir.path / "out"));
}

}  // namespace
