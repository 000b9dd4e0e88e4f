#include "platform/image_library.hpp"

#include <SDL.h>
#include <SDL_image.h>

// In the browser SDL2_image is linked into the runtime: there is no shared
// library to open, and its loaders cost nothing until a picture is read.

namespace vorlune::platform {
namespace {

bool used = false;  // an image was read or written: IMG_Quit has formats to release

}  // namespace

SDL_Surface* ImgLoad(const char* file) {
    used = true;
    return IMG_Load(file);
}

int ImgSavePng(SDL_Surface* surface, const char* file) {
    used = true;
    return IMG_SavePNG(surface, file);
}

void ImgQuit() {
    if (used) IMG_Quit();
}

}  // namespace vorlune::platform
