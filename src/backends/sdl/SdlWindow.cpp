/*
 * Opens the SDL window with its renderer and turns SDL's events into calls on the input queue and
 * the hooks. Open either returns a window with a working renderer or undoes what it started and
 * explains why. After that the owner calls Poll to drain the events; positions reach Input in
 * drawable pixels, whether they come from the mouse or from touches. Pressed fingers, the mouse
 * button and the hidden state are remembered between polls, so that downs and ups pair up and the
 * pause hook runs on changes alone.
 */
#include "backends/sdl/SdlWindow.hpp"

#include <algorithm>
#include <cstring>

#include "engine/Input.hpp"
#include "engine/Log.hpp"

namespace pv {

// Takes nine tenths of the display's height, between 320 and 1280, and a 9:16 width. A height of
// 1080 gives 546x972, 1440 gives 720x1280, and an unknown height (0) also gives 720x1280.
void SdlWindow::DefaultSize(int displayHeight, int& width, int& height) {
    height = displayHeight > 0 ? std::min(1280, displayHeight * 9 / 10) : 1280;
    height = std::max(height, 320);
    width = height * 9 / 16;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Settings& settings, std::string& error) {
    const char* hint =
        "With no display, run with --headless, or set SDL_VIDEODRIVER=offscreen to draw off screen.";
    // Touches and the mouse are told apart here; SDL must not copy one into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() + "). " + hint;
        return nullptr;
    }
    // Key is private, so code outside the class cannot construct a window, yet make_unique can
    // reach the public constructor. Until _window is set the destructor leaves the video subsystem
    // alone, so the failing paths below must quit it themselves.
    auto w = std::make_unique<SdlWindow>(Key());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->_offscreen =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // SDL falls back to drawing off screen when no display answers; unasked, that is a window nobody sees.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // Drawing off screen is accepted when SDL_VIDEODRIVER names the very driver that SDL chose.
    if (w->_offscreen && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        error = "cannot open a window (no display answered; SDL could only draw off screen). " +
                std::string(hint);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    int width = settings.width, height = settings.height;
    // One missing side is enough to replace both, which keeps the 9:16 shape.
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        // A height of 0 tells DefaultSize that the display is unknown.
        if (w->_offscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0) usable.h = 0;
        DefaultSize(w->_offscreen ? 0 : usable.h, width, height);
        if (w->_offscreen) width = 720, height = 1280;
    }
    // With high DPI allowed, the drawable can have more pixels than the window has units; ToPixels
    // and ScreenSize account for that.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    w->_window.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, flags));
    if (!w->_window) {
        error = std::string("cannot open a window (") + SDL_GetError() + "). " + hint;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Off screen there is no GPU to ask for: SDL's software renderer draws straight into the window's
    // pixels (not through a GL texture, which would load the GL drivers for nothing).
    if (w->_offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!w->_offscreen)
        w->_renderer.reset(
            SDL_CreateRenderer(w->_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Reached with no renderer off screen, or when the accelerated one could not be made.
    if (!w->_renderer) w->_renderer.reset(SDL_CreateRenderer(w->_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!w->_renderer) {
        error = std::string("cannot draw into the window (") + SDL_GetError() + "). " + hint;
        // Dropping the window first keeps the destructor from quitting the video subsystem a
        // second time.
        w->_window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info;
    // Vsync is a request the driver may not grant, so the flag is read back from the renderer. If
    // the query fails, Vsync() stays false.
    if (SDL_GetRendererInfo(w->_renderer.get(), &info) == 0) {
        w->_rendererName = info.name;
        w->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    return w;
}

SdlWindow::~SdlWindow() {
    // Noted before the reset, since a set window means that Open left the video subsystem running
    // for this object to quit. The renderer goes before the window it draws into.
    const bool open = static_cast<bool>(_window);
    _renderer.reset();
    _window.reset();
    if (open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Asks SDL anew on each call, so a resize leaves nothing stale. A size or DPI that SDL cannot give
// keeps the default of Screen.
Screen SdlWindow::ScreenSize() const {
    Screen screen;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer.get(), &w, &h) == 0 && w > 0 && h > 0) {
        screen.width = w;
        screen.height = h;
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window.get()), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        screen.dpi = ddpi;
    return screen;
}

// Mouse events come in window units. In a window 720 units wide with 1440 pixels, x = 100 becomes
// 200. A side of 0 units uses a factor of 1 instead of dividing by zero.
Vector2 SdlWindow::ToPixels(float x, float y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(_window.get(), &ww, &wh);
    SDL_GetRendererOutputSize(_renderer.get(), &dw, &dh);
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    return {x * sx, y * sy};
}

// Gives the index a finger already holds, or with `add` the lowest free one from 1 up. If 1, 2 and
// 3 are down and 2 lifts, the next new finger gets 2. Without `add` an unknown finger gives -1.
int SdlWindow::FingerIndex(SDL_FingerID id, bool add) {
    for (const Touch& t : _touches)
        if (t.id == id) return t.index;
    if (!add) return -1;
    int index = 1;  // 0 is the mouse
    while (
        std::any_of(_touches.begin(), _touches.end(), [index](const Touch& t) { return t.index == index; }))
        ++index;
    _touches.push_back({id, index});
    return index;
}

void SdlWindow::SetHidden(bool hidden, const Hooks& hooks) {
    // Minimising can bring several events that mean hidden; the hook hears of the first. The state
    // changes before the call, so Hidden() is already right inside the hook.
    if (hidden == _hidden) return;
    _hidden = hidden;
    if (hooks.pause) hooks.pause(hidden);
}

// With a null event SDL leaves what arrived in the queue, so the next Poll still sees it.
void SdlWindow::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void SdlWindow::Poll(Input& input, const Hooks& hooks) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (hooks.quit) hooks.quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetHidden(true, hooks);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetHidden(false, hooks);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        SetHidden(true, hooks);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        SetHidden(false, hooks);
                        break;
                    // SDL sends this for sizes set by the program as well as by the user, unlike
                    // SDL_WINDOWEVENT_RESIZED.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (hooks.resized) hooks.resized();
                        break;
                    // Closing the last window makes SDL send SDL_QUIT as well, so the quit hook
                    // can run twice and must bear it.
                    case SDL_WINDOWEVENT_CLOSE:
                        if (hooks.quit) hooks.quit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Events that SDL derived from a touch are skipped, as the finger cases handle
                // touches. _mouseDown pairs each down with one up.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    !_mouseDown) {
                    _mouseDown = true;
                    input.QueueFingerDown(
                        0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves count during a press alone; hovering sends nothing.
                if (e.motion.which != SDL_TOUCH_MOUSEID && _mouseDown)
                    input.QueueFingerMove(
                        0, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                    _mouseDown = false;
                    input.QueueFingerUp(
                        0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Screen s = ScreenSize();
                // Touch positions run from 0 to 1 across the window, so they are scaled by the
                // drawable size and not by ToPixels: 0.5 of 720 pixels is 360.
                const Vector2 p{e.tfinger.x * static_cast<float>(s.width),
                                e.tfinger.y * static_cast<float>(s.height)};
                // Only a down may claim an index; a move or lift of a finger not seen going down
                // is ignored.
                const int index = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (index < 0) break;
                if (e.type == SDL_FINGERDOWN) {
                    input.QueueFingerDown(index, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    input.QueueFingerMove(index, p);
                } else {
                    input.QueueFingerUp(index, p);
                    // The index is freed after the up is queued, so a later finger can take it.
                    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                                  [&](const Touch& t) { return t.id == e.tfinger.fingerId; }),
                                   _touches.end());
                }
                break;
            }
            case SDL_KEYUP:
                // Acts on release, because a held key repeats its down event but not its up.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    input.QueueBackKeyReleased();
                break;
            default:
                break;
        }
    }
}

}  // namespace pv
