/*
 * Reads a file through OpenFile in 64 KiB pieces and returns 0 or an errno value, with contents
 * emptied first so a failed open leaves nothing behind.
 */
#include "core/paths.hpp"

#include <cerrno>
#include <cstdio>

namespace vorlune::core {

int ReadWholeFile(const std::string& path, std::string& contents) {
    contents.clear();
    std::FILE* f = OpenFile(path, "rb");
    if (!f) return errno;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) contents.append(buffer, n);
    // A read error that left errno at 0 is reported as EIO, so a failed read never looks like
    // success.
    int error = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    return error;
}

}  // namespace vorlune::core
