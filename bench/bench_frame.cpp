// One frame of the engine loop: input, timers, tasks, updates, late updates and destroys.
#include <benchmark/benchmark.h>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Transform.hpp"

namespace {

class Drifter : public pv::Component {
public:
    void Update(float dt) override {
        auto p = GetTransform().LocalPosition();
        p.x += dt * 0.5f;
        if (p.x > 7.2f) p.x = -7.2f;
        GetTransform().SetLocalPosition(p);
    }
};

pv::Task Waiter() {
    for (;;) co_await pv::Delay(1.5);
}

void BM_EngineStep1000Objects(benchmark::State& state) {
    pv::Engine engine(1);
    pv::World& world = engine.GetWorld();
    // A shallow tree like the game's: stages with nests and birds below them.
    for (int stage = 0; stage < 10; ++stage) {
        pv::GameObject& root = world.CreateObject("Stage " + std::to_string(stage));
        for (int i = 0; i < 99; ++i) world.CreateObject("Bird", &root).AddComponent<Drifter>();
    }
    for (int i = 0; i < 100; ++i) engine.GetScheduler().Every(1.0 + i * 0.01, [] {});
    for (int i = 0; i < 100; ++i) engine.Tasks().Start(Waiter());
    engine.Step(1.0 / 60.0);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineStep1000Objects);

}  // namespace
