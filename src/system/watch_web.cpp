// A page starts no processes and sees no file changes: --watch stops at
// once, as where the directory cannot be watched.
#include <cstdlib>

#include "system/watch.hpp"

namespace vorlune::system {

void RerunOnChange(const std::string&, const std::vector<std::string>&, const std::string&,
                   void (*say)(const std::string&), const WatchMessages& messages) {
    say(messages.cannotWatch);
    std::exit(1);
}

}  // namespace vorlune::system
