// The level's two costs: reading, checking and building the shipped world once at start-up (part of
// the start-to-first-frame budget), and making one bird from its template, which happens every time a
// bird arrives at a reception or an egg is laid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/boot/GameComponents.hpp"
#include "game/world/LevelLoader.hpp"

namespace {

// Paths are relative to the source root that the build passes in as PLUMVANE_SOURCE_DIR. A file
// that cannot be opened yields an empty string, with no error raised here.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(PLUMVANE_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_LoadShippedLevel(benchmark::State& state) {
    pv::RegisterGameComponents();
    // Both texts are read before the loop, so the figure covers working from text in memory and
    // not the disk.
    const std::string level = ReadSource("data/level.json");
    const std::string balance = ReadSource("data/rcDefault.json");
    pv::Engine engine;
    for (auto _ : state) {
        pv::LevelLoader::Result result = pv::LevelLoader::LoadFromText(engine.GetWorld(), level, balance);
        if (!result.ok) state.SkipWithError("the shipped level was refused");
        // Teardown is kept off the clock, and the flush finishes it before the next pass, so
        // levels do not pile up in the one world that all passes share.
        state.PauseTiming();
        if (result.root != nullptr) engine.GetWorld().Destroy(*result.root);
        engine.GetWorld().FlushDestroyed();
        state.ResumeTiming();
    }
    pv::ResetComponentStatics();
    pv::LevelLoader::Reset();
}
BENCHMARK(BM_LoadShippedLevel)->Unit(benchmark::kMillisecond);

void BM_InstantiateBird(benchmark::State& state) {
    pv::RegisterGameComponents();
    pv::Engine engine;
    pv::World& world = engine.GetWorld();
    // The level is loaded once, untimed, and stays in place: Instantiate below takes only a
    // template name, so the template has to come from this load.
    if (!pv::LevelLoader::LoadFromText(world, ReadSource("data/level.json"),
                                       ReadSource("data/rcDefault.json"))
             .ok) {
        state.SkipWithError("the shipped level was refused");
        return;
    }
    pv::GameObject* queue = world.FindObject("World/Stages/Stage 0/Reception/Queue");
    for (auto _ : state) {
        pv::GameObject* bird = pv::LevelLoader::Instantiate(world, "kingfisher", queue);
        benchmark::DoNotOptimize(bird);
        // Each bird is removed off the clock, so the queue has no more children on the last pass
        // than on the first. Destroy takes a reference, hence the null check.
        state.PauseTiming();
        if (bird != nullptr) world.Destroy(*bird);
        world.FlushDestroyed();
        state.ResumeTiming();
    }
    pv::ResetComponentStatics();
    pv::LevelLoader::Reset();
}
BENCHMARK(BM_InstantiateBird)->Unit(benchmark::kMicrosecond);

}  // namespace
