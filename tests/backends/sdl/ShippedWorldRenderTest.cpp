#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "backends/sdl/SdlCanvas.hpp"
#include "backends/sdl/SdlRenderer.hpp"
#include "backends/sdl/SdlScreenshot.hpp"
#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Renderer.hpp"
#include "game/world/Bird.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

Rgb RgbOf(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}

bool Near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

Rgb RgbOf(Color c) {
    auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// The shipped game played until the first stage has a parent at the front of its queue and a bird in
// its first nest, then drawn as a phone would show it: the real level, the real art, the real font.
class ShippedWorldRenderTest : public GameScenario {
protected:
    static constexpr int kWidth = 720, kHeight = 1280;

    void SetUp() override {
        std::string error;
        canvas = SdlCanvas::Create(kWidth, kHeight, error);
        if (!canvas) {
            // A machine without a display may still draw through SDL's offscreen driver.
            SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                GTEST_SKIP() << "no video driver starts, not even offscreen: " << SDL_GetError();
            videoStarted = true;
            canvas = SdlCanvas::Create(kWidth, kHeight, error);
            if (!canvas) GTEST_SKIP() << "no picture to draw into, even offscreen: " << error;
        }
        assets = FindAssets(std::string(PLUMVANE_SOURCE_DIR) + "/data");
        renderer = std::make_unique<SdlRenderer>(canvas->Renderer(), assets);
        game->GetEngine().GetScreen() = Screen{kWidth, kHeight, 320.0f};

        out = fs::temp_directory_path() / "plumvane-shipped-render";
        fs::remove_all(out);
        fs::create_directories(out);
    }
    void TearDown() override {
        renderer.reset();
        canvas.reset();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!out.empty() && !HasFailure()) fs::remove_all(out);  // a failure keeps its picture
    }

    // The first stage bought with one kind of bird and a manager at the desk, played until the front
    // queue place holds a parent that has arrived and the first nest holds a bird.
    void PlayTheFirstStage() {
        ASSERT_NO_FATAL_FAILURE(BootToReady());
        SkipTutorial();
        BuyStage(stage(0));
        ASSERT_FALSE(DrawKind(desk()).empty());
        ASSERT_NO_FATAL_FAILURE(HireManager(manager()));
        const double took = RunUntil(
            [&] {
                return queue(0).Arrived() && queue(0).AssignedBird() != nullptr &&
                       nest(0).AssignedBird() != nullptr &&
                       nest(0).AssignedBird()->Place() == BirdPlace::InNest;
            },
            120);
        ASSERT_GE(took, 0) << "no parent in the queue with a bird in the first nest";
    }

    void Draw() {
        Engine& engine = game->GetEngine();
        BuildDrawList(engine.GetWorld(), engine.GetScreen(), list);
        renderer->Draw(list, engine.GetScreen());
    }

    Camera& MainCamera() {
        GameObject* object = LevelLoader::Reference("mainCamera");
        Camera* camera = object != nullptr ? object->GetComponent<Camera>() : nullptr;
        if (camera == nullptr) throw std::runtime_error("the level has no main camera");
        return *camera;
    }
    Vector2 ScreenPointOfBird(const Bird& bird) {
        const Collider2D* collider = bird.GetGameObject().GetComponentInChildren<Collider2D>(true);
        const Vector2 world =
            collider != nullptr ? collider->Bounds().Center() : bird.GetTransform().Position().XY();
        return MainCamera().WorldToScreenPoint(world, game->GetEngine().GetScreen());
    }
    // The pixel at `screen` in a frame drawn with the objects' renderers (their children's too) hidden.
    Rgb AtWithout(const std::vector<const GameObject*>& objects, Vector2 screen) {
        std::vector<Renderer*> all, hidden;
        for (const GameObject* object : objects) object->GetComponentsInChildren(all);
        for (Renderer* r : all)
            if (r->Enabled()) r->SetEnabled(false), hidden.push_back(r);
        Draw();
        const Rgb behind = At(screen);
        for (Renderer* r : hidden) r->SetEnabled(true);
        Draw();
        return behind;
    }
    Rgb At(Vector2 screen) const {
        return RgbOf(canvas->Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    }

    bool videoStarted = false;
    std::string assets;
    fs::path out;
    std::unique_ptr<SdlCanvas> canvas;
    std::unique_ptr<SdlRenderer> renderer;
    DrawList list;
};

TEST_F(ShippedWorldRenderTest, TheFirstStageShowsItsDeskNestAndQueue) {
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage());
    LogCapture log;
    Draw();

    const Rgb background = RgbOf(MainCamera().BackgroundColor());
    std::set<Rgb> colours;
    int unlike = 0, placeholder = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            const Rgb c = At({static_cast<float>(x), static_cast<float>(y)});
            colours.insert(c);
            unlike += !Near(c, background);
            placeholder += Near(c, RgbOf(SdlRenderer::PlaceholderColor), 4);
        }
    const int probed = (kWidth / 4) * (kHeight / 4);
    EXPECT_GT(colours.size(), 200u) << "a frame of art has many colours";
    EXPECT_GT(unlike, probed / 2) << "most of the frame is art, not the camera's background "
                                  << Show(background);
    EXPECT_EQ(placeholder, 0) << "some shipped art cannot be drawn";
    EXPECT_EQ(log.Count("cannot be drawn"), 0);

    // Written first, so a failing probe below leaves a picture to look at.
    const fs::path file = out / "first-stage.png";
    std::string error;
    ASSERT_TRUE(SdlScreenshot::SavePng(canvas->Renderer(), file.string(), error)) << error;
    // A flat picture compresses to almost nothing; a frame of art does not.
    EXPECT_GT(fs::file_size(file), 20000u);

    // What a probe must not look like: the camera's background, the empty world well below the
    // stage, and the second stage under its lock cover (a cover or window over the first stage
    // would dim it the same way).
    const Vector2 deskPoint = ScreenPointOf(desk().GetGameObject());
    const Vector2 below = MainCamera().WorldToScreenPoint(
        desk().GetTransform().Position().XY() - Vector2{0, 6}, game->GetEngine().GetScreen());
    ASSERT_FALSE(stage(1).IsUnlocked());
    const Rgb references[] = {background, At(below), At(ScreenPointOf(desk(1).GetGameObject()))};

    Bird* front = queue(0).AssignedBird();
    ASSERT_NE(front, nullptr);
    struct Probe {
        const char* what;
        Vector2 screen;
        // Whose art covers the point: hidden, the pixel must change. The desk's art fills only the
        // lower part of its image, so its collider's centre shows the hills behind it.
        std::vector<const GameObject*> covering;
    };
    const Probe probes[] = {
        {"the reception desk", deskPoint, {}},
        {"the first nest",
         ScreenPointOf(nest(0).GetGameObject()),
         {&nest(0).GetGameObject(), &nest(0).AssignedBird()->GetGameObject()}},
        {"the front parent in the queue", ScreenPointOfBird(*front), {&front->GetGameObject()}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.what) + " at (" + std::to_string(p.screen.x) + ", " +
                     std::to_string(p.screen.y) + ") in " + file.string());
        ASSERT_TRUE(p.screen.x >= 0 && p.screen.x < kWidth && p.screen.y >= 0 && p.screen.y < kHeight)
            << "off the screen";
        const Rgb got = At(p.screen);
        for (const Rgb& other : references) EXPECT_FALSE(Near(got, other)) << Show(got);
        if (p.covering.empty()) continue;
        const Rgb behind = AtWithout(p.covering, p.screen);
        EXPECT_FALSE(Near(got, behind, 2)) << "the same " << Show(got) << " with its art hidden";
    }
}

}  // namespace
}  // namespace pv::test
