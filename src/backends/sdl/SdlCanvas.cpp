/*
 * Pairs a 32-bit surface in memory with a software renderer that draws into it, so a picture can
 * be read back as plain numbers. Create builds both or gives the reason it could not, and Pixel
 * reads the surface directly.
 */
#include "backends/sdl/SdlCanvas.hpp"

namespace pv {

std::unique_ptr<SdlCanvas> SdlCanvas::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "a picture needs a size above 0, not " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("cannot make a picture of ") + std::to_string(width) + "x" +
                std::to_string(height) + ": " + SDL_GetError();
        return nullptr;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        error = std::string("cannot start the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    // Key is private to the class, so make_unique can reach the public constructor while callers
    // have to go through Create.
    return std::make_unique<SdlCanvas>(Key(), std::move(surface), std::move(renderer));
}

SdlCanvas::SdlCanvas(Key, SurfacePtr surface, RendererPtr renderer)
    : _surface(std::move(surface)), _renderer(std::move(renderer)) {}

// The renderer draws into the surface, so it goes first.
SdlCanvas::~SdlCanvas() { _renderer.reset(); }

std::uint32_t SdlCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return 0;
    // pitch counts bytes and may exceed four times the width, so the row is found in bytes before
    // reading 32-bit pixels.
    const auto* row =
        static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace pv
