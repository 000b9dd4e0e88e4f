// What the script's files and directories need from the operating system:
// files_posix.cpp and files_windows.cpp. Names are UTF-8 byte strings.
#pragma once

#include <cstdio>
#include <string>

namespace vorlune::system::os {

std::FILE* OpenTextFile(const std::string& name, char mode);  // 'R' existing file, 'W' created or truncated, 'A' existing file at its end; null on failure
bool MakeDirectory(const std::string& path);         // one directory, 0777 less the umask where there is one
bool RemoveEmptyDirectory(const std::string& path);  // rmdir
bool RemoveFile(const std::string& path);            // unlink

// One character of a stream the caller alone reads, without taking its lock.
#ifdef _WIN32
inline int GetChar(std::FILE* stream) { return _getc_nolock(stream); }
#else
inline int GetChar(std::FILE* stream) { return getc_unlocked(stream); }
#endif

}  // namespace vorlune::system::os
