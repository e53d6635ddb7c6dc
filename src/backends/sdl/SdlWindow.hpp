#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlHandles.hpp"
#include "engine/Screen.hpp"
#include "engine/Vector2.hpp"

namespace pv {

class Input;

// The desktop window: portrait, resizable, with a renderer that waits for the display (vsync) where it
// can. The mouse is finger 0 and each touch the lowest free index after it; Escape (and a phone's
// back key) is the back key.
class SdlWindow {
    struct Key {
        explicit Key() = default;
    };

public:
    struct Settings {
        int width = 0, height = 0;  // 0: 9:16, as tall as the display comfortably allows
        std::string title = "Plumvane";
    };

    // No window: nullptr and, in `error`, what went wrong and what to try instead.
    static std::unique_ptr<SdlWindow> Open(const Settings& settings, std::string& error);
    explicit SdlWindow(Key) {}
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer& Renderer() { return *_renderer; }
    // The drawable size in pixels (larger than the window's size on a high-density screen).
    Screen ScreenSize() const;

    struct Hooks {
        std::function<void(bool paused)> pause;  // minimised or hidden, then shown again
        std::function<void()> quit;              // closed
        std::function<void()> resized;
    };
    // Handles every pending event: fingers and the back key go to the input queue.
    void Poll(Input& input, const Hooks& hooks);
    // Sleeps until an event comes or the time is up: for the frames spent hidden.
    void WaitForEvent(int milliseconds);
    void Present() { SDL_RenderPresent(_renderer.get()); }

    bool Hidden() const { return _hidden; }
    // The renderer waits for the display, so the frame loop need not.
    bool Vsync() const { return _vsync; }
    // SDL's offscreen or dummy video driver: nothing is shown and there is no display to keep pace with.
    bool Offscreen() const { return _offscreen; }
    const std::string& RendererName() const { return _rendererName; }

    // The window size Open picks when none is given, for a display of this usable height.
    static void DefaultSize(int displayHeight, int& width, int& height);

private:
    Vector2 ToPixels(float x, float y) const;
    int FingerIndex(SDL_FingerID id, bool add);
    void SetHidden(bool hidden, const Hooks& hooks);

    WindowPtr _window;
    RendererPtr _renderer;
    std::string _rendererName;
    struct Touch {
        SDL_FingerID id;
        int index;
    };
    std::vector<Touch> _touches;
    bool _mouseDown = false;
    bool _hidden = false;
    bool _vsync = false;
    bool _offscreen = false;
};

}  // namespace pv
