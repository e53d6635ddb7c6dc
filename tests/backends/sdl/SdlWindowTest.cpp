/*
 * Drives a real SDL window with synthetic events and checks what comes out on the other side:
 * finger events, the back key, and the pause, resize and quit hooks. Each test pushes events into
 * SDL's global queue, and Poll turns them into calls on the shared Input and Hooks. The fixture's
 * callbacks record those calls in a text log, a list and counters, which the tests compare. The
 * last test needs no window and checks only the default size arithmetic.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlWindow.hpp"
#include "engine/Input.hpp"
#include "engine/Subscription.hpp"

namespace pv {
namespace {

// A window on SDL's offscreen driver: real events, no display.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video subsystem starts, so it has to be set before
        // Open; the 1 replaces any value already in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = SdlWindow::Open({}, error);
        // Skipping in SetUp also keeps the test body from running, so the tests can use window
        // without a null check.
        if (!window) GTEST_SKIP() << "no video driver starts, not even offscreen: " << error;
        hooks.pause = [this](bool p) { pauses.push_back(p); };
        hooks.quit = [this] { ++quits; };
        hooks.resized = [this] { ++resizes; };
        subs.push_back(input.OnFingerDown.Subscribe([this](const Finger& f) { Note("down", f); }));
        subs.push_back(input.OnFingerUp.Subscribe([this](const Finger& f) { Note("up", f); }));
        subs.push_back(input.OnFingerTap.Subscribe([this](const Finger& f) { Note("tap", f); }));
    }
    // Appends one entry such as "down0@100,200", with a space between entries; the casts cut off
    // fractions of a pixel.
    void Note(const char* what, const Finger& f) {
        log += std::string(log.empty() ? "" : " ") + what + std::to_string(f.index) + "@" +
               std::to_string(static_cast<int>(f.screenPosition.x)) + "," +
               std::to_string(static_cast<int>(f.screenPosition.y));
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        return e;
    }
    static SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    void Frame() {
        window->Poll(input, hooks);
        input.BeginFrame(0.05);
        input.EndFrame();
    }

    std::unique_ptr<SdlWindow> window;
    SdlWindow::Hooks hooks;
    Input input;
    // Declared after input, so the subscriptions are destroyed before the input they were taken
    // from.
    std::vector<Subscription> subs;
    std::string log;
    std::vector<bool> pauses;
    int quits = 0, resizes = 0;
};

TEST_F(SdlWindowTest, OpensPortraitOffScreenWithTheSoftwareRenderer) {
    const Screen s = window->ScreenSize();
    EXPECT_EQ(s.width, 720);
    EXPECT_EQ(s.height, 1280);
    EXPECT_TRUE(window->Offscreen());
    EXPECT_EQ(window->RendererName(), "software");
}

TEST_F(SdlWindowTest, TheMouseAndTouchesAreFingers) {
    // Pumping first brings waiting system events into the queue, so the flush removes them too and
    // only the pushed events reach the log.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Push(Mouse(SDL_MOUSEMOTION, 110, 205));
    Push(Mouse(SDL_MOUSEBUTTONUP, 110, 205));
    Frame();
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 77;
    // SDL gives touch positions as fractions of the window: 0.5 of 720 is 360 and 0.25 of 1280 is
    // 320.
    touch.tfinger.x = 0.5f, touch.tfinger.y = 0.25f;
    Push(touch);
    Frame();
    touch.type = SDL_FINGERUP;
    Push(touch);
    Frame();
    EXPECT_EQ(log, "down0@100,200 up0@110,205 tap0@110,205 down1@360,320 up1@360,320 tap1@360,320");
}

TEST_F(SdlWindowTest, EscapeIsTheBackKey) {
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    window->Poll(input, hooks);
    input.BeginFrame(0.05);
    // Asked between BeginFrame and EndFrame, because the answer belongs to the current frame.
    EXPECT_TRUE(input.BackKeyReleasedThisFrame());
    input.EndFrame();
}

TEST_F(SdlWindowTest, MinimisingPausesRestoringResumesClosingQuits) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    Push(Window(SDL_WINDOWEVENT_HIDDEN));  // the same stretch away: one pause
    window->Poll(input, hooks);
    EXPECT_TRUE(window->Hidden());
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    Push(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    window->Poll(input, hooks);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(window->Hidden());
    EXPECT_EQ(resizes, 1);
    EXPECT_GE(quits, 1);
}

TEST(SdlWindowSize, IsNineBySixteenAndFitsTheDisplay) {
    struct Case {
        int display, width, height;
    };
    // Display 1080 gives 972 high, nine tenths of it, and 972 * 9 / 16 = 546.75 is cut to 546.
    // Display 0 gets the full 720 by 1280, and 200 still gets 180 by 320.
    for (const Case& c :
         {Case{0, 720, 1280}, Case{2160, 720, 1280}, Case{1080, 546, 972}, Case{200, 180, 320}}) {
        int w = 0, h = 0;
        SdlWindow::DefaultSize(c.display, w, h);
        EXPECT_EQ(w, c.width) << c.display;
        EXPECT_EQ(h, c.height) << c.display;
    }
}

}  // namespace
}  // namespace pv
