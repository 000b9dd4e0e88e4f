#include "system/process.hpp"

#include "platform/exit.hpp"

// A page cannot start programs: `system` behaves as on a machine where no
// program can be found, the same unhandled error for every command line.

namespace vorlune::system {

std::string FindExecutable(const std::string&, const std::string&) { return ""; }

std::string System(const std::string& commandLine) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) platform::UnhandledError("Cannot execute empty command-line");
    platform::UnhandledError("Executable not found: \"" + words[0] + "\"");
}

}  // namespace vorlune::system
