#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/files.hpp"
#include "system/files_os.hpp"

namespace vorlune::system {

#ifdef __EMSCRIPTEN__
// A page: the same calls on the browser's file system, where the page keeps
// the game's folder in IndexedDB (web/vorlune-page.js).
std::string OsType() { return "Web"; }
#else
std::string OsType() { return "Linux32"; }
#endif

namespace os {

std::FILE* OpenTextFile(const std::string& name, char mode) {
    int fd = -1;
    const char* streamMode = "r";
    if (mode == 'R') {
        fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
        // A directory opens for reading but is not a text file.
        struct stat info;
        if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            close(fd);
            return nullptr;
        }
    } else if (mode == 'W') {
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        streamMode = "w";
    } else {
        // Append needs an existing file.
        fd = open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        streamMode = "a";
    }
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, streamMode);
    if (!stream) close(fd);
    return stream;
}

bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool RemoveEmptyDirectory(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

}  // namespace os
}  // namespace vorlune::system
