/*
 * Copies the renderer's current picture into a surface and writes it as a PNG. A step that fails
 * puts its reason in error and ends the save; error is left alone on success. The picture has to
 * be read before it is presented, since SDL does not promise to keep the back buffer after that.
 */
#include "backends/sdl/SdlScreenshot.hpp"

#include <SDL_image.h>

#include <cstdint>

#include "backends/sdl/SdlHandles.hpp"

namespace pv {

bool SdlScreenshot::SavePng(SDL_Renderer& renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(&renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("the renderer has no size: ") + SDL_GetError();
        return false;
    }
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    // Reads in the surface's own format, so the top byte of a pixel is the alpha filled in below.
    if (SDL_RenderReadPixels(&renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        error = std::string("cannot read the pixels: ") + SDL_GetError();
        return false;
    }
    // A screen is opaque; window surfaces may leave alpha at 0.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(shot->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * shot->pitch);
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace pv
