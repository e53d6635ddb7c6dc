#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "backends/sdl/SdlHandles.hpp"

namespace pv {

// A picture in memory drawn by SDL's software renderer: no video driver, no display. Headless runs
// draw their screenshots here; tests and benchmarks draw frames here.
class SdlCanvas {
    struct Key {
        explicit Key() = default;
    };

public:
    // nullptr with the reason in `error` when SDL cannot make one (out of memory, or a size of 0).
    static std::unique_ptr<SdlCanvas> Create(int width, int height, std::string& error);
    SdlCanvas(Key, SurfacePtr surface, RendererPtr renderer);
    ~SdlCanvas();

    SDL_Renderer& Renderer() { return *_renderer; }
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }
    // 0xAARRGGBB of one pixel; 0 outside.
    std::uint32_t Pixel(int x, int y) const;

private:
    SurfacePtr _surface;
    RendererPtr _renderer;
};

}  // namespace pv
