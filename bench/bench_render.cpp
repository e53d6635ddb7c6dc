/*
 * Times whole frames, from world to pixels, on SDL's software canvas. WriteArt puts a small set of
 * SVG files in a temporary folder, MakeWorld builds a scene whose sprites name those files, and
 * Fixture holds both together with the canvas, the screen and the draw list. Each frame is
 * BuildDrawList followed by SdlRenderer::Draw. The two benchmarks differ in where the renderer is
 * made: before the loop and warmed by one frame, or anew in each pass so that its caches start
 * empty.
 */
#include "BenchCameras.hpp"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backends/sdl/SdlCanvas.hpp"
#include "backends/sdl/SdlRenderer.hpp"
#include "engine/Camera.hpp"
#include "engine/DrawList.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/World.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kUiLayer = 5;

// Art with the weight of the real thing: outlined shapes, a gradient, some transparency.
fs::path WriteArt() {
    // The folder name is fixed, so each fixture writes over the same files and they stay there
    // after the run.
    fs::path dir = fs::temp_directory_path() / "plumvane-bench-render";
    fs::create_directories(dir);
    // The name becomes the file stem, and MakeWorld refers to the art by that stem, so the two
    // must match. The stream is a temporary that closes at the end of the statement, so each file
    // is complete before a renderer looks for it.
    auto svg = [&](const char* name, const std::string& body) {
        std::ofstream(dir / (std::string(name) + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">)"
            << body << "</svg>";
    };
    // The ~ in the raw string delimiter is needed: the body contains url(#g) followed by a quote,
    // which would end a plain R"( )" string early.
    svg("sky",
        R"~(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5cc8ff"/><stop offset="1" stop-color="#fff6e3"/></linearGradient></defs><rect width="100" height="100" fill="url(#g)"/>)~");
    svg("stage",
        R"~(<rect x="2" y="10" width="96" height="80" rx="8" fill="#f2c57c" stroke="#4a3a5c" stroke-width="3"/><rect x="6" y="70" width="88" height="16" fill="#a8744f"/>)~");
    svg("nest",
        R"~(<ellipse cx="50" cy="60" rx="45" ry="25" fill="#a8744f" stroke="#4a3a5c" stroke-width="4"/>)~");
    svg("body",
        R"~(<ellipse cx="50" cy="55" rx="40" ry="38" fill="#e8504a" stroke="#4a3a5c" stroke-width="4"/><ellipse cx="50" cy="68" rx="24" ry="20" fill="#fff6e3"/>)~");
    svg("face",
        R"~(<circle cx="38" cy="40" r="7" fill="#4a3a5c"/><circle cx="62" cy="40" r="7" fill="#4a3a5c"/><path d="M42 52 L58 52 L50 64 Z" fill="#ff9f40"/>)~");
    svg("wing",
        R"~(<path d="M10 50 Q50 0 90 50 Q50 80 10 50 Z" fill="#9b5de5" stroke="#4a3a5c" stroke-width="3"/>)~");
    svg("button",
        R"~(<rect x="3" y="3" width="94" height="94" rx="18" fill="#7ccf5b" stroke="#3f9a4a" stroke-width="6"/>)~");
    svg("coin", R"~(<circle cx="50" cy="50" r="46" fill="#ffd23f" stroke="#4a3a5c" stroke-width="6"/>)~");
    return dir;
}

// A full location on a 720x1280 screen: the sky, 8 stages with 4 nests each, 120 birds of four
// parts (a third flipped, some turned mid-hop), and a HUD of 40 buttons and 20 price texts.
std::unique_ptr<pv::World> MakeWorld() {
    auto world = std::make_unique<pv::World>();
    AddWorldAndUiCameras(*world, kUiLayer);

    // Makes an object with one sized sprite and returns the sprite so the caller can set its order
    // or flip. A child copies its parent's layer at this moment, so a parent's layer has to be set
    // before its children are made. With a null parent the object is a root on the default layer.
    auto sprite = [&](const char* name, const char* image, pv::GameObject* parent, pv::Vector2 at,
                      pv::Vector2 size) -> pv::SpriteRenderer& {
        pv::GameObject& o = world->CreateObject(name, parent);
        if (parent) o.SetLayer(parent->Layer());
        o.GetTransform().SetLocalXY(at);
        auto& s = o.AddComponent<pv::SpriteRenderer>();
        s.SetSprite(image);
        s.SetSize(size);
        return s;
    };
    // The sky has the screen's proportions, 14.4 / 25.6 = 720 / 1280, and its height is twice the
    // cameras' orthographic size of 12.8.
    sprite("sky", "sky", nullptr, {0, 0}, {14.4f, 25.6f});
    for (int st = 0; st < 8; ++st) {
        // Stages sit 3 units apart from y = -11 up to y = 10. At 2.8 high, they leave a gap of 0.2
        // between neighbours.
        const float y = -11.0f + static_cast<float>(st) * 3.0f;
        pv::SpriteRenderer& stage = sprite("stage", "stage", nullptr, {0, y}, {14.0f, 2.8f});
        stage.SetSortingOrder(1);
        for (int n = 0; n < 4; ++n) {
            // Positions are local to the stage: the nests of the lowest one end up at y = -11 -
            // 0.6 = -11.6.
            sprite("nest", "nest", &stage.GetGameObject(), {-4.5f + static_cast<float>(n) * 2.2f, -0.6f},
                   {1.6f, 0.9f})
                .SetSortingOrder(2);
        }
    }
    pv::GameObject& birds = world->CreateObject("birds");
    for (int b = 0; b < 120; ++b) {
        pv::GameObject& bird = world->CreateObject("bird", &birds);
        // Twelve columns by ten rows: bird 119 is in column 11, row 9, at x = 6.15, y = 10.6.
        bird.GetTransform().SetLocalXY(
            {-6.5f + static_cast<float>(b % 12) * 1.15f, -11.0f + static_cast<float>(b / 12) * 2.4f});
        if (b % 10 == 3) bird.GetTransform().SetLocalRotation(15.0f);
        auto& group = bird.AddComponent<pv::SortingGroup>();
        // Group orders run from 10 to 16, above the stages at 1 and the nests at 2, so a bird is
        // drawn over the stage it stands on.
        group.SetSortingOrder(10 + b % 7);
        const bool flip = b % 3 == 0;
        sprite("body", "body", &bird, {0, 0}, {1.0f, 1.0f}).SetFlipX(flip);
        sprite("face", "face", &bird, {0, 0.1f}, {0.8f, 0.8f}).SetFlipX(flip);
        sprite("wing", "wing", &bird, {0.3f, 0}, {0.6f, 0.4f}).SetFlipX(flip);
        // The second wing takes the opposite flip, so the pair stays mirrored whichever way the
        // bird faces.
        sprite("wing", "wing", &bird, {-0.3f, 0}, {0.6f, 0.4f}).SetFlipX(!flip);
    }
    pv::GameObject& hud = world->CreateObject("hud");
    // This must come before the buttons are made, since they copy the layer from here. The labels
    // below do not go through the helper and set it themselves.
    hud.SetLayer(kUiLayer);
    for (int i = 0; i < 40; ++i) {
        pv::SpriteRenderer& button =
            sprite("button", "button", &hud,
                   {-6.0f + static_cast<float>(i % 8) * 1.7f, -12.0f + static_cast<float>(i / 8) * 1.4f},
                   {1.5f, 1.2f});
        if (i % 2 == 0) {
            pv::GameObject& label = world->CreateObject("price", &button.GetGameObject());
            label.SetLayer(kUiLayer);
            auto& text = label.AddComponent<pv::TextRenderer>();
            text.SetFontSize(0.45f);
            text.SetSortingOrder(1);
            // The <sprite=0> tag in the text refers to this list by index, so 0 is the coin.
            // Button 6 reads as the coin followed by 900K.
            text.SetInlineSprites({"coin"});
            text.SetText("<sprite=0>" + std::to_string(i * 150) + "K");
        }
    }
    return world;
}

// Everything a frame needs apart from the renderer. The canvas pointer is null if creation failed,
// and the error text is dropped, so a benchmark has to check the canvas before using it. The
// screen size must stay equal to the canvas size.
struct Fixture {
    Fixture() {
        assets = WriteArt();
        std::string error;
        canvas = pv::SdlCanvas::Create(720, 1280, error);
        world = MakeWorld();
    }
    fs::path assets;
    std::unique_ptr<pv::SdlCanvas> canvas;
    std::unique_ptr<pv::World> world;
    pv::Screen screen{720, 1280, 160.0f};
    pv::DrawList list;
};

// One frame once the rasters and texts are made: the frame of a running game.
void BM_RenderFrame720x1280(benchmark::State& state) {
    Fixture f;
    if (!f.canvas) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Declared after the fixture, so it is destroyed before the canvas it draws through.
    pv::SdlRenderer renderer(f.canvas->Renderer(), f.assets.string());
    pv::BuildDrawList(*f.world, f.screen, f.list);
    // This untimed frame fills the renderer's caches, so the loop measures only the repeated work.
    renderer.Draw(f.list, f.screen);
    for (auto _ : state) {
        pv::BuildDrawList(*f.world, f.screen, f.list);
        renderer.Draw(f.list, f.screen);
        // Reading back the centre pixel ties each pass to what was actually drawn.
        benchmark::DoNotOptimize(f.canvas->Pixel(360, 640));
    }
    state.counters["items"] = static_cast<double>(f.list.items.size());
}
BENCHMARK(BM_RenderFrame720x1280)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The first frame of a run: every SVG rasterised and every text laid out from nothing.
void BM_FirstFrameColdCaches(benchmark::State& state) {
    Fixture f;
    if (!f.canvas) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        // Making and destroying the renderer is part of the measured time. The canvas, the world
        // and the files on disk are reused, so only what the renderer itself keeps is cold.
        pv::SdlRenderer renderer(f.canvas->Renderer(), f.assets.string());
        pv::BuildDrawList(*f.world, f.screen, f.list);
        renderer.Draw(f.list, f.screen);
        benchmark::DoNotOptimize(f.canvas->Pixel(360, 640));
    }
}
BENCHMARK(BM_FirstFrameColdCaches)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace
