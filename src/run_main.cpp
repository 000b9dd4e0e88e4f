// vorlune-run: runs a game script for tests: headless, virtual clock,
// scripted input, golden frames.
#include "script/runner.hpp"

// On Windows SDL's startup calls this main as SDL_main, with the arguments in UTF-8.
#include <SDL_main.h>

int main(int argc, char** argv) { return vorlune::script::RunnerMain(argc, argv); }
