// vorlune: runs a game script (or the script appended to this executable).
#include "script/run.hpp"

// On Windows SDL's startup calls this main as SDL_main, with the arguments in UTF-8.
#include <SDL_main.h>

int main(int argc, char** argv) { return vorlune::script::Main(argc, argv); }
