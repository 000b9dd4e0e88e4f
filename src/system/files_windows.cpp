// Files and directories on Windows: UTF-8 names become the UTF-16 names of
// the system's wide-character calls, so a script's "café.txt" is café.txt on
// disk. Files are binary streams: a line written ends in LF alone, as on
// every system, and reading takes LF, CR and CR LF line ends alike.
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "core/utf16.hpp"
#include "system/files.hpp"
#include "system/files_os.hpp"

namespace vorlune::system {

std::string OsType() { return "Win32"; }

namespace os {

std::FILE* OpenTextFile(const std::string& name, char mode) {
    const std::wstring wide = core::Widen(name);
    // Not inherited by programs the script starts.
    int flags = _O_BINARY | _O_NOINHERIT;
    const char* streamMode = "rb";
    if (mode == 'R') {
        flags |= _O_RDONLY;
    } else if (mode == 'W') {
        flags |= _O_WRONLY | _O_CREAT | _O_TRUNC;
        streamMode = "wb";
    } else {
        flags |= _O_WRONLY | _O_APPEND;  // append needs an existing file
        streamMode = "ab";
    }
    const int fd = _wopen(wide.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* stream = _fdopen(fd, streamMode);
    if (!stream) _close(fd);
    return stream;
}

bool MakeDirectory(const std::string& path) { return _wmkdir(core::Widen(path).c_str()) == 0; }

bool RemoveEmptyDirectory(const std::string& path) { return _wrmdir(core::Widen(path).c_str()) == 0; }

bool RemoveFile(const std::string& path) { return _wunlink(core::Widen(path).c_str()) == 0; }

}  // namespace os
}  // namespace vorlune::system
