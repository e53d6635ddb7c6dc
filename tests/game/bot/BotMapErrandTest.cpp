#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Engine.hpp"
#include "engine/Subscription.hpp"
#include "game/bot/Bot.hpp"
#include "game/bot/BotActuator.hpp"
#include "game/bot/BotMapErrand.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/windows/UnlockStageWindow.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/Location.hpp"
#include "game/world/Map.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

// A returning player at the end of the first school: the map open to it, the coins for the next one.
class BotMapErrandTest : public GameScenario {
protected:
    void SetUp() override {
        BootToReady();
        SkipTutorial();
        Ranks().SetRank(12);
        Engine& engine = game->GetEngine();
        world = std::make_unique<BotWorld>(engine);
        hands = std::make_unique<BotActuator>(engine, *world);
        map = world->GetMap();
        next = world->LocationAt(1);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(map->IsUnlocked());
        ASSERT_TRUE(next->Price().has_value());
        // What a finger does there, as the buttons report it.
        mapTaps = map->button.Get()->TapAction().Subscribe([this] { ++mapButtonTaps; });
        // Only the map button toggles the map (the load closes it without a toggle): shown from an
        // opening toggle until a closing one.
        toggles = map->OnMapToggle.Subscribe([this] { mapShown = map->IsEnabled(); });
        paid = next->buildButton.Get()->SuccessfulPurchase().Subscribe([this] {
            ++pricePaid;
            mapShownWhenPaid = mapShown;
        });
    }
    // Steps the errand at the bot's pace until it ends.
    BotMapErrand::Status RunErrand(BotMapErrand& errand) {
        for (int i = 0; i < 200; ++i) {
            bool tapped = false;
            const BotMapErrand::Status status = errand.Step(*world, *hands, Now(), tapped);
            if (status != BotMapErrand::Status::Busy) return status;
            Step(0.3);
        }
        return BotMapErrand::Status::Busy;
    }
    BotAction Buy() const { return {BotActionKind::BuyLocation, 1, *next->Price()}; }

    std::unique_ptr<BotWorld> world;
    std::unique_ptr<BotActuator> hands;
    Map* map = nullptr;
    Location* next = nullptr;
    Subscription mapTaps, toggles, paid;
    bool mapShown = false;
    int mapButtonTaps = 0;
    int pricePaid = 0;
    bool mapShownWhenPaid = false;
};

// The whole way from a prepared save: the bot opens every stage of the first school, then buys the next
// location on the map with the tile's price button, answers the new school's pack and plays on there.
TEST_F(BotMapErrandTest, TheBotBuysTheNextLocationOnTheMapAndPlaysOnThere) {
    Afford(*next->Price() * 4);
    // No other way in: the hands alone buy nothing.
    const double coins = Coins();
    EXPECT_FALSE(hands->Perform(Buy()));
    EXPECT_FALSE(next->IsUnlocked());
    EXPECT_DOUBLE_EQ(Coins(), coins);

    Bot bot(game->GetEngine());
    const auto play = [&](double limit, const std::function<bool()>& done) {
        for (int i = 0; i < limit / 0.1 && !done(); ++i) {
            bot.BeforeFrame();
            Step(0.1);
        }
    };
    play(900, [&] { return bot.Stats().Count(BotActionKind::BuyLocation) == 1; });
    EXPECT_EQ(bot.Stats().Count(BotActionKind::UnlockStage), 8) << "every stage here first";
    ASSERT_EQ(SaveModule::CurrentLocationId(), 1) << "location 2 was not bought";
    EXPECT_TRUE(next->IsUnlocked());
    EXPECT_EQ(pricePaid, 1) << "bought with the tile's price button";
    EXPECT_TRUE(mapShownWhenPaid);
    EXPECT_GE(mapButtonTaps, 1);
    EXPECT_EQ(bot.Stats().Count(BotActionKind::BuyLocation), 1);

    // The map closed with the load, the pack is answered, and the new school's first stage bought.
    play(120, [&] { return world->StageAt(0) != nullptr && world->StageAt(0)->IsUnlocked(); });
    EXPECT_FALSE(map->IsEnabled());
    ASSERT_NE(world->StageAt(0), nullptr);
    EXPECT_TRUE(world->StageAt(0)->IsUnlocked());
    for (UnlockStageWindow* pack : world->FindAll<UnlockStageWindow>()) EXPECT_FALSE(pack->IsActive());
    EXPECT_EQ(bot.Stats().Count(BotActionKind::BuyLocation), 1);
}

// A tile whose price the coins no longer cover: the map is opened, its grey button left alone, and the
// map closed again with its button.
TEST_F(BotMapErrandTest, WhenTheCoinsFallShortTheMapIsClosedAgainWithNothingBought) {
    Afford(*next->Price() / 2);
    ASSERT_LT(Coins(), *next->Price());
    BotMapErrand errand(Buy());
    ASSERT_TRUE(BotMapErrand::Possible(errand.Action(), *world));
    EXPECT_EQ(RunErrand(errand), BotMapErrand::Status::Failed);
    EXPECT_EQ(mapButtonTaps, 2) << "opened, then closed";
    EXPECT_FALSE(map->IsEnabled());
    EXPECT_EQ(pricePaid, 0);
    EXPECT_FALSE(next->IsUnlocked());
    EXPECT_EQ(SaveModule::CurrentLocationId(), 0);
}

// The errand on its own: the same taps buy the location, and the load ends it with the map closed.
TEST_F(BotMapErrandTest, TheErrandTapsTheMapButtonThenThePrice) {
    Afford(*next->Price());
    BotMapErrand errand(Buy());
    EXPECT_EQ(RunErrand(errand), BotMapErrand::Status::Done);
    EXPECT_EQ(mapButtonTaps, 1);
    EXPECT_EQ(pricePaid, 1);
    EXPECT_TRUE(mapShownWhenPaid);
    EXPECT_EQ(SaveModule::CurrentLocationId(), 1);
    EXPECT_FALSE(map->IsEnabled());
}

// The third school stands on the map's far half, off the screen when the map opens: the bot drags the
// map to it as a finger would, then taps its price.
TEST_F(BotMapErrandTest, ASchoolOffTheScreenIsDraggedIntoViewBeforeItsPriceIsTapped) {
    Location* far = world->LocationAt(2);
    ASSERT_NE(far, nullptr);
    ASSERT_TRUE(far->Price().has_value());
    Afford(*far->Price());
    Tap(*map->button.Object());
    ASSERT_TRUE(map->IsEnabled());
    ASSERT_FALSE(world->Reaches(*far->buildButton.Object())) << "the level keeps it off the first screen";
    Tap(*map->button.Object());

    BotMapErrand errand({BotActionKind::BuyLocation, 2, *far->Price()});
    EXPECT_EQ(RunErrand(errand), BotMapErrand::Status::Done);
    EXPECT_TRUE(far->IsUnlocked());
    EXPECT_EQ(SaveModule::CurrentLocationId(), 2);
    EXPECT_EQ(pricePaid, 0) << "the second school was not bought on the way";
}

}  // namespace
}  // namespace pv::test
