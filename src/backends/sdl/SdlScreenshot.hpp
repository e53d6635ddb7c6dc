#pragma once

#include <SDL.h>

#include <string>

namespace pv {

// Writes what a renderer has drawn (before it presents) as a PNG.
class SdlScreenshot {
public:
    // False with the reason in `error`; the file is then not written.
    static bool SavePng(SDL_Renderer& renderer, const std::string& path, std::string& error);
};

}  // namespace pv
