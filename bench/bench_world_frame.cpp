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
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/Resources.hpp"
#include "game/boot/GameBoot.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/interface/windows/InfoWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/TutorialProgress.hpp"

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

// Draws frames of the world as it plays, at 720x1280 with the software renderer.
void RenderFrames(benchmark::State& state, FullWorld& world) {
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

void BM_FullWorldRender720x1280(benchmark::State& state) {
    FullWorld& world = TheWorld();
    if (!world.Ok()) {
        state.SkipWithError("the fullest world could not be built");
        return;
    }
    RenderFrames(state, world);
}
BENCHMARK(BM_FullWorldRender720x1280)->Unit(benchmark::kMillisecond);

// The same with a window open over it: the card, its texts and the backdrop on top of the world.
void BM_FullWorldWithWindowRender720x1280(benchmark::State& state) {
    FullWorld& world = TheWorld();
    pv::InterfaceModule* windows = pv::InterfaceWindow::_interfaceModule;
    pv::InfoWindow* window = windows != nullptr ? windows->Get<pv::InfoWindow>() : nullptr;
    if (!world.Ok() || window == nullptr) {
        state.SkipWithError("the fullest world or its window could not be built");
        return;
    }
    window->Open("Stage 8", "Every nest is bought.\nThe school is full.");
    // Past the open animation and the backdrop's fade.
    for (int i = 0; i < 40; ++i) world.GetEngine().Step(kFrame);
    RenderFrames(state, world);
    window->Close();
    for (int i = 0; i < 40; ++i) world.GetEngine().Step(kFrame);
}
BENCHMARK(BM_FullWorldWithWindowRender720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
