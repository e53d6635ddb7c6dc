/*
 * Loads the shipped level into a fresh engine and checks that the parts which drive a progress
 * ring or a coin burst reach a complete one. The fixture keeps the level as editable JSON and
 * parses nothing into the world until a test calls Load, so a test can break the JSON first and
 * see what the loader reports. Component registration has to come before loading. What the loader
 * and the engine layers keep in statics is shared between tests, so it is reset after each one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Resources.hpp"
#include "engine/SortingLayers.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/TextRenderer.hpp"
#include "game/boot/GameComponents.hpp"
#include "game/interface/hud/CircularProgressBar.hpp"
#include "game/interface/hud/CurrencyParticle.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Reception.hpp"
#include "support/GameHarness.hpp"

namespace pv {
namespace {

using nlohmann::json;

// The shipped level, so that what the world's parts reach in play is what is checked.
class HudComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        level = json::parse(GameHarness::ShippedFile("level.json"));
        balance = GameHarness::ShippedFile("rcDefault.json");
    }
    // These resets reach state held outside the fixture's members, which a new Engine for the next
    // test would not replace.
    void TearDown() override {
        ResetComponentStatics();
        LevelLoader::Reset();
        SortingLayers::ResetToDefaults();
        ObjectLayers::ResetToDefaults();
        Resources::Reset();
    }
    // The JSON is dumped afresh on each call, so edits made to level beforehand are what the
    // loader reads.
    LevelLoader::Result Load() { return LevelLoader::LoadFromText(engine.GetWorld(), level.dump(), balance); }
    template <class T>
    std::vector<T*> All() {
        return engine.GetWorld().template FindAllObjectsOfType<T>();
    }

    Engine engine;
    json level;
    std::string balance;
};

TEST_F(HudComponentsTest, EveryRingAndBurstTheWorldDrivesHasOneInTheShippedLevel) {
    ASSERT_TRUE(Load());
    int rings = 0, bursts = 0;
    // An ASSERT inside this lambda leaves only the lambda: the loops below go on to the next
    // owner, and the failed ring is not counted.
    auto ring = [&](const InterfaceRef<IProgressBar>& ref, const std::string& whose) {
        ASSERT_TRUE(ref) << whose << " names no ring";
        auto* bar = dynamic_cast<CircularProgressBar*>(ref.Get());
        ASSERT_NE(bar, nullptr) << whose << ": " << ref.Object()->Name() << " has no CircularProgressBar";
        // A ring whose mask or background is missing would never fill or light up.
        EXPECT_NE(bar->circle.Get(), nullptr) << whose;
        EXPECT_NE(bar->circleRenderer.Get(), nullptr) << whose;
        ++rings;
    };
    for (Nest* n : All<Nest>()) ring(n->progressBar, "nest");
    for (BirdsSpawner* s : All<BirdsSpawner>()) ring(s->progressBar, "spawner");
    for (Bus* b : All<Bus>()) ring(b->progressBar, "bus");
    for (FlyingSchool* s : All<FlyingSchool>()) ring(s->progressBar, "school");
    for (Reception* r : All<Reception>()) {
        ring(r->handlerProgressBar, "reception");
        auto* burst = dynamic_cast<CurrencyParticle*>(r->currencyParticle.Get());
        ASSERT_NE(burst, nullptr) << "reception burst";
        EXPECT_NE(burst->value.Get(), nullptr);
        ++bursts;
    }
    // The loops above check nothing when they find no objects; these lower bounds keep an empty
    // world from passing.
    EXPECT_GT(rings, 4);
    EXPECT_GT(bursts, 0);

    // The school makes its bursts from the template during play.
    ASSERT_EQ(All<FlyingSchool>().size(), 1u);
    GameObject* made =
        LevelLoader::Instantiate(engine.GetWorld(), All<FlyingSchool>()[0]->currencyParticlePrefab, nullptr);
    ASSERT_NE(made, nullptr);
    // Looked up by interface here and by concrete type below, so the made object must answer to
    // both.
    ICoinBurst* coins = made->GetComponent<ICoinBurst>();
    ASSERT_NE(coins, nullptr);
    coins->Play(1500);
    EXPECT_EQ(made->GetComponent<CurrencyParticle>()->value->Text(), "<sprite=0>1.5K");
}

TEST_F(HudComponentsTest, AWronglyWiredRingOrBurstRefusesTheLevelWithOneLineEach) {
    // Both are references into level, so the edits below change what Load dumps. The index 1
    // depends on the component order in the template, which the type checks confirm before
    // anything is altered.
    json& ring = level["templates"]["progress_ring"]["components"][1];
    json& burst = level["templates"]["coin_burst"]["components"][1];
    ASSERT_EQ(ring["type"], "CircularProgressBar");
    ASSERT_EQ(burst["type"], "CurrencyParticle");
    // Four different mistakes: an object without the needed component, an absent field, a string
    // where a boolean belongs, and a label reference that finds no text.
    ring["circle"] = "Ring";
    ring.erase("boostBackground");
    ring["alwaysVisible"] = "yes";
    burst["value"] = "";
    LogCapture logs;
    const LevelLoader::Result result = Load();
    EXPECT_FALSE(result);
    for (const char* line : {"[Level] templates/progress_ring, field circle: \"Ring\" has no SpriteMask",
                             "[Level] templates/progress_ring, field boostBackground: missing",
                             "[Level] templates/progress_ring, field alwaysVisible: must be true or false",
                             "[Level] templates/coin_burst, field value: \"\" has no TextRenderer"}) {
        bool found = false;
        // Compares the full text but not the position, so the order in which the loader reports
        // its errors is free.
        for (const std::string& e : result.errors) found = found || e == line;
        EXPECT_TRUE(found) << line;
    }
}

}  // namespace
}  // namespace pv
