#pragma once

namespace pv {

// The screen (or window) in pixels, as the backend reports it.
struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 440.0f;
};

}  // namespace pv
