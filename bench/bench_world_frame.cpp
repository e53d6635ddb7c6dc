// The frame of the fullest school the shipped data can make: the first location with every stage
// bought, every nest, manager and the pilot hired, three kinds per desk, and the whole road busy
// (nests, queues, the bus and the school). One update of it, and one draw of it at 720x1280.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FullWorld.hpp"
#include "backends/sdl/SdlCanvas.hpp"
#include "backends/sdl/SdlRenderer.hpp"
#include "engine/DrawList.hpp"

namespace {

using pvbench::Census;
using pvbench::FullWorld;
using pvbench::kFrame;

// Built once: every repetition and both benchmarks share the same living world.
FullWorld& TheWorld() {
    static FullWorld world(std::string(PLUMVANE_SOURCE_DIR) + "/data");
    return world;
}

void Describe(benchmark::State& state, FullWorld& world) {
    const Census c = world.Count();
    state.counters["birds"] = c.birds;
    state.counters["nests_busy"] = c.busyNests;
    state.counters["queued"] = c.queued;
    state.counters["trainees"] = c.trainees;
}

void BM_FullWorldUpdate(benchmark::State& state) {
    FullWorld& world = TheWorld();
    if (!world.Ok()) {
        state.SkipWithError("the fullest world could not be built");
        return;
    }
    pv::Engine& engine = world.GetEngine();
    for (auto _ : state) engine.Step(kFrame);
    Describe(state, world);
}
BENCHMARK(BM_FullWorldUpdate)->Unit(benchmark::kMicrosecond);

void BM_FullWorldRender720x1280(benchmark::State& state) {
    FullWorld& world = TheWorld();
    if (!world.Ok()) {
        state.SkipWithError("the fullest world could not be built");
        return;
    }
    std::string error;
    std::unique_ptr<pv::SdlCanvas> canvas = pv::SdlCanvas::Create(720, 1280, error);
    if (!canvas) {
        state.SkipWithError(("no software renderer: " + error).c_str());
        return;
    }
    pv::Engine& engine = world.GetEngine();
    pv::SdlRenderer renderer(canvas->Renderer(), std::string(PLUMVANE_SOURCE_DIR) + "/assets");
    pv::DrawList list;
    // The first frame rasterises the art; the frames after it are the running game's.
    pv::BuildDrawList(engine.GetWorld(), engine.GetScreen(), list);
    renderer.Draw(list, engine.GetScreen());
    for (auto _ : state) {
        // The world moves between frames, so texts and poses change as they do in play.
        state.PauseTiming();
        engine.Step(kFrame);
        state.ResumeTiming();
        pv::BuildDrawList(engine.GetWorld(), engine.GetScreen(), list);
        renderer.Draw(list, engine.GetScreen());
        benchmark::DoNotOptimize(canvas->Pixel(360, 640));
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    Describe(state, world);
}
BENCHMARK(BM_FullWorldRender720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
