/*
 * Implements the path functions with POSIX calls, passing UTF-8 names to the system as they are.
 * Tests answer with a boolean, changes answer 0 or errno, and lookups fall back to the caller's
 * own string when the system gives nothing.
 */
#include "core/paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorlune::core {

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool DirectoryExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // "e": close-on-exec, so programs the script starts do not inherit it.
    return std::fopen(path.c_str(), (std::string(mode) + "e").c_str());
}

std::string OwnExecutableFile(const std::string& argument0) {
    char buffer[4096];
    // readlink writes no terminating null, so the string is built from the count n; where
    // /proc/self/exe cannot be read, argument0 comes back as given.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
    return argument0;
}

std::string DirectoryPart(const std::string& path) {
    // Only '/' separates here: "a/b/c" gives "a/b/", and "c" gives "".
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    // With a null buffer and size 0, getcwd allocates one of the needed size, which is freed
    // below.
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return path;
    std::string absolute = std::string(cwd) + "/" + path;
    std::free(cwd);
    return absolute;
}

int ChangeDirectory(const std::string& path) { return chdir(path.c_str()) == 0 ? 0 : errno; }

int MarkExecutable(const std::string& path) { return chmod(path.c_str(), 0755) == 0 ? 0 : errno; }

}  // namespace vorlune::core
