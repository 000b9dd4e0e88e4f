// Floor for the mixed scene: a 20x15 grid of filled 32x32 tiles, 100*N
// sprites each with a filled health bar over it, 100*N discs of radius 3,
// 20*N turned sprites, and four lines of size-2 text in an outlined box, with
// the plain SDL calls the interpreter's functions are specified to make
// (text as one SDL_RenderFillRects per line, as drawtext sends it).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common.hpp"

using namespace floorbench;

namespace {

// Indexed [character byte][row][column]; DrawText lights a cell only when it holds exactly 1, and
// the file must supply all 256*8*8 = 16384 bytes.
uint8_t font[256][8][8];  // the built-in font as dumped from the interpreter

bool LoadFont(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    // The load succeeds only when one whole table's worth of bytes is read; a shorter file fails.
    const bool ok = std::fread(font, sizeof font, 1, f) == 1;
    std::fclose(f);
    return ok;
}

void FillRect(int x, int y, int w, int h) {
    SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(ActiveRenderer(), &rect);
}

void FillCircle(int x, int y, int r) {
    SDL_Renderer* renderer = ActiveRenderer();
    // Each n paints two columns, at x-n-1 and x+n, with half-height d, so the disc spans 2r+2
    // columns. For r=3, n=3 gives d=0 (single pixels at x-4 and x+3), n=2 gives round(sqrt 5)=2,
    // and n=0 gives d=3 (columns x-1 and x, 7 pixels tall).
    for (int n = r; n >= 0; --n) {
        const int d = static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(r * r - n * n))));
        SDL_RenderDrawLine(renderer, x - n - 1, y - d, x - n - 1, y + d);
        SDL_RenderDrawLine(renderer, x + n, y - d, x + n, y + d);
    }
}

void DrawSprite(SDL_Texture* sprite, int x, int y, double angle) {
    int w = 0, h = 0;
    // The sprite is drawn at its own size; RenderCopyEx with a null centre turns it about the
    // rectangle's middle.
    SDL_QueryTexture(sprite, nullptr, nullptr, &w, &h);
    SDL_Rect destination{x, y, w, h};
    SDL_RenderCopyEx(ActiveRenderer(), sprite, nullptr, &destination, angle, nullptr, SDL_FLIP_NONE);
}

// Each character advances 8*s pixels, and each lit cell becomes one s-by-s rectangle. With s=2,
// character i starts at x+16i. The caller's vector is cleared and refilled each call, so its
// storage is reused from line to line.
void DrawText(const std::string& text, int x, int y, int s, std::vector<SDL_Rect>& rects) {
    rects.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = font[static_cast<uint8_t>(text[i])];
        const int gx = x + 8 * s * static_cast<int>(i);
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if (glyph[r][k] == 1) rects.push_back(SDL_Rect{gx + k * s, y + r * s, s, s});
    }
    // A line without a single lit cell sends no call.
    if (!rects.empty()) SDL_RenderFillRects(ActiveRenderer(), rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

int main(int argc, char** argv) {
    FrameArgs args = ParseFrameArgs(argc, argv);
    // The font is read before media start, so a missing file exits before any window opens.
    if (!LoadFont("font.bin")) {
        std::fprintf(stderr, "font.bin missing\n");
        return 1;
    }
    StartMedia();
    activeWindow = OpenWindow("mixed", 640, 480);
    ReportRenderer();
    SDL_Texture* sprite = IMG_LoadTexture(ActiveRenderer(), "sprite.png");
    if (!sprite) {
        std::fprintf(stderr, "sprite.png: %s\n", SDL_GetError());
        return 1;
    }
    const std::string lines[4] = {"SCORE 0012345", "LIVES 3  LEVEL 07", "TIME 01:23", "PRESS ESCAPE TO QUIT"};
    std::vector<SDL_Rect> rects;
    // The callback draws one frame: f shifts every pattern, and n multiplies the sprite and disc
    // counts.
    RunFrames(args, 10, [&](int f, int n) {
        for (int ty = 0; ty < 15; ++ty)
            for (int tx = 0; tx < 20; ++tx) {
                // The shade cycles 0, 16, 32, 48 along diagonals and frames. For tx=1, ty=2, f=0
                // it is 48, giving the colour (88, 90, 108).
                const int shade = ((tx + ty + f) % 4) * 16;
                Color(static_cast<Uint8>(40 + shade), 90, static_cast<Uint8>(60 + shade), 255);
                FillRect(tx * 32, ty * 32, 32, 32);
            }
        for (int i = 0; i < 100 * n; ++i) {
            // x stays within 0..599 and y within 8..447, so the bar drawn at y-6 starts no higher
            // than row 2. For i=1, f=0: x=37, y=61.
            const int x = (i * 37 + f * 3) % 600, y = (i * 53 + f * 2) % 440 + 8;
            DrawSprite(sprite, x, y, 0);
            Color(200, 30, 30, 255);
            FillRect(x, y - 6, 32, 4);
            Color(30, 200, 30, 255);
            // The green width runs 0..32, never wider than the 32-pixel red bar under it.
            FillRect(x, y - 6, (i * 7 + f) % 33, 4);
        }
        Color(255, 220, 0, 255);
        // Centres lie in 5..634 and 5..474, so a radius-3 disc (x-4 to x+3) stays inside 640x480.
        for (int i = 0; i < 100 * n; ++i) FillCircle((i * 29 + f) % 630 + 5, (i * 31 + f * 2) % 470 + 5, 3);
        for (int i = 0; i < 20 * n; ++i) DrawSprite(sprite, (i * 71 + f * 5) % 600, (i * 43 + f) % 440, (i * 13 + f * 4) % 360);
        Color(0, 0, 0, 160);
        FillRect(16, 16, 352, 88);
        Color(255, 255, 255, 255);
        SDL_Rect box{16, 16, 352, 88};
        SDL_RenderDrawRect(ActiveRenderer(), &box);
        // Baselines fall at y = 24, 44, 64 and 84; each line is 16 pixels tall, so the last ends
        // at 100, inside the box ending at 104. The longest line, 20 characters, spans x from 24
        // to 344.
        for (int k = 0; k < 4; ++k) DrawText(lines[k], 24, 4 + 20 * (k + 1), 2, rects);
    });
    return 0;
}
