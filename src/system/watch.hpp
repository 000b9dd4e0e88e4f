// Running a program again whenever a file in a directory changes (the test
// runner's --watch): watch_posix.cpp with inotify, watch_windows.cpp with
// change notifications.
#pragma once

#include <string>
#include <vector>

namespace vorlune::system {

struct WatchMessages {
    std::string cannotWatch;  // the directory cannot be watched: the only way out but a signal
    std::string waiting;      // the run ended; waiting for a change
    std::string changed;      // a file changed; the program runs again
};

// Runs program with arguments (argument 0 not included) in a child process,
// and again whenever a file in directory changes (a change while it runs
// stops that run first); say gets the messages. Ends only by a signal, or
// with status 1 when the directory cannot be watched.
[[noreturn]] void RerunOnChange(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& directory, void (*say)(const std::string&),
                                const WatchMessages& messages);

}  // namespace vorlune::system
