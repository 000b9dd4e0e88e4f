// A game as a web site (vorlune-bind --web): the page and the runtime copied
// from the web runtime's folder, and one data file holding the script, as a
// bound executable, and every file beside and below it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlune::script {

struct WebSiteOptions {
    std::string script;                 // the game's script; its folder is the game's folder
    std::string output;                 // the folder to write (made when missing)
    std::string runtime;                // folder of vorlune.js, vorlune.wasm and the page files
    std::string title;                  // the page's title; empty: the script's name
    std::vector<std::string> excludes;  // shell patterns of files and folders to leave out
};

struct DataEntry {
    std::string path;   // relative to the game's folder, '/' between names
    std::string bytes;
};

std::string GameName(const std::string& script);   // the script's name without ".lua", only [A-Za-z0-9_-] kept ("game" when none)
bool MatchesPattern(std::string_view pattern, std::string_view text);  // shell pattern: *, ?, [a-z], [!x]; '*' and '?' never match '/'
bool IsExcluded(const std::string& path, const std::vector<std::string>& patterns);  // a pattern matches the path or one of its names
std::string EncodeDataFile(const std::vector<DataEntry>& entries);  // "VORLUNE-WEB-DATA 1\n", then "<size> <path>\n" and the bytes of each

// The files of the game's folder for the data file, sorted: hidden files and
// folders (".git"), excluded ones and the folder `skip` (the output, when it
// lies inside) left out. Error text on failure.
std::optional<std::string> ListGameFiles(const std::string& folder, const std::vector<std::string>& patterns,
                                         const std::string& skip, std::vector<DataEntry>& entries);

std::optional<std::string> WriteWebSite(const WebSiteOptions& options);  // nullopt, or what went wrong

}  // namespace vorlune::script
