/*
 * Checks the small HUD displays at two levels. The first fixture builds single views by hand in a
 * bare engine, wires their handles and reads back text, position, scale and visibility. The second
 * boots the whole game and reads the same kind of output from the shipped screen by object path,
 * after changing the wallet, the rank or the location. There BootToReady has to run before
 * anything is looked up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/core/Game.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/interface/hud/StatisticsView.hpp"
#include "game/interface/hud/TextParticle.hpp"
#include "game/world/GameScenario.hpp"

namespace pv {
namespace {

class HudPiecesTest : public ::testing::Test {
protected:
    // The object stays owned by the engine's world; callers wrap the returned reference in a
    // Handle to wire it into a view.
    TextRenderer& Text(const char* name, GameObject* parent = nullptr) {
        return engine.GetWorld().CreateObject(name, parent).AddComponent<TextRenderer>();
    }
    Engine engine;
};

TEST_F(HudPiecesTest, StatisticsRowsShowTheValueAndItsSignedChange) {
    GameObject& row = engine.GetWorld().CreateObject("Row");
    StatisticsView& view = row.AddComponent<StatisticsView>();
    view.currentValue = Handle<TextRenderer>(&Text("Current", &row));
    view.nextValue = Handle<TextRenderer>(&Text("Next", &row));
    struct Case {
        const char* what;
        std::function<void()> set;
        std::string current, next;
    };
    // The lambdas hold the view by reference and run in this order on the same row. The rise
    // leaves "+2" behind, so the next case passes only if an unchanged value clears the old text.
    const std::vector<Case> cases = {
        {"a rise", [&] { view.SetNumber(3, 5); }, "3", "+2"},
        {"no change", [&] { view.SetNumber(4, 4); }, "4", ""},
        {"a shorter time", [&] { view.SetSeconds(10, 8); }, "10s", "-2s"},
        {"the same time", [&] { view.SetSeconds(10, 10); }, "10s", ""},
        {"equal coins", [&] { view.SetCoins(1500, 1500, false); }, "<sprite=0>1.5K", ""},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(view.currentValue.Get()->Text(), c.current) << c.what;
        EXPECT_EQ(view.nextValue.Get()->Text(), c.next) << c.what;
    }
    // Only the sign is compared, which leaves the wording of the coin amount after it open.
    view.SetCoins(100, 250, false);
    EXPECT_EQ(view.nextValue.Get()->Text().substr(0, 1), "+");
}

TEST_F(HudPiecesTest, AHorizontalBarSlidesItsFillInFromTheLeftAndHidesAtZero) {
    GameObject& root = engine.GetWorld().CreateObject("Bar");
    HorizontalProgressBar& bar = root.AddComponent<HorizontalProgressBar>();
    SpriteRenderer& fill = engine.GetWorld().CreateObject("Fill", &root).AddComponent<SpriteRenderer>();
    // The width of 4 sets the scale of the slide: the fill's x is -width * (1 - progress), so 0.5
    // gives -2, 1 gives 0 and 0 gives -4. The y of 0.2 must survive the move.
    fill.SetSize(Vector2(4.0f, 0.5f));
    fill.GetTransform().SetLocalPosition(Vector3(0.0f, 0.2f, 0.0f));
    bar.bar = Handle<SpriteRenderer>(&fill);

    bar.Set(0.5f);
    EXPECT_FLOAT_EQ(fill.GetTransform().LocalPosition().x, -2.0f);
    EXPECT_FLOAT_EQ(fill.GetTransform().LocalPosition().y, 0.2f);
    EXPECT_TRUE(root.ActiveSelf());
    bar.Set(1.0f);
    EXPECT_FLOAT_EQ(fill.GetTransform().LocalPosition().x, 0.0f);
    bar.Set(0.0f);
    EXPECT_FALSE(root.ActiveSelf());
    // Zero progress now has to bring the hidden bar back, with its fill a full width to the left.
    bar.alwaysVisible = true;
    bar.Set(0.0f);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FLOAT_EQ(fill.GetTransform().LocalPosition().x, -4.0f);
}

TEST_F(HudPiecesTest, ATextParticlePopsUpRisesAndGoes) {
    GameObject& root = engine.GetWorld().CreateObject("Particle");
    TextParticle& particle = root.AddComponent<TextParticle>();
    EXPECT_EQ(particle.Play(), nullptr) << "no label: nothing to play";
    TextRenderer& label = Text("Label", &root);
    // Starts hidden, so that Play itself has to show the label.
    label.GetGameObject().SetActive(false);
    particle.value = Handle<TextRenderer>(&label);

    ASSERT_NE(particle.Play("+1"), nullptr);
    EXPECT_EQ(label.Text(), "+1");
    EXPECT_TRUE(label.GetGameObject().ActiveSelf());
    // Half a second in, the pop has settled at full scale while the label has already begun to
    // rise.
    engine.Step(0.5);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 1.0f);
    EXPECT_GT(label.GetTransform().LocalPosition().y, 0.0f);
    // 1.1 seconds in all, past the end: the label stands at its full height and is hidden again.
    engine.Step(0.6);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalPosition().y, TextParticle::RiseHeight);
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());
}

}  // namespace

namespace test {
namespace {

// The counters of the shipped screen.
class HudCountersTest : public GameScenario {
protected:
    // The path must lead to an existing object with a TextRenderer, as neither lookup is checked
    // for null.
    const std::string& Shown(const char* path) {
        return game->GetEngine().GetWorld().FindObject(path)->GetComponent<TextRenderer>()->Text();
    }
};

TEST_F(HudCountersTest, TheCoinCounterFollowsTheDisplayedAmountNotTheBalance) {
    BootToReady();
    Currency& coins = Wallet().Coins();
    EXPECT_EQ(Shown("World/Interface/HUD/Coins/Amount"), "10");
    coins.Add(1500, false);  // booked, still on its way
    EXPECT_EQ(Shown("World/Interface/HUD/Coins/Amount"), "10");
    // 10 at the start plus the 1500 booked makes 1510, shown shortened as 1.5K. Only this call
    // moves the counter.
    coins.SetDisplayed(1510);
    EXPECT_EQ(Shown("World/Interface/HUD/Coins/Amount"), "1.5K");
    // With true the displayed amount follows in the same call; no frame is stepped before the
    // counter is read.
    Wallet().Diamonds().Add(5, true);
    EXPECT_EQ(Shown("World/Interface/HUD/Diamonds/Amount"), "15");
}

TEST_F(HudCountersTest, TheRankDisplayShowsTheRankItsSchoolAndTheWayToTheNext) {
    BootToReady();
    EXPECT_EQ(Shown("World/Interface/HUD/Rank/Badge/Number"), "1");
    EXPECT_EQ(Shown("World/Interface/HUD/Rank/School"), "Rank: School 1");
    GameObject* fill = game->GetEngine().GetWorld().FindObject("World/Interface/HUD/Rank/Progress Bar/Fill");
    const float width = fill->GetComponent<SpriteRenderer>()->Size().x;
    // An empty bar: the fill stands one full width to the left of its resting place at 0.
    EXPECT_FLOAT_EQ(fill->GetTransform().LocalPosition().x, -width);

    // Half the threshold leaves the fill about half a width to the left. The expected place comes
    // from Progress(), so rounding in the halving does no harm.
    Ranks().AddExperience(Ranks().CurrentRankThreshold() / 2);
    EXPECT_NEAR(fill->GetTransform().LocalPosition().x, -width * (1 - Ranks().Progress()), 1e-4);
    Ranks().SetRank(4);
    EXPECT_EQ(Shown("World/Interface/HUD/Rank/Badge/Number"), "4");

    // On the third school the label says so.
    Game::LoadLocation(2);
    // The location index counts from 0, so 2 is School 3. The label is read after a frame in the
    // new location.
    Step();
    EXPECT_EQ(Shown("World/Interface/HUD/Rank/School"), "Rank: School 3");
}

}  // namespace
}  // namespace test
}  // namespace pv
