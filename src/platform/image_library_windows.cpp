// The image library on Windows is linked into the program: no library to
// open, so these are plain calls.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/image_library.hpp"

namespace vorlune::platform {
namespace {

bool used = false;  // IMG_Load was called: image formats may have been initialised

}  // namespace

SDL_Surface* ImgLoad(const char* file) {
    used = true;
    return IMG_Load(file);
}

int ImgSavePng(SDL_Surface* surface, const char* file) { return IMG_SavePNG(surface, file); }

void ImgQuit() {
    if (used) IMG_Quit();
}

}  // namespace vorlune::platform
