// External programs on Windows: CreateProcess on the words of the command
// line, quoted back into one command line for the program's own startup.
#include <windows.h>
#undef FindExecutable  // the shell's FindExecutableA/W; ours is system::FindExecutable

#include <cstdlib>
#include <thread>

#include "core/utf16.hpp"
#include "platform/exit.hpp"
#include "system/process.hpp"

namespace vorlune::system {
namespace {

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(core::Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The extensions a program name may leave out, lower case: PATHEXT's, or
// the system's default list.
std::vector<std::string> ProgramExtensions() {
    const wchar_t* value = _wgetenv(L"PATHEXT");
    std::string list = value ? core::Narrow(value) : ".COM;.EXE;.BAT;.CMD";
    std::vector<std::string> extensions;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string extension = list.substr(start, end - start);
        for (char& c : extension) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        if (!extension.empty()) extensions.push_back(extension);
        start = end + 1;
    }
    return extensions;
}

// base itself when it is a file, else base with the first extension that
// names one; "" when none does.
std::string ProgramFile(const std::string& base, const std::vector<std::string>& extensions) {
    if (IsFile(base)) return base;
    for (const std::string& extension : extensions) {
        if (IsFile(base + extension)) return base + extension;
    }
    return "";
}

// Closes the handles it holds, however the call ends.
struct Handles {
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr, errRead = nullptr,
           errWrite = nullptr;
    void Close(HANDLE& h) {
        if (h) CloseHandle(h);
        h = nullptr;
    }
    ~Handles() {
        for (HANDLE* h : {&inRead, &inWrite, &outRead, &outWrite, &errRead, &errWrite}) Close(*h);
    }
};

// A pipe whose write end (for output) or read end (for input) the child
// inherits; our end stays ours.
bool MakePipe(HANDLE& read, HANDLE& write, bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inherit, 0)) return false;
    return SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
}

// Every byte until the write ends are closed; what the program writes to
// standard error is read on a thread of its own and dropped, so a program
// filling either pipe never blocks.
std::string Drain(HANDLE out, HANDLE err) {
    std::thread errors([err] {
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(err, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        }
    });
    std::string output;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(out, buffer, sizeof buffer, &n, nullptr) && n > 0) output.append(buffer, n);
    errors.join();
    return output;
}

// Programs the script starts belong to a job that ends with the interpreter,
// so a run stopped at once does not leave them running.
HANDLE ChildJob() {
    static HANDLE job = [] {
        HANDLE created = CreateJobObjectW(nullptr, nullptr);
        if (created) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        return created;
    }();
    return job;
}

}  // namespace

std::string FindExecutable(const std::string& program, const std::string& searchPath) {
    if (program.empty()) return "";
    const std::vector<std::string> extensions = ProgramExtensions();
    std::string found = ProgramFile(program, extensions);
    std::size_t start = 0;
    while (found.empty() && start <= searchPath.size()) {
        std::size_t end = searchPath.find(';', start);
        if (end == std::string::npos) end = searchPath.size();
        std::string directory = searchPath.substr(start, end - start);
        if (directory.empty()) directory = ".";  // an empty entry is the working directory
        const char last = directory.back();
        found = ProgramFile(directory + (last == '/' || last == '\\' ? "" : "\\") + program, extensions);
        start = end + 1;
    }
    return found;
}

std::string System(const std::string& commandLine) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) platform::UnhandledError("Cannot execute empty command-line");
    const wchar_t* searchPath = _wgetenv(L"PATH");
    std::string path = FindExecutable(words[0], searchPath ? core::Narrow(searchPath) : "");
    if (path.empty()) platform::UnhandledError("Executable not found: \"" + words[0] + "\"");
    auto fail = [&] {
        platform::UnhandledError("Failed to execute \"" + path + "\", error code: " + std::to_string(GetLastError()));
    };

    Handles h;
    if (!MakePipe(h.inRead, h.inWrite, true) || !MakePipe(h.outRead, h.outWrite, false) ||
        !MakePipe(h.errRead, h.errWrite, false)) {
        fail();
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = h.inRead;
    startup.hStdOutput = h.outWrite;
    startup.hStdError = h.errWrite;
    std::wstring application = core::Widen(path);
    std::wstring line = core::Widen(WindowsCommandLine(words));
    PROCESS_INFORMATION process{};
    // No console window of its own: a console program started by a game
    // that has none would otherwise open one.
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &process)) {
        fail();
    }
    if (HANDLE job = ChildJob()) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    // Keep only our ends; closing the input at once lets a program that
    // reads its standard input see the end of it.
    h.Close(h.inRead);
    h.Close(h.inWrite);
    h.Close(h.outWrite);
    h.Close(h.errWrite);
    std::string output = Drain(h.outRead, h.errRead);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    return JoinOutputLines(output);
}

}  // namespace vorlune::system
