/*
 * Times two engine calls on a busy scene: building a draw list, and finding the collider under a
 * point. Both benchmarks fill a world through MakeWorld before their timed loop and add nothing to
 * it inside, so the cost of making the scene stays out of the figures. The birds keep the default
 * layer and the HUD is moved to the interface layer, which lets the culling masks of the two
 * cameras split the scene between them.
 */
#include "BenchCameras.hpp"
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/DrawList.hpp"
#include "engine/Physics2D.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/World.hpp"

namespace {

// The ui camera's culling mask and the layer of the HUD objects both come from this value, and
// they must agree for the HUD to be drawn.
constexpr int kUiLayer = 5;

// 600 sprites shaped like a busy location: 100 birds (a sorting group with its own body and four
// parts, one of them hidden) spread over the stages under the world camera, and 100 interface
// sprites with 20 price texts under a second camera.
std::unique_ptr<pv::World> MakeWorld() {
    auto world = std::make_unique<pv::World>();
    AddWorldAndUiCameras(*world, kUiLayer);

    pv::GameObject& stages = world->CreateObject("stages");
    for (int b = 0; b < 100; ++b) {
        pv::GameObject& bird = world->CreateObject("bird", &stages);
        // Ten columns by ten rows: bird 37 is in column 7, row 3, so x = -6 + 7 * 1.3 = 3.1 and y
        // = -11 + 3 * 2.4 = -3.8.
        bird.GetTransform().SetLocalPosition(
            {-6.0f + static_cast<float>(b % 10) * 1.3f, -11.0f + static_cast<float>(b / 10) * 2.4f, 0.0f});
        auto& group = bird.AddComponent<pv::SortingGroup>();
        group.SetSortingLayerName("Stage");
        // Orders 0 to 16 repeat, so sorting order differs from creation order and some groups tie:
        // birds 0, 17 and 34 all get 0.
        group.SetSortingOrder(b % 17);
        bird.AddComponent<pv::SpriteRenderer>().SetSprite("bird_shadow");
        bird.AddComponent<pv::BoxCollider2D>();
        const char* parts[] = {"body", "face", "hat", "backpack"};
        for (int p = 0; p < 4; ++p) {
            pv::GameObject& part = world->CreateObject(parts[p], &bird);
            part.GetTransform().SetLocalPosition({0.0f, 0.3f * static_cast<float>(p), 0.0f});
            auto& sprite = part.AddComponent<pv::SpriteRenderer>();
            sprite.SetSprite(std::string("bird_") + parts[p]);
            sprite.SetSortingOrder(p);
            // The 600 sprites are 100 shadows, 400 parts and 100 buttons, and these 100 hats sit
            // on inactive objects.
            if (p == 2) part.SetActive(false);
        }
    }
    pv::GameObject& hud = world->CreateObject("hud");
    hud.SetLayer(kUiLayer);
    for (int i = 0; i < 100; ++i) {
        pv::GameObject& button = world->CreateObject("button", &hud);
        button.SetLayer(kUiLayer);
        button.GetTransform().SetLocalPosition(
            {-6.0f + static_cast<float>(i % 10) * 1.3f, -12.0f + static_cast<float>(i / 10) * 2.5f, 0.0f});
        auto& sprite = button.AddComponent<pv::SpriteRenderer>();
        sprite.SetSprite("button_green");
        sprite.SetSortingLayerName("UI");
        if (i % 5 == 0) {
            pv::GameObject& label = world->CreateObject("price", &button);
            label.SetLayer(kUiLayer);
            auto& text = label.AddComponent<pv::TextRenderer>();
            text.SetSortingLayerName("UI");
            text.SetSortingOrder(1);
            text.SetText("<sprite=0>" + std::to_string(i * 150) + "K");
        }
    }
    return world;
}

void BM_BuildDrawList600Sprites(benchmark::State& state) {
    auto world = MakeWorld();
    pv::Screen screen{1080, 1920, 440.0f};
    pv::DrawList list;
    for (auto _ : state) {
        pv::BuildDrawList(*world, screen, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    // The rate is per draw item, not per build: iterations times the length of the last list.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.items.size()));
}
BENCHMARK(BM_BuildDrawList600Sprites);

// A touch: the world walked once per camera.
void BM_OverlapPointBusyWorld(benchmark::State& state) {
    auto world = MakeWorld();
    for (auto _ : state) {
        // This is where bird 55 stands: x = -6 + 5 * 1.3 = 0.5, y = -11 + 5 * 2.4 = 1.
        pv::Collider2D* hit = pv::Physics2D::OverlapPoint(*world, {0.5f, 1.0f});
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_OverlapPointBusyWorld);

}  // namespace
