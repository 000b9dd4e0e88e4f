// The description of the script functions (docs/api/functions.txt) against
// the registry, and the files written from it and from SDL's key names
// against the copies in the source tree.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "apidoc.hpp"
#include "script/script_api.hpp"
#include "key_names.hpp"
#include "support/script_runner.hpp"

namespace vorlune::test {
namespace {

// Reads a file under the source tree as raw bytes. A missing file yields an empty string rather
// than an error, so ExpectCommitted reports it as out of date.
std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(VORLUNE_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

apidoc::Description TheDescription() { return apidoc::ParseDescription(SourceFile("docs/api/functions.txt")); }

// Written files must equal the committed copies byte for byte.
template <typename File>
void ExpectCommitted(const std::vector<File>& files, const char* regenerate) {
    // An empty list would pass the loop with no checks, so a generator that writes nothing fails
    // here.
    ASSERT_FALSE(files.empty());
    for (const File& file : files) {
        // Uses == instead of EXPECT_EQ so that a mismatch prints only the path and the command,
        // not both whole files.
        EXPECT_TRUE(SourceFile(file.path) == file.text)
            << file.path << " is out of date: " << regenerate;
    }
}

TEST(ApiDescription, DescribesEveryRegisteredFunctionWithItsArityAndUsage) {
    apidoc::Description d = TheDescription();
    for (const std::string& e : d.errors) ADD_FAILURE() << "docs/api/functions.txt " << e;

    // Each registered name is erased once it is matched. Whatever is left after the loop is
    // described but not registered. A name described twice keeps only its last entry in this map.
    std::map<std::string, const apidoc::Function*> described;
    for (const apidoc::Function* f : apidoc::AllFunctions(d)) described[f->name] = f;
    std::size_t registered = 0;
    for (const script::ApiEntry& entry : script::ScriptApiTable()) {
        ++registered;
        auto found = described.find(entry.name);
        if (found == described.end()) {
            ADD_FAILURE() << entry.name << " is registered but not described";
            continue;
        }
        // The arity must equal the number of parameters listed in the description.
        EXPECT_EQ(static_cast<int>(found->second->params.size()), entry.arity) << entry.name;
        EXPECT_EQ(found->second->usage, entry.usage) << entry.name;
        described.erase(found);
    }
    for (const auto& [name, f] : described) ADD_FAILURE() << name << " is described but not registered";
    // Pins the registry at 161 entries, so adding or removing a function also means changing this
    // count.
    EXPECT_EQ(registered, 161u);
}

TEST(ApiDescription, ReferenceAnnotationsAndManPagesAreWrittenFromIt) {
    std::vector<std::string> errors;
    // GenerateAll returns the written files and collects its problems in errors, and each problem
    // becomes a separate failure.
    auto files = apidoc::GenerateAll(VORLUNE_SOURCE_DIR, &errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    ExpectCommitted(files, "run cmake --build BUILD --target api-docs");
}

TEST(ApiDescription, KeyNamesAreWrittenFromSdlsScancodeNames) {
    ExpectCommitted(keynames::KeyFiles(), "run cmake --build BUILD --target keys-table");
}

// The language server reads the annotations as Lua: a parameter named like a
// keyword, or a key name that is no field name, would break them.
TEST(ApiDescription, AnnotationsCompileAsLua) {
    for (const char* file : {"share/meta/vorlune.lua", "share/meta/vorlune/keys.lua", "share/meta/vorlune/frame.lua",
                             "share/meta/vorlune/events.lua"}) {
        // Uses a fresh state per file. luaL_loadfile only compiles, so nothing in the annotations
        // runs, and on failure the message is on top of the stack.
        lua_State* L = luaL_newstate();
        std::string path = std::string(VORLUNE_SOURCE_DIR) + "/" + file;
        EXPECT_EQ(luaL_loadfile(L, path.c_str()), LUA_OK) << lua_tostring(L, -1);
        lua_close(L);
    }
}

TEST(ApiDescription, ManPageListsEveryOptionOfVorluneBindHelp) {
    TempDir dir;
    // Runs the bind executable with --help in an empty temporary directory. Its exit status must
    // be 0 before its output is parsed.
    RunResult r = RunProgram({BindExe(), "--help"}, dir.path());
    ASSERT_EQ(r.status, 0);
    std::string page = SourceFile("share/man/vorlune-bind.6");
    std::string plain;  // roff's escaped hyphens as plain ones
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Drops the backslash of each \- so that option spellings in the page match the help text,
        // e.g. \-\-out becomes --out.
        if (page.compare(i, 2, "\\-") == 0) ++i;
        plain += page[i];
    }
    std::istringstream help(r.out);
    int options = 0;
    for (std::string line; std::getline(help, line);) {
        // Only indented lines that start with a dash count as option lines. The option runs up to
        // the next space, e.g. "  --out FILE" gives --out, and a line with no space gives the rest
        // of the line.
        std::size_t dash = line.find_first_not_of(' ');
        if (dash == std::string::npos || dash == 0 || line[dash] != '-') continue;
        std::string option = line.substr(dash, line.find(' ', dash) - dash);
        ++options;
        EXPECT_NE(plain.find(option), std::string::npos) << option << " is missing from vorlune-bind(6)";
    }
    // Requiring at least three options keeps a help format the loop cannot parse from passing with
    // zero checks.
    EXPECT_GE(options, 3);
}

// A description with one mistake of each kind is refused with the line.
TEST(ApiDescription, MistakesInTheDescriptionAreReported) {
    // good is a valid description. Each case below holds exactly one mistake and must produce
    // exactly one error, naming its line where the error has one.
    const std::string good = "@section S\n@function f(x: integer): sprite\nbrief: b\n\nText.\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"@section S\n@function f(x: int)\nbrief: b\n\nText.\n", "line 2: unknown type \"int\""},
        {"@section S\n@function f(x)\nbrief: b\n\nText.\n", "line 2: parameter \"x\" has no type"},
        {"@section S\n@function f()\n\nText.\n", "line 2: f has no brief"},
        {"@section S\n@function f()\nbrief: b\nsee: g\n\nText.\n", "line 4: unknown attribute \"see\""},
        {good + "@function f()\nbrief: b\n\nMore.\n", "line 6: f is described twice"},
        {"@section S\n@function f()\nbrief: b\n\n@section T\n", "line 2: f has no reference text"},
        {"@section S\n@function f()\nbrief: b\n\nSee {usage:g}.\n", "{usage:g} names no function"},
        {"stray\n" + good, "line 1: text outside any record"},
    };
    // If the valid text already produced errors, the one-error counts below would prove nothing.
    EXPECT_TRUE(apidoc::ParseDescription(good).errors.empty());
    for (const Case& c : cases) {
        std::vector<std::string> errors = apidoc::ParseDescription(c.text).errors;
        // ASSERT ends the test here, so errors[0] is never read from an empty vector.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0], c.error) << c.text;
    }
}

TEST(ApiDescription, FunctionsWithoutTextShareTheNextHeadingAndMatchingRowsMerge) {
    apidoc::Description d = apidoc::ParseDescription(
        "@page\n# Title\n"
        "@section Shapes\nAbout shapes.\n"
        "@function box(x: integer, y: integer)\nbrief: Outline.\n"
        "@function fillbox(x: integer, y: integer)\nbrief: Filled.\n\nBoxes at (x, y). {usage:fillbox}\n"
        "@function load(name: string): sprite\nbrief: Loads `name`.\nusage: load name\n\nLoads.\n");
    // The streamed d.errors[0] is evaluated only when the assertion fails, that is, when the
    // vector is not empty.
    ASSERT_TRUE(d.errors.empty()) << d.errors[0];
    // box has no text of its own, so it shares fillbox's heading and paragraph. Both take (x, y)
    // and return nothing, so their table rows merge. load keeps its own row and heading, and its
    // sprite result is written as "sprite handle".
    EXPECT_EQ(apidoc::WriteReference(d),
              "# Title\n\n---\n\n## Shapes\n\n"
              "| function | arguments | result |\n|---|---|---|\n"
              "| `box`, `fillbox` | x, y | — |\n| `load` | name | sprite handle |\n\n"
              "About shapes.\n\n"
              "#### `box(x, y)`, `fillbox(x, y)`\nBoxes at (x, y). Usage: fillbox (x,y)\n\n"
              "#### `load(name)`\nLoads.\n");
    // The checks below only search for fragments, so whatever else the annotation file holds does
    // not affect them.
    std::string lua = apidoc::WriteAnnotations(d, "1.2.3");
    EXPECT_NE(lua.find("---Outline.\n---\n---Boxes at (x, y). Usage: fillbox (x,y)\n---\n"
                       "---Usage text: `Usage: box (x,y)`\n---@param x integer\n---@param y integer\n"
                       "function box(x, y) end\n"),
              std::string::npos) << lua;
    EXPECT_NE(lua.find("---@param name string\n---@return vorlune.Sprite # sprite handle\nfunction load(name) end\n"),
              std::string::npos) << lua;
    // The template's @VERSION@ and @FUNCTIONS@ placeholders are replaced. Each function gets its
    // own .TP entry with its brief, even where the reference merged them.
    EXPECT_EQ(apidoc::WriteManPage(d, ".TH T @VERSION@\n@FUNCTIONS@\n.SH END\n", "1.2.3"),
              ".TH T 1.2.3\n.SS Shapes\n"
              ".TP\n\\fBbox\\fR(\\fIx\\fR, \\fIy\\fR)\nOutline.\n"
              ".TP\n\\fBfillbox\\fR(\\fIx\\fR, \\fIy\\fR)\nFilled.\n"
              ".TP\n\\fBload\\fR(\\fIname\\fR) \\(-> sprite handle\nLoads \\fBname\\fR.\n"
              ".SH END\n");
}

}  // namespace
}  // namespace vorlune::test
