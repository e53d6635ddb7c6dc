// What a frame costs beyond its rules, in the fullest school the shipped data can make: a touch
// resolved against it, everything a bot's tap asks about its point, the built-in player's look for
// something to tap (with every manager hired there is rarely anything), a coin paid out to every
// listener, and whole frames of a bot game played on from there.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "FullWorld.hpp"
#include "engine/Camera.hpp"
#include "engine/HitEpoch.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Physics2D.hpp"
#include "engine/PointerDispatcher.hpp"
#include "game/bot/Bot.hpp"
#include "game/interface/scroll/StageScroll.hpp"

namespace {

using pvbench::FullWorld;
using pvbench::kFrame;

FullWorld& TheWorld() {
    static FullWorld world(std::string(PLUMVANE_SOURCE_DIR) + "/data");
    return world;
}

// False, with the benchmark skipped, when the world could not be built.
bool Ready(benchmark::State& state) {
    if (TheWorld().Ok()) return true;
    state.SkipWithError("the fullest world could not be built");
    return false;
}

// A finger in the middle of the screen, where the stages are: every camera asked, the colliders
// under the finger sorted. Each time in a new frame, so nothing found before is kept.
void BM_TapRaycastFullWorld(benchmark::State& state) {
    if (!Ready(state)) return;
    FullWorld& world = TheWorld();
    pv::Engine& engine = world.GetEngine();
    const pv::Screen& screen = engine.GetScreen();
    const pv::Vector2 point{screen.width * 0.5f, screen.height * 0.5f};
    int hits = 0;
    for (auto _ : state) {
        pv::HitEpoch::Bump();
        pv::PointerDispatcher::Hit hit = pv::PointerDispatcher::Raycast(engine.GetWorld(), screen, point);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hits > 0 ? 1 : 0;
}
BENCHMARK(BM_TapRaycastFullWorld)->Unit(benchmark::kMicrosecond);

// Everything one tap of the built-in player asks about its point, in a new frame each time: its reach
// check, the dispatcher's finger down, the stage scroll's two layer tests, the dispatcher's finger up.
void BM_BotTapPointFullWorld(benchmark::State& state) {
    if (!Ready(state)) return;
    FullWorld& world = TheWorld();
    pv::Engine& engine = world.GetEngine();
    pv::World& objects = engine.GetWorld();
    const pv::Screen& screen = engine.GetScreen();
    const std::vector<pv::StageScroll*> scrolls = objects.FindAllObjectsOfType<pv::StageScroll>(false);
    const pv::Camera* main = scrolls.empty() ? nullptr : scrolls.front()->GetMainCamera();
    if (main == nullptr) {
        state.SkipWithError("the world has no stage scroll");
        return;
    }
    using S = pv::StageScroll;
    const std::uint32_t mask =
        pv::ObjectLayers::GetMask({S::FieldConveyorLayer, S::FieldLayer, S::LayerToIgnore, S::FtuxLayer,
                                   S::BottomBarLayer, S::StageLayer});
    const std::uint32_t screenMask = mask | pv::ObjectLayers::GetMask({S::InterfaceLayer});
    const pv::Vector2 point{screen.width * 0.5f, screen.height * 0.5f};
    const pv::Vector2 at = main->ScreenToWorldPoint(point, screen);
    std::vector<pv::Collider2D*> under;
    int hits = 0;
    for (auto _ : state) {
        pv::HitEpoch::Bump();
        hits += pv::PointerDispatcher::Raycast(objects, screen, point) ? 1 : 0;
        hits += pv::PointerDispatcher::Raycast(objects, screen, point) ? 1 : 0;
        pv::Physics2D::OverlapPointAll(objects, at, mask, under);
        hits += static_cast<int>(under.size());
        pv::Physics2D::OverlapPointAll(objects, at, screenMask, under);
        hits += static_cast<int>(under.size());
        hits += pv::PointerDispatcher::Raycast(objects, screen, point) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotTapPointFullWorld)->Unit(benchmark::kMicrosecond);

// What the bot does every frame a tap is due: look for a tap on screen, then for one out of reach,
// each time in a new frame.
void BM_BotLookForTapFullWorld(benchmark::State& state) {
    if (!Ready(state)) return;
    FullWorld& world = TheWorld();
    pv::BotWorld eyes(world.GetEngine());
    for (auto _ : state) {
        pv::HitEpoch::Bump();
        benchmark::DoNotOptimize(eyes.FindTap());
        benchmark::DoNotOptimize(eyes.FindOutOfReach());
    }
}
BENCHMARK(BM_BotLookForTapFullWorld)->Unit(benchmark::kMicrosecond);

// A coin paid out, as a desk or the school pays: the balance written and every listener of it told
// (the managers' badges, the level and price buttons, the stage scroll, the map).
void BM_PayoutFullWorld(benchmark::State& state) {
    if (!Ready(state)) return;
    pv::BotWorld eyes(TheWorld().GetEngine());
    pv::Currency* coins = eyes.Coins();
    if (coins == nullptr) {
        state.SkipWithError("the fullest world has no coins");
        return;
    }
    for (auto _ : state) coins->Add(1, false);
    benchmark::DoNotOptimize(coins->Current());
}
BENCHMARK(BM_PayoutFullWorld)->Unit(benchmark::kMicrosecond);

// One frame of a bot game at the default step: the bot's turn, then the engine's step, over a
// fixed minute of play so every build plays the same frames. Last, since the bot changes the world.
void BM_BotGameFrameFullWorld(benchmark::State& state) {
    if (!Ready(state)) return;
    FullWorld& world = TheWorld();
    pv::Engine& engine = world.GetEngine();
    pv::Bot bot(engine);
    for (auto _ : state) {
        bot.BeforeFrame();
        engine.Step(kFrame);
    }
    state.counters["taps"] = bot.Stats().taps;
}
BENCHMARK(BM_BotGameFrameFullWorld)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
