/*
 * Builds a playable web site from a game's script: it checks the web runtime folder, collects the
 * game folder's files (less hidden and excluded ones), and packs them with the script into one
 * data file beside copies of the runtime files and a filled-in index.html. WriteWebSite drives the
 * whole path, using ListGameFiles, IsExcluded and MatchesPattern to choose files, EncodeDataFile
 * to pack them, and the escaping helpers to fill the page template. Every failure comes back as
 * error text rather than an exception, and the first failure stops the export.
 */
#include "script/web_export.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/paths.hpp"
#include "script/appended_script.hpp"
#include "script/script_loader.hpp"

namespace vorlune::script {
namespace {

namespace fs = std::filesystem;

// The runtime files a site needs besides index.html, which is written from
// the template.
constexpr const char* kRuntimeFiles[] = {"vorlune.js", "vorlune.wasm", "vorlune-page.js", "vorlune-page.css"};

// What comes before the stored lines in the game's bound script: an appended
// script's start offset must be above 0.
constexpr std::string_view kBoundHeader = "Vorlune web game\n";

std::optional<std::string> ReadFile(const fs::path& path, std::string& bytes) {
    // core::ReadWholeFile signals failure with a nonzero result; the path goes into the error
    // text.
    if (core::ReadWholeFile(path.string(), bytes) != 0) return "cannot read " + path.string();
    return std::nullopt;
}

std::optional<std::string> WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked only after close, so a failed write and a failed final flush
    // both give the same error.
    out.close();
    if (!out) return "cannot write " + path.string();
    return std::nullopt;
}

// Escapes the four characters that could end or break text and attribute values, so a title such
// as Tom & "Jerry" shows as typed.
std::string HtmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A JSON string that is also safe inside a <script> element.
std::string ScriptString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void Replace(std::string& text, const std::string& placeholder, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contains the placeholder
    // is not replaced again and the loop ends.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

std::string GameName(const std::string& script) {
    std::string name = fs::path(script).filename().string();
    // The size check keeps a name of just ".lua" from being cut to nothing; it becomes "lua" after
    // filtering, and "My Game.lua" becomes "MyGame".
    if (name.size() > 4 && name.ends_with(".lua")) name.resize(name.size() - 4);
    std::string kept;
    for (char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') kept += c;
    }
    return kept.empty() ? "game" : kept;
}

bool MatchesPattern(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0;
    // Only the last '*' is retried: on a mismatch it takes one more text character and matching
    // restarts just after it, the usual backtracking for shell patterns.
    std::size_t starP = std::string_view::npos, starT = 0;  // the last '*' and where its match ends so far
    while (t < text.size()) {
        bool step = false;
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
            continue;
        }
        // '?', a bracket set and a literal never match '/', which only a literal '/' in the
        // pattern matches.
        if (p < pattern.size() && text[t] != '/') {
            if (pattern[p] == '?') {
                step = true;
                ++p;
            } else if (pattern[p] == '[') {
                std::size_t q = p + 1;
                const bool negated = q < pattern.size() && (pattern[q] == '!' || pattern[q] == '^');
                if (negated) ++q;
                bool found = false;
                const std::size_t first = q;
                // A ']' straight after '[' or '[!' is a member of the set, not its end, so "[]x]"
                // matches ']' or 'x'.
                while (q < pattern.size() && (pattern[q] != ']' || q == first)) {
                    // "a-z" is a range unless the '-' is followed by the closing ']', in which
                    // case '-' is a plain member.
                    if (q + 2 < pattern.size() && pattern[q + 1] == '-' && pattern[q + 2] != ']') {
                        found = found || (pattern[q] <= text[t] && text[t] <= pattern[q + 2]);
                        q += 3;
                    } else {
                        found = found || pattern[q] == text[t];
                        ++q;
                    }
                }
                if (q < pattern.size() && found != negated) {
                    step = true;
                    p = q + 1;
                } else if (q >= pattern.size() && text[t] == '[') {
                    step = true;  // no closing ']': a plain '['
                    ++p;
                }
            } else if (pattern[p] == text[t]) {
                step = true;
                ++p;
            }
        } else if (p < pattern.size() && pattern[p] == '/' && text[t] == '/') {
            step = true;
            ++p;
        }
        if (step) {
            ++t;
        } else if (starP != std::string_view::npos && text[starT] != '/') {
            p = starP + 1;  // let the last '*' take one more character (never a '/')
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsExcluded(const std::string& path, const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        // The path and each folder above it ("art/raw" for art/raw/ship.xcf)...
        for (std::size_t end = path.find('/'); end != std::string::npos; end = path.find('/', end + 1)) {
            // For "art/raw/ship.xcf" this tries "art" and then "art/raw", so a pattern that names
            // a folder excludes everything below it.
            if (MatchesPattern(pattern, std::string_view(path).substr(0, end))) return true;
        }
        if (MatchesPattern(pattern, path)) return true;
        // ...and each name on the way.
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            // Each single name is tried too ("art", "raw", "ship.xcf"), so a pattern without '/'
            // matches at any depth.
            if (MatchesPattern(pattern, std::string_view(path).substr(start, slash - start))) return true;
            start = slash + 1;
        }
    }
    return false;
}

std::string EncodeDataFile(const std::vector<DataEntry>& entries) {
    std::string data = "VORLUNE-WEB-DATA 1\n";
    for (const DataEntry& entry : entries) {
        // The byte count comes before the path, and the path runs to the newline, so the bytes
        // that follow can hold anything, newlines included.
        data += std::to_string(entry.bytes.size()) + " " + entry.path + "\n";
        data += entry.bytes;
    }
    return data;
}

std::optional<std::string> ListGameFiles(const std::string& folder, const std::vector<std::string>& patterns,
                                         const std::string& skip, std::vector<DataEntry>& entries) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder.empty() ? "." : folder, error);
    // Both the root and the skipped folder are made canonical, so the iterator's paths (built from
    // the canonical root) compare with the skipped path directly.
    const fs::path skipped = skip.empty() ? fs::path() : fs::weakly_canonical(skip, error);
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error), end;
    if (error) return "cannot list " + root.string() + ": " + error.message();
    for (; it != end; it.increment(error)) {
        if (error) return "cannot list " + root.string() + ": " + error.message();
        const fs::path path = it->path();
        const std::string name = path.filename().string();
        const std::string relative = fs::relative(path, root, error).generic_string();
        const bool directory = it->is_directory(error);
        if (name.starts_with(".") || IsExcluded(relative, patterns) || (!skipped.empty() && path == skipped)) {
            // A left-out folder is not entered, so files below ".git" or an excluded folder are
            // never read.
            if (directory) it.disable_recursion_pending();
            continue;
        }
        // Only regular files are packed; sockets, devices and broken links are passed over.
        if (directory || !it->is_regular_file(error)) continue;
        DataEntry entry{relative, {}};
        if (auto failure = ReadFile(path, entry.bytes)) return failure;
        entries.push_back(std::move(entry));
    }
    // Sorting by path gives the same data file for the same folder, whatever order the file system
    // lists it in.
    std::sort(entries.begin(), entries.end(), [](const DataEntry& a, const DataEntry& b) { return a.path < b.path; });
    return std::nullopt;
}

