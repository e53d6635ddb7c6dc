/*
 * Plays the map in the booted game: its unlocking by rank, opening and closing, the reminder
 * badge, and the offline earnings on the tiles. Taps go through the fake buttons' signals, while
 * ranks and unlocked locations are written to the live modules or the save. Loading a location
 * closes the map, so tests that change location open it again before reading the bars. Rewards
 * come from a replaceable source in one test and from the real calculation in another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "MapScenario.hpp"
#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/PointerDispatcher.hpp"
#include "game/core/Game.hpp"
#include "game/core/OfflineBonus.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/world/Location.hpp"
#include "game/world/Map.hpp"
#include "game/world/Reception.hpp"

namespace pv::test {
namespace {

class MapTest : public MapScenario {
protected:
    bool ButtonUnlocked() {
        const bool unlocked = map().button.Object()->ActiveSelf();
        EXPECT_NE(unlocked, Shown(map().lockedButton)) << "exactly one of the two buttons shows";
        return unlocked;
    }
    void OpenMap() {
        SetRankOf(0, Map::_unlockRank);
        // The button toggles, so tapping it with the map already open would close it. The rank
        // comes first because the button unlocks only at that rank.
        if (!map().IsEnabled()) mapButton().tapped.Invoke();
        ASSERT_TRUE(map().IsEnabled());
    }
    // The text sits inside the bar, and it is the parent object that is switched on and off.
    bool BarShown(int index) { return tile(index).offlineBonus->GetGameObject().Parent()->ActiveSelf(); }
    // What the collider under a point of the map shows, as the map camera maps it to the screen.
    GameObject* HitOnMap(const GameObject& object) {
        Engine& engine = game->GetEngine();
        // The point goes through the map camera to the screen and back through the dispatcher's
        // raycast, so the result is whatever a finger there would hit, or null for nothing.
        const Vector2 screen = map().mapCamera->WorldToScreenPoint(
            Vector2(object.GetTransform().Position().x, object.GetTransform().Position().y),
            engine.GetScreen());
        const auto hit = PointerDispatcher::Raycast(engine.GetWorld(), engine.GetScreen(), screen);
        return hit ? &hit.collider->GetGameObject() : nullptr;
    }
};

// The first location's rank opens the map, in whichever location it is reached.
TEST_F(MapTest, TheMapButtonUnlocksAtTheFirstLocationsRankOnly) {
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    // With an unlock rank of 1 a fresh game would start unlocked, and the checks below would prove
    // nothing.
    ASSERT_GT(Map::_unlockRank, 1);
    EXPECT_FALSE(ButtonUnlocked());
    EXPECT_EQ(TextOf(map().unlockRank), "Rank " + std::to_string(Map::_unlockRank));
    SetRankOf(0, Map::_unlockRank - 1);
    EXPECT_FALSE(ButtonUnlocked());

    // The second location is marked as unlocked in the save before it is loaded.
    SaveModule::SaveNLocationValue<bool>(1, Location::IsUnlockedKey, true);
    Game::LoadLocation(1);
    // Three ranks above the limit, but in the wrong location: the map has to look at location 0
    // and not at the loaded one.
    SetRankOf(1, Map::_unlockRank + 3);
    EXPECT_FALSE(map().IsUnlocked());
    EXPECT_FALSE(ButtonUnlocked()) << "a rank of the second location does not count";

    Game::LoadLocation(0);
    SetRankOf(0, Map::_unlockRank);
    EXPECT_TRUE(ButtonUnlocked()) << "at once on the rank change";
    Game::LoadLocation(1);
    EXPECT_TRUE(map().IsUnlocked()) << "and from the second location too";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(MapTest, TheButtonTogglesTheMapCameraTheSchoolTopAndTheButtonPicture) {
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    SetRankOf(0, Map::_unlockRank);
    Map& m = map();
    int toggles = 0;
    m.OnMapToggle.Subscribe(m.Life(), [&] { ++toggles; });
    EXPECT_FALSE(m.IsEnabled());
    // The pictures are keyed by the map's state: false for closed, true for open.
    EXPECT_EQ(m.buttonSpriteRenderer->Sprite(), m.buttonSprites.at(false));

    mapButton().tapped.Invoke();
    EXPECT_TRUE(m.IsEnabled());
    EXPECT_TRUE(m.mapCamera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown(m.flyingSchoolTop));
    EXPECT_EQ(m.buttonSpriteRenderer->Sprite(), m.buttonSprites.at(true));
    EXPECT_NE(m.buttonSprites.at(true), m.buttonSprites.at(false));
    EXPECT_FLOAT_EQ(m.mapCamera->OrthographicSize(), Map::_referenceModule->mainCamera->OrthographicSize());
    EXPECT_EQ(sounds.sounds, std::vector<std::string>{"mapOpen"});
    EXPECT_EQ(toggles, 1);

    mapButton().tapped.Invoke();
    EXPECT_FALSE(m.IsEnabled());
    EXPECT_TRUE(Shown(m.flyingSchoolTop));
    EXPECT_EQ(m.buttonSpriteRenderer->Sprite(), m.buttonSprites.at(false));
    // Opening and closing have different sounds, so the recorded list also shows the order of the
    // two taps.
    EXPECT_EQ(sounds.sounds, (std::vector<std::string>{"mapOpen", "button"}));
    EXPECT_EQ(toggles, 2);

    // Open, the map lies over the stages but under the map button; every load closes it again.
    mapButton().tapped.Invoke();
    BuyStage(stage(0));
    DrawKind(desk());
    EXPECT_FALSE(Reaches(desk().GetGameObject())) << "a tap on the map must not serve a bird";
    EXPECT_TRUE(Reaches(*m.button.Object()));
    EXPECT_EQ(HitOnMap(*tile(1).buildButton.Object()), tile(1).buildButton.Object());
    Game::LoadLocation(0);
    EXPECT_FALSE(m.IsEnabled());
    // The same desk can be reached again once the map is closed, so it was the open map that
    // blocked it above and not the desk itself.
    EXPECT_TRUE(Reaches(desk().GetGameObject()));
    // The three are the three taps on the map button; the load added none.
    EXPECT_EQ(toggles, 3) << "a load closes the map without a toggle";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The badge: closed map and some locked location affordable, checked on every coin change and toggle.
TEST_F(MapTest, TheReminderBadgeShowsWhileClosedAndALockedLocationIsAffordable) {
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    SetRankOf(0, Map::_unlockRank);
    const double second = *tile(1).Price(), third = *tile(2).Price();
    // The checks below rely on the second location being the cheapest one still locked.
    ASSERT_LT(second, third);
    auto badge = [&] { return Shown(map().reminderIcon); };

    EXPECT_FALSE(badge());
    // One coin short hides the badge, exactly the price shows it, and spending one coin later
    // hides it again.
    Wallet().Coins().SetCurrent(second - 1);
    EXPECT_FALSE(badge());
    Wallet().Coins().Add(1, true);
    EXPECT_TRUE(badge()) << "at once on the coin change";
    mapButton().tapped.Invoke();
    EXPECT_FALSE(badge()) << "the open map shows the prices itself";
    mapButton().tapped.Invoke();
    EXPECT_TRUE(badge());
    ASSERT_TRUE(Wallet().Coins().Spend(1));
    EXPECT_FALSE(badge());

    // Bought, the second location no longer counts; the third one does once affordable.
    BuyLocation(1);
    // This holds only while the third location costs more than twice the second; with closer
    // prices the badge would rightly show.
    Wallet().Coins().SetCurrent(second * 2);
    EXPECT_FALSE(badge());
    Wallet().Coins().SetCurrent(third);
    EXPECT_TRUE(badge());
}

TEST_F(MapTest, AnOfflineBarShowsAnotherLocationsEarningsOnlyWhileTheMapIsOpen) {
    // Saved before the boot, so the game already starts with the second location unlocked.
    SaveModule::SaveNLocationValue<bool>(1, Location::IsUnlockedKey, true);
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    std::map<int, double> rewards = {{0, 5000}, {1, 1250}, {2, 0}};
    // The source reads the table by reference, so a changed reward counts from the next refresh.
    // An index not listed gets 0.
    Game::OfflineBonus().SetRewardSource([&](int index) { return rewards[index]; });

    Run(2);
    EXPECT_FALSE(BarShown(1)) << "closed, the bars are not refreshed";
    OpenMap();
    EXPECT_TRUE(BarShown(1)) << "at once when the map opens";
    EXPECT_EQ(TextOf(tile(1).offlineBonus), ToCurrencyFormat(1250));
    EXPECT_FALSE(BarShown(0)) << "never for the loaded location";

    // Then every second while open: shown only for more than 1 coin.
    const struct {
        double reward;
        bool shown;
    } cases[] = {{1, false}, {0.5, false}, {1.01, true}, {2.5e9, true}, {0, false}};
    // Each row runs 1.05 s, just over the one-second refresh. Exactly 1 coin stays hidden while
    // 1.01 shows, so the limit itself is excluded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        rewards[1] = c.reward;
        Run(1.05);
        EXPECT_EQ(BarShown(1), c.shown);
        if (c.shown) {
            EXPECT_EQ(TextOf(tile(1).offlineBonus), ToCurrencyFormat(c.reward));
        }
    }

    // The last row left the bar hidden, and no frame runs between this change and the closing tap.
    // The 900 can therefore appear only when the map opens again.
    rewards[1] = 900;
    mapButton().tapped.Invoke();
    Run(3);
    EXPECT_FALSE(BarShown(1)) << "closing leaves the bar as it was; no refresh while closed";
    mapButton().tapped.Invoke();
    EXPECT_TRUE(BarShown(1));

    // The loaded location swaps: the bar follows the new one.
    enterButton(1).tapped.Invoke();
    OpenMap();
    EXPECT_FALSE(BarShown(1));
    EXPECT_TRUE(BarShown(0));
    EXPECT_EQ(TextOf(tile(0).offlineBonus), ToCurrencyFormat(5000));
}

TEST_F(MapTest, LeavingALocationRecordsItsLeavingTime) {
    SaveModule::SaveNLocationValue<bool>(1, Location::IsUnlockedKey, true);
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    const auto key = [](int location) { return SaveModule::LocationKey(location, "location_last_visited"); };
    EXPECT_FALSE(SaveModule::KeyExists(key(0)));
    Run(5);
    // No frame runs between this reading and the tap, so the saved time can be compared for exact
    // equality.
    const DateTime left = game->GetEngine().Clock().Now();
    enterButton(1).tapped.Invoke();
    // The default is a time the clock cannot show here, so a missing record fails the comparison.
    EXPECT_EQ(SaveModule::LoadNLocationValue<DateTime>(0, "location_last_visited", DateTime::MaxValue()),
              left);
    EXPECT_FALSE(SaveModule::KeyExists(key(1))) << "only the location left behind";
}

// With the real earnings: a location left two hours ago shows a quarter of its cap on its tile.
TEST_F(MapTest, AnotherLocationsPendingEarningsShowOnItsTile) {
    SaveModule::SaveNLocationValue<bool>(1, Location::IsUnlockedKey, true);
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    enterButton(1).tapped.Invoke();
    Run(2);
    OpenMap();
    enterButton(0).tapped.Invoke();  // leaving location 1 records its leaving time
    Engine& engine = game->GetEngine();
    // The clock jumps 7200 s without playing frames, so the whole absence passes at once and the
    // loaded location is not simulated for two hours.
    engine.Clock().Set(engine.Clock().Now().AddSeconds(2 * 3600));
    OpenMap();
    const double expected = Game::OfflineBonus().GetMaxReward(1) * 0.25;
    // A bar shows only for more than 1 coin, so a smaller expected reward would hide it for
    // another reason.
    ASSERT_GT(expected, 1);
    // The tolerance is relative, one millionth of the reward, so it suits whatever cap the balance
    // gives.
    EXPECT_NEAR(Game::OfflineBonus().CalculateReward(1), expected, expected * 1e-6);
    EXPECT_TRUE(BarShown(1));
    EXPECT_EQ(TextOf(tile(1).offlineBonus), ToCurrencyFormat(Game::OfflineBonus().CalculateReward(1)));
    EXPECT_FALSE(BarShown(0)) << "the loaded location shows none";
    EXPECT_FALSE(BarShown(2)) << "a location never entered has earned nothing";
}

}  // namespace
}  // namespace pv::test
