#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/World.hpp"

namespace {

class Mover : public pv::Component {
public:
    void Update(float dt) override { _x += dt; }
    void LateUpdate(float dt) override { _x -= dt * 0.5f; }
    float X() const { return _x; }

private:
    float _x = 0.0f;
};

class Marker : public Mover {};

// 1,000 objects with one component each, shaped like the game's world: 10 groups, each with 9
// parents of 10 children.
std::unique_ptr<pv::World> MakeWorld() {
    auto world = std::make_unique<pv::World>();
    for (int g = 0; g < 10; ++g) {
        pv::GameObject& group = world->CreateObject("group " + std::to_string(g));
        group.AddComponent<Mover>();
        for (int p = 0; p < 9; ++p) {
            pv::GameObject& parent = world->CreateObject("parent", &group);
            parent.AddComponent<Marker>();
            for (int c = 0; c < 10; ++c) world->CreateObject("child", &parent).AddComponent<Mover>();
        }
    }
    return world;
}

void BM_UpdateAndLateUpdate(benchmark::State& state) {
    auto world = MakeWorld();
    for (auto _ : state) {
        world->UpdateAll(1.0f / 60.0f);
        world->LateUpdateAll(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateAndLateUpdate);

void BM_FindAllObjectsOfType(benchmark::State& state) {
    auto world = MakeWorld();
    for (auto _ : state) {
        auto found = world->FindAllObjectsOfType<Marker>();
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindAllObjectsOfType);

void BM_FindAllObjectsOfTypeEveryComponent(benchmark::State& state) {
    auto world = MakeWorld();
    for (auto _ : state) {
        auto found = world->FindAllObjectsOfType<Mover>();
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindAllObjectsOfTypeEveryComponent);

}  // namespace

// Hiding and showing a parent of ten children with a component each, the way the game's buttons
// and badges flip parts of themselves on every coin payout.
void BM_HideAndShowAParent(benchmark::State& state) {
    auto world = MakeWorld();
    pv::GameObject& parent = world->CreateObject("badge");
    for (int c = 0; c < 10; ++c) world->CreateObject("part", &parent).AddComponent<Mover>();
    for (auto _ : state) {
        parent.SetActive(false);
        parent.SetActive(true);
    }
}
BENCHMARK(BM_HideAndShowAParent);
