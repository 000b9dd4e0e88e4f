// The file system: existence tests, whole-file reads, the running program's
// own file, the working directory. Names are UTF-8 byte strings on every
// system (paths_posix.cpp passes them on as they are; paths_windows.cpp turns
// them into the system's UTF-16 names).
#pragma once

#include <cstdio>
#include <string>

namespace vorlune::core {

bool FileExists(const std::string& path);       // anything exists at path (links followed, nothing opened)
bool DirectoryExists(const std::string& path);  // path is a directory (links followed)
std::FILE* OpenFile(const std::string& path, const char* mode);  // fopen with a UTF-8 name, not inherited by child processes
int ReadWholeFile(const std::string& path, std::string& contents);  // every byte of the file; 0, or the errno of the failed open or read
std::string OwnExecutableFile(const std::string& argument0);  // the running program's file (found through PATH too), else argument0
std::string DirectoryPart(const std::string& path);  // up to and including the last separator; "" when none
std::string AbsolutePath(const std::string& path);   // a relative path put under the working directory
int ChangeDirectory(const std::string& path);        // 0, or the errno of the failure
int MarkExecutable(const std::string& path);         // mode 0755 where files have modes; 0, or the errno of the failure

}  // namespace vorlune::core
