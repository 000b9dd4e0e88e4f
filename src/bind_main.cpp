// vorlune-bind: turns a script into a standalone game executable, the
// interpreter's bytes followed by the encoded script and its trailer, or
// (--web) into a web page that plays it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/paths.hpp"
#include "script/appended_script.hpp"
#include "script/run.hpp"
#include "script/script_loader.hpp"
#include "script/web_export.hpp"
#include "util/elf_strip.hpp"

// On Windows SDL's startup calls this main as SDL_main, with the arguments in UTF-8.
#include <SDL_main.h>

namespace {

constexpr const char* kUsage =
    "Usage: vorlune-bind SCRIPT.lua -o OUTPUT [--windows] [--interpreter PATH] [--no-strip]\n"
    "       vorlune-bind --web SCRIPT.lua -o FOLDER [--exclude PATTERN]... [--title TEXT] [--runtime DIR]\n"
    "\n"
    "Writes OUTPUT: a copy of the interpreter that runs SCRIPT.lua when started,\n"
    "with or without arguments. The script's lines are stored encoded after the\n"
    "interpreter's bytes; files the script loads are found beside OUTPUT.\n"
    "The copy leaves out the interpreter's debug information and symbol tables.\n"
    "With --windows, OUTPUT is a Windows game (name it .exe): the Windows\n"
    "interpreter with the script appended.\n"
    "\n"
    "With --web, writes FOLDER: a web page that plays the game (index.html, the\n"
    "web runtime vorlune.js and vorlune.wasm) and one data file holding the\n"
    "script and every file beside and below it, hidden ones left out. Any static\n"
    "web server serves it: python3 -m http.server -d FOLDER\n"
    "\n"
    "Options:\n"
    "  -o OUTPUT            the executable (mode 0755) or, with --web, the folder to write\n"
    "  --windows            bind the Windows interpreter: vorlune.exe beside this program,\n"
    "                       in ../share/vorlune/windows/ or in ../build-windows/\n"
    "  --interpreter PATH   the interpreter to copy (default: vorlune beside this program)\n"
    "  --no-strip           copy the interpreter whole, debug information included\n"
    "  --web                write a web page instead of an executable\n"
    "  --exclude PATTERN    with --web: leave out files and folders whose path or name\n"
    "                       matches the shell pattern (repeatable; 'saves', '*.xcf')\n"
    "  --title TEXT         with --web: the page's title (default: the script's name)\n"
    "  --runtime DIR        with --web: the web runtime's folder (default: share/vorlune/web\n"
    "                       of the installation, or web/ of a web build beside this program)\n"
    "  --help               show this text\n"
    "  --version            show the version\n";

// The interpreter beside this program, of this system or (windows) the
// Windows one: beside it, where the package installs it, or where
// ./dev.sh windows builds it next to a build directory. "" when none exists.
std::string DefaultInterpreter(const char* argument0, bool windows) {
    const std::string self = vorlune::core::OwnExecutableFile(argument0);
    const std::string directory = vorlune::core::DirectoryPart(self);
    const bool exe = self.size() > 4 && self.compare(self.size() - 4, 4, ".exe") == 0;
    if (!windows) return directory + (exe ? "vorlune.exe" : "vorlune");
    for (const char* place : {"vorlune.exe", "../share/vorlune/windows/vorlune.exe", "../build-windows/vorlune.exe"}) {
        if (vorlune::core::FileExists(directory + place)) return directory + place;
    }
    return "";
}

// The web runtime's folder: beside this program (a web build's web/), in
// the installation's share/vorlune/web, or in build-web/web beside the
// build folder of this program.
std::string DefaultWebRuntime(const char* argument0) {
    std::string self = vorlune::core::OwnExecutableFile(argument0);
    std::size_t slash = self.rfind('/');
    std::string dir = slash == std::string::npos ? std::string("./") : self.substr(0, slash + 1);
    for (const char* candidate : {"web", "../share/vorlune/web", "../build-web/web"}) {
        if (vorlune::core::FileExists(dir + candidate + "/vorlune.wasm")) return dir + candidate;
    }
    return dir + "../share/vorlune/web";
}

int Fail(const std::string& message) {
    std::cerr << "vorlune-bind: " << message << "\n";
    return 1;
}

// Writes the parts to path one after the other, as an executable; on failure
// returns the reason.
std::optional<std::string> WriteExecutable(const std::string& path, std::initializer_list<std::string_view> parts) {
    std::FILE* file = vorlune::core::OpenFile(path, "wb");
    if (!file) return std::strerror(errno);
    for (std::string_view part : parts) {
        if (std::fwrite(part.data(), 1, part.size(), file) != part.size()) {
            std::string reason = std::strerror(errno);
            std::fclose(file);
            return reason;
        }
    }
    if (std::fclose(file) != 0) return std::strerror(errno);
    // An existing file keeps its mode; make it executable either way.
    if (int error = vorlune::core::MarkExecutable(path)) return std::strerror(error);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::string script, output, interpreter;
    bool strip = true;
    bool windows = false;
    bool web = false;
    vorlune::script::WebSiteOptions site;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "vorlune-bind " << vorlune::script::kVersion << "\n";
            return 0;
        } else if (arg == "--no-strip") {
            strip = false;
        } else if (arg == "--windows") {
            windows = true;
        } else if (arg == "--web") {
            web = true;
        } else if (arg == "-o" || arg == "--interpreter" || arg == "--exclude" || arg == "--title" || arg == "--runtime") {
            if (i + 1 >= argc) return Fail("option " + arg + " needs a value\n" + std::string(kUsage));
            const std::string value = argv[++i];
            if (arg == "-o") output = value;
            else if (arg == "--interpreter") interpreter = value;
            else if (arg == "--exclude") site.excludes.push_back(value);
            else if (arg == "--title") site.title = value;
            else site.runtime = value;
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail("unknown option " + arg + "\n" + std::string(kUsage));
        } else if (script.empty()) {
            script = arg;
        } else {
            return Fail("more than one script given\n" + std::string(kUsage));
        }
    }
    if (script.empty() || output.empty()) return Fail(std::string("a script and -o OUTPUT are needed\n") + kUsage);
    if (web && windows) return Fail("--web and --windows make different things: give one\n" + std::string(kUsage));
    if (web) {
        site.script = script;
        site.output = output;
        if (site.runtime.empty()) site.runtime = DefaultWebRuntime(argv[0]);
        if (auto failure = vorlune::script::WriteWebSite(site)) return Fail(*failure);
        return 0;
    }
    if (!site.excludes.empty() || !site.title.empty() || !site.runtime.empty()) {
        return Fail("--exclude, --title and --runtime go with --web\n" + std::string(kUsage));
    }
    if (interpreter.empty()) interpreter = DefaultInterpreter(argv[0], windows);
    if (interpreter.empty()) {
        return Fail("no Windows interpreter beside vorlune-bind, in ../share/vorlune/windows/ or in ../build-windows/ "
                    "(./dev.sh windows builds one); give it with --interpreter PATH");
    }

    std::string interpreterBytes, scriptBytes;
    if (vorlune::core::ReadWholeFile(interpreter, interpreterBytes) != 0) return Fail("cannot read interpreter " + interpreter);
    if (vorlune::core::ReadWholeFile(script, scriptBytes) != 0) return Fail("cannot read script " + script);

    // A Windows executable ("MZ") is linked without debug information and
    // symbol tables already: it is copied whole.
    const bool windowsExecutable = interpreterBytes.starts_with("MZ");
    if (windows && !windowsExecutable) return Fail(interpreter + " is not a Windows executable");
    if (strip && !windowsExecutable) {
        std::optional<std::string> stripped = vorlune::util::StripUnloadedSections(interpreterBytes);
        if (!stripped) return Fail("cannot strip " + interpreter + ": not an ELF executable of this machine (--no-strip copies it whole)");
        interpreterBytes = std::move(*stripped);
    }

    // The file loader skips a byte-order mark and a '#' first line; an
    // appended script runs as a string, which skips neither: store the
    // script from where the file loader starts.
    std::string_view chunk(scriptBytes);
    std::string stored = vorlune::script::EncodeScript(chunk.substr(vorlune::script::ChunkStart(chunk)));
    std::string trailer = vorlune::script::MakeTrailer(static_cast<int64_t>(interpreterBytes.size()));
    if (auto reason = WriteExecutable(output, {interpreterBytes, stored, trailer})) {
        return Fail("cannot write " + output + ": " + *reason);
    }
    return 0;
}
