/*
 * Runs program in a forked child and runs it again after every change in directory, looping until
 * a signal or the kill from PR_SET_PDEATHSIG ends things. Each round forks one run, then polls the
 * inotify descriptor every 100 ms and checks the child without blocking, so the waiting message
 * comes once the run ends. An event for anything but a directory ends the round. A run still going
 * is then killed and reaped before the next fork. The inotify descriptor and argv are built once
 * and shared by every round.
 */
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "system/watch.hpp"

namespace vorlune::system {

void RerunOnChange(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
                   void (*say)(const std::string&), const WatchMessages& messages) {
    // IN_CLOEXEC keeps the inotify descriptor out of every program the child executes.
    const int notify = inotify_init1(IN_CLOEXEC);
    if (notify < 0 || inotify_add_watch(notify, directory.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB | IN_CREATE | IN_DELETE) < 0) {
        say(messages.cannotWatch);
        std::exit(1);
    }
    // argv points into program and arguments, which outlive every round; execv takes non-const
    // char*.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (;;) {
        // Flushing all stdio streams before fork keeps buffered text from being written twice,
        // once by each process.
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            // The run ends with the watcher, however the watcher ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execv(program.c_str(), argv.data());
            // _exit skips the stdio buffers and exit handlers copied from the watcher; 127 is the
            // usual status for a program that could not be run.
            _exit(127);
        }
        // When fork fails it returns -1, so running is false and the round only waits for a
        // change.
        bool running = child > 0;
        bool changed = false;
        while (!changed) {
            pollfd fd{notify, POLLIN, 0};
            if (poll(&fd, 1, 100) > 0) {
                // Take every event of this change (an editor writes several),
                // ignoring directories (a --shots directory beside the script).
                alignas(inotify_event) char buffer[8192];
                do {
                    ssize_t n = read(notify, buffer, sizeof buffer);
                    // Events vary in length, a header then len bytes of name, so at moves by
                    // sizeof(inotify_event) + len. A failed read gives n of -1 and the loop does
                    // nothing.
                    for (ssize_t at = 0; at < n;) {
                        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                        if (!(event->mask & IN_ISDIR)) changed = true;
                        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                    }
                } while (poll(&fd, 1, 50) > 0);
            }
            int status = 0;
            // WNOHANG returns at once; only a return equal to child means the run ended, and that
            // reaps it.
            if (running && waitpid(child, &status, WNOHANG) == child) {
                running = false;
                say(messages.waiting);
            }
        }
        if (running) {
            // Waiting after the kill makes sure the old run is gone before the next fork.
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        say(messages.changed);
    }
}

}  // namespace vorlune::system
