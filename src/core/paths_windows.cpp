/*
 * Implements the same path functions on the Windows API. Each UTF-8 name is widened to UTF-16 with
 * Widen before the call, and results are narrowed back with Narrow. Failures come back as the same
 * kinds of value as on POSIX: false, null, errno, or the caller's own string.
 */
#include "core/paths.hpp"

#include <fcntl.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <direct.h>
#include <string>

#include "core/utf16.hpp"

namespace vorlune::core {

bool FileExists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // "N": not inherited by programs the script starts.
    return _wfopen(Widen(path).c_str(), Widen(std::string(mode) + "N").c_str());
}

std::string OwnExecutableFile(const std::string& argument0) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // When the name does not fit, GetModuleFileNameW fills the buffer and returns its full
        // size. The loop doubles the buffer from MAX_PATH (260 to 520, then 1040, and so on) until
        // n is smaller than the size.
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return argument0;
        if (n < buffer.size()) return Narrow(buffer.substr(0, n));
        buffer.resize(buffer.size() * 2);  // cut short: a longer name
    }
}

std::string DirectoryPart(const std::string& path) {
    // Either slash separates: "C:\games/level.lua" gives "C:\games/".
    std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    // With a null buffer, _wfullpath allocates the result, which is freed below; it also folds "."
    // and ".." parts, which the POSIX version leaves as they are.
    wchar_t* full = _wfullpath(nullptr, Widen(path).c_str(), 0);
    if (!full) return path;
    std::string absolute = Narrow(full);
    std::free(full);
    return absolute;
}

int ChangeDirectory(const std::string& path) { return _wchdir(Widen(path).c_str()) == 0 ? 0 : errno; }

// Whether a file runs is its name's business (.exe) on Windows.
int MarkExecutable(const std::string&) { return 0; }

}  // namespace vorlune::core