std::optional<std::string> WriteWebSite(const WebSiteOptions& options) {
    const fs::path runtime(options.runtime);
    for (const char* file : kRuntimeFiles) {
        // All four runtime files are checked before anything is written, so a missing runtime
        // leaves no half-made site.
        if (!fs::is_regular_file(runtime / file)) {
            return "no web runtime in " + runtime.string() + " (" + file +
                   " missing): ./dev.sh web builds one into build-web/web, --runtime DIR names another";
        }
    }
    std::string page;
    if (auto failure = ReadFile(runtime / "index.html", page)) return failure;
    std::string script;
    if (auto failure = ReadFile(options.script, script)) return failure;

    const std::string name = GameName(options.script);
    // The default title keeps the script's stem as written, spaces and all, while the name used
    // for files keeps only the filtered characters.
    const std::string title = options.title.empty() ? fs::path(options.script).stem().string() : options.title;
    const fs::path folder = fs::path(options.script).parent_path();

    // The site beside the game's files would ship the previous site (and
    // the runtime) in the next data file.
    std::error_code same;
    // equivalent fails with an error, and gives false, when the output does not exist yet, so a
    // new output folder passes this check.
    if (fs::equivalent(folder.empty() ? fs::path(".") : folder, options.output, same)) {
        return "the output folder " + options.output + " is the game's folder; write the site into a folder of its own";
    }
    std::vector<DataEntry> entries;
    if (auto failure = ListGameFiles(folder.string(), options.excludes, options.output, entries)) return failure;
    // The script as a bound executable named after the game, which the
    // runtime runs; a file of that name beside the script (a desktop build of
    // the game, say) is left out.
    std::erase_if(entries, [&](const DataEntry& e) { return e.path == name; });
    std::string_view chunk(script);
    // The bound script is the header, the encoded chunk and a trailer recording the header's
    // length as the script's start offset; it is added after sorting, so it is always the last
    // entry.
    std::string bound = std::string(kBoundHeader) + EncodeScript(chunk.substr(ChunkStart(chunk))) +
                        MakeTrailer(static_cast<int64_t>(kBoundHeader.size()));
    entries.push_back({name, std::move(bound)});

    std::error_code error;
    fs::create_directories(options.output, error);
    if (error) return "cannot make " + options.output + ": " + error.message();
    const fs::path out(options.output);
    for (const char* file : kRuntimeFiles) {
        fs::copy_file(runtime / file, out / file, fs::copy_options::overwrite_existing, error);
        if (error) return "cannot copy " + (runtime / file).string() + ": " + error.message();
    }
    const std::string dataName = name + ".data";
    if (auto failure = WriteFile(out / dataName, EncodeDataFile(entries))) return failure;
    Replace(page, "@TITLE@", HtmlText(title));
    // The strings are escaped as JSON, so @GAME@ becomes an object such as {"title": "Pong",
    // "name": "pong", "data": "pong.data"}.
    Replace(page, "@GAME@", "{\"title\": " + ScriptString(title) + ", \"name\": " + ScriptString(name) +
                                ", \"data\": " + ScriptString(dataName) + "}");
    return WriteFile(out / "index.html", page);
}

}  // namespace vorlune::script
