// The browser's frame benchmark: the fullest world, stepped by the page, drawn through the web
// backend's canvas renderer. bench/web/frame.mjs runs it in a phone-emulated Chromium.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "FullWorld.hpp"
#include "backends/web/WebCanvasRenderer.hpp"
#include "engine/DrawList.hpp"

namespace {

struct Bench {
    std::unique_ptr<pvbench::FullWorld> world;
    pv::WebCanvasRenderer renderer;
    pv::DrawList list;
};

Bench& TheBench() {
    static Bench bench;
    return bench;
}

}  // namespace

extern "C" {

// Builds the world for a screen of width x height pixels; 0 when it could not be built.
EMSCRIPTEN_KEEPALIVE int pv_bench_start(int width, int height, float dpi) {
    Bench& b = TheBench();
    b.world = std::make_unique<pvbench::FullWorld>("/data", pv::Screen{width, height, dpi});
    return b.world->Ok() ? 1 : 0;
}

// One frame of play, outside the measured part.
EMSCRIPTEN_KEEPALIVE void pv_bench_step() { TheBench().world->GetEngine().Step(pvbench::kFrame); }

// The measured part, as the desktop benchmark measures it: the draw list built and drawn.
EMSCRIPTEN_KEEPALIVE int pv_bench_draw() {
    Bench& b = TheBench();
    pv::Engine& engine = b.world->GetEngine();
    pv::BuildDrawList(engine.GetWorld(), engine.GetScreen(), b.list);
    b.renderer.Draw(b.list, engine.GetScreen());
    return static_cast<int>(b.list.items.size());
}

}  // extern "C"
