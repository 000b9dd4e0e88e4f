// --watch on Windows: a change notification on the directory, the run in a
// child process that belongs to a job ending with the watcher.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "core/utf16.hpp"
#include "system/process.hpp"
#include "system/watch.hpp"

namespace vorlune::system {

void RerunOnChange(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
                   void (*say)(const std::string&), const WatchMessages& messages) {
    // File-name changes cover create, delete and rename, last-write and attributes cover saving;
    // FALSE watches only the directory, not its subdirectories.
    const DWORD what = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES;
    HANDLE change = FindFirstChangeNotificationW(core::Widen(directory).c_str(), FALSE, what);
    if (change == INVALID_HANDLE_VALUE) {
        say(messages.cannotWatch);
        std::exit(1);
    }
    // The run ends with the watcher, however the watcher ends.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    // When CreateJobObjectW fails, job is null and runs are put in no job, so nothing ends them
    // with the watcher.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    // Quoted again into one command line each round; application names the file itself, so
    // CreateProcessW does no search.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::wstring application = core::Widen(program);
    for (;;) {
        // Flushing keeps the watcher's buffered messages ahead of the run's output.
        std::fflush(nullptr);
        // The line is rebuilt every round because CreateProcessW may write into the command-line
        // buffer it gets.
        std::wstring line = core::Widen(WindowsCommandLine(words));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        // CREATE_SUSPENDED lets the process join the job before it runs any code. When creation
        // fails, running is false and the round only waits for a change.
        bool running = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                                      nullptr, nullptr, &startup, &child);
        if (running) {
            if (job) AssignProcessToJobObject(job, child.hProcess);
            ResumeThread(child.hThread);
            CloseHandle(child.hThread);
        }
        bool changed = false;
        while (!changed) {
            if (WaitForSingleObject(change, 100) == WAIT_OBJECT_0) {
                // Take every notification of this change (an editor writes several).
                do {
                    // Each call rearms the notification; the 50 ms waits absorb the rest of one
                    // burst so it counts as one change.
                    FindNextChangeNotification(change);
                } while (WaitForSingleObject(change, 50) == WAIT_OBJECT_0);
                changed = true;
            }
            // A zero timeout only checks the state. The handle is closed here, so the branch after
            // the loop closes it only for a run still going.
            if (running && WaitForSingleObject(child.hProcess, 0) == WAIT_OBJECT_0) {
                running = false;
                CloseHandle(child.hProcess);
                say(messages.waiting);
            }
        }
        if (running) {
            // TerminateProcess does not wait for the end, so the wait makes sure the run is gone
            // before the next one starts.
            TerminateProcess(child.hProcess, 1);
            WaitForSingleObject(child.hProcess, INFINITE);
            CloseHandle(child.hProcess);
        }
        say(messages.changed);
    }
}

}  // namespace vorlune::system
