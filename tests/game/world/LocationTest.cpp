/*
 * Plays the locations feature through a booted game and checks what owning, buying and loading a
 * location changes. The tests boot with BootWithButtons, act by invoking button signals or calling
 * the game directly, then compare save values, tile widgets, sprites and log lines. Tests that
 * need a prepared save write it through SaveModule before the boot, and two of them build a new
 * harness first. stage(0) and desk() show the state of whichever location is loaded, so the same
 * call answers differently after a switch. Tile indexes start at 0, while names, reports and most
 * messages show the index plus one.
 */
#include <gtest/gtest.h>

#include "MapScenario.hpp"
#include "game/core/Game.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/world/Location.hpp"
#include "game/world/LocationModule.hpp"
#include "game/world/Map.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

// The helpers are void functions, so a fatal assertion inside one only returns to the test.
// ServeOne is therefore called through ASSERT_NO_FATAL_FAILURE, which stops the test too.
class LocationTest : public MapScenario {
protected:
    // Serves one parent at the first stage's desk with a tap.
    void ServeOne() {
        // A negative result from RunUntil counts as the condition not being met within the limit.
        // The tap must wait for CanStart, since there is nobody to serve before that.
        ASSERT_GE(RunUntil([&] { return desk().CanStart(); }, 30), 0) << "no parent reached the desk";
        Tap(desk().GetGameObject());
        ASSERT_GE(RunUntil([&] { return !desk().IsServing(); }, 10), 0);
    }
    // The tile's face: school or construction site, the markers of the loaded one, the enter button.
    void ExpectTile(int index, bool unlocked, bool loaded) {
        // The same expectations run for several tiles, so the trace puts the tile index into each
        // failure message.
        SCOPED_TRACE("tile " + std::to_string(index));
        Location& t = tile(index);
        EXPECT_EQ(Shown(t.schoolContainer), unlocked);
        EXPECT_EQ(Shown(t.constructionContainer), !unlocked);
        EXPECT_EQ(Shown(t.stroke), loaded);
        EXPECT_EQ(Shown(t.birdIcon), loaded);
        // Entering makes sense only for a location that is owned and not already loaded. After
        // location 1 is bought, tile 0 (true, false) shows the button, while tile 1 (true, true)
        // and tile 2 (false, false) hide it.
        EXPECT_EQ(t.enterButton.Object()->ActiveInHierarchy(), unlocked && !loaded);
        EXPECT_EQ(TextOf(t.schoolName), "School: " + std::to_string(index + 1));
    }
};

TEST_F(LocationTest, AFreshSaveOwnsTheFirstLocationAndPricesTheOthers) {
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    EXPECT_EQ(SaveModule::CurrentLocationId(), 0);
    ExpectTile(0, true, true);
    ExpectTile(1, false, false);
    ExpectTile(2, false, false);
    EXPECT_TRUE(tile(0).IsUnlocked());
    EXPECT_FALSE(tile(0).CanPurchase()) << "an owned location is never for sale";
    for (int i : {1, 2}) {
        EXPECT_FALSE(tile(i).IsUnlocked());
        // The price list is indexed by tile, and at() throws on a short list instead of reading
        // past its end.
        EXPECT_EQ(buildButton(i).price, Location::_locationsPrices.at(static_cast<std::size_t>(i)));
        EXPECT_EQ(TextOf(tile(i).schoolRank), "Rank: <color=yellow>1");
    }
    // The equality above would also hold for a list of zeros, so this makes sure a real price is
    // being compared.
    EXPECT_GT(Location::_locationsPrices.at(1), 0);

    // Affordable exactly from the price on.
    const double price = *tile(1).Price();
    // One coin below the price must refuse and the exact price must allow, which pins the
    // comparison as "at least" rather than "more than".
    Wallet().Coins().SetCurrent(price - 1);
    EXPECT_FALSE(tile(1).CanPurchase());
    Wallet().Coins().SetCurrent(price);
    EXPECT_TRUE(tile(1).CanPurchase());

    // A site is bought, not entered.
    enterButton(1).tapped.Invoke();
    // The wallet still holds the full price here, so the entry is refused because the tile is
    // locked and not for lack of coins.
    EXPECT_EQ(SaveModule::CurrentLocationId(), 0);
    EXPECT_FALSE(tile(1).IsUnlocked());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(LocationTest, BuyingALocationLoadsItAtOnceAndTheTilesSwap) {
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    SkipTutorial();
    SetRankOf(0, 12);
    mapButton().tapped.Invoke();
    ASSERT_TRUE(map().IsEnabled());

    // Five coins more than the price are added to the present balance, so the exact deduction
    // shows up below as a non-zero remainder.
    const double coins = Coins() + *tile(1).Price() + 5;
    Wallet().Coins().SetCurrent(coins);
    BuyLocation(1);
    EXPECT_EQ(SaveModule::CurrentLocationId(), 1);
    EXPECT_TRUE(tile(1).IsUnlocked());
    // The fallback is false, so true can only come from a stored value.
    EXPECT_TRUE(SaveModule::LoadNLocationValue<bool>(1, Location::IsUnlockedKey, false)) << "saved";
    // Price() is dereferenced again after the purchase, so an owned tile must still return its
    // price.
    EXPECT_DOUBLE_EQ(Coins(), coins - *tile(1).Price());
    EXPECT_FALSE(map().IsEnabled()) << "every load closes the map";
    ExpectTile(0, true, false);
    ExpectTile(1, true, true);
    ExpectTile(2, false, false);
    EXPECT_FALSE(stage(0).IsUnlocked()) << "the new location starts from nothing";

    // Tile 1 is reported as index 2, because the report counts from one.
    EXPECT_EQ(Reported("locationPurchase", {{"index", 2}}), 1);
    EXPECT_EQ(LinesWith("LocationPurchase -> 2"), 1);
    EXPECT_EQ(LinesWith("ShowLocationPurchaseInter: location: locationPurchase"), 1);

    // Entering the first location again is a plain load: nothing bought, nothing reported.
    enterButton(0).tapped.Invoke();
    EXPECT_EQ(SaveModule::CurrentLocationId(), 0);
    ExpectTile(0, true, true);
    ExpectTile(1, true, false);
    // The count covers the whole run, so staying at 1 shows that re-entry added no second report.
    EXPECT_EQ(Reported("locationPurchase", {{"index", 2}}), 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Stages, birds and ranks belong to a location; coins are one wallet for all of them.
TEST_F(LocationTest, EachLocationKeepsItsOwnProgressAndTheWalletIsShared) {
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    SkipTutorial();
    BuyStage(stage(0));
    // Kept to compare with the desk's birds after the trip to the other location and back.
    const std::string homeKind = DrawKind(desk());
    BuyNest(stage(0));
    ASSERT_NO_FATAL_FAILURE(ServeOne());
    // The ranks differ, 4 here and 2 in location 1, so a value leaking from one location to the
    // other would show.
    SetRankOf(0, 4);

    BuyLocation(1);
    ASSERT_EQ(SaveModule::CurrentLocationId(), 1);
    EXPECT_FALSE(stage(0).IsUnlocked());
    EXPECT_EQ(Ranks().Rank(), 1);
    stage(0).Unlock();
    EXPECT_EQ(stage(0).PurchasedNests(), 0);
    const std::string awayKind = DrawKind(desk());
    ASSERT_NO_FATAL_FAILURE(ServeOne());
    SetRankOf(1, 2);
    EXPECT_EQ(TextOf(tile(0).schoolRank), "Rank: <color=yellow>4") << "the other location's rank";
    EXPECT_EQ(TextOf(tile(1).schoolRank), "Rank: <color=yellow>2") << "follows the rank change at once";

    // Read just before the switch, because the purchases and servings above have already moved the
    // balance.
    const double coins = Coins();
    enterButton(0).tapped.Invoke();
    ASSERT_EQ(SaveModule::CurrentLocationId(), 0);
    EXPECT_DOUBLE_EQ(Coins(), coins) << "one wallet for every location";
    EXPECT_TRUE(stage(0).IsUnlocked());
    EXPECT_EQ(stage(0).PurchasedNests(), 1);
    // The whole list is compared, so a kind drawn in the other location must not have been added
    // to this one.
    EXPECT_EQ(desk().UnlockedBirds(), std::vector<std::string>{homeKind});
    EXPECT_EQ(Ranks().Rank(), 4);
    EXPECT_EQ(TextOf(tile(1).schoolRank), "Rank: <color=yellow>2");

    enterButton(1).tapped.Invoke();
    EXPECT_TRUE(stage(0).IsUnlocked());
    EXPECT_EQ(stage(0).PurchasedNests(), 0);
    EXPECT_EQ(desk().UnlockedBirds(), std::vector<std::string>{awayKind});
    EXPECT_EQ(Ranks().Rank(), 2);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(LocationTest, EveryLoadDressesTheWorldInThatLocationsPictures) {
    // Written before the boot so that location 2 is already owned when the loop loads it; location
    // 1 is left locked for the loop to buy.
    SaveModule::SaveNLocationValue<bool>(2, Location::IsUnlockedKey, true);
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    LocationModule& looks = dressing();
    ASSERT_EQ(looks.spritesCollection.size(), 3u);
    ASSERT_EQ(looks.backgrounds.size(), Stages().size());
    ASSERT_EQ(looks.roads.size(), Stages().size() + 1);
    // Starting at 2 forces a change from the first location's look, 0 checks the way back, and 1
    // covers the load that a purchase triggers.
    for (int location : {2, 0, 1}) {
        if (location == 1)
            BuyLocation(1);
        else
            Game::LoadLocation(location);
        SCOPED_TRACE("location " + std::to_string(location));
        const std::string set = "locations/" + std::to_string(location) + "/";
        // Compares identity: the active set must be the very entry of the collection at the
        // location's index.
        EXPECT_EQ(looks.Sprites(), looks.spritesCollection[static_cast<std::size_t>(location)].Get());
        for (const auto& road : looks.roads) EXPECT_EQ(road->Sprite(), set + "road.svg");
        for (Stage* s : Stages()) {
            const std::string at = "/World/Stages/" + s->GetGameObject().Name() + "/";
            EXPECT_EQ(SpriteOf(at + "Background"), set + "background.svg");
            EXPECT_EQ(SpriteOf(at + "Road"), set + "road.svg");
            EXPECT_EQ(SpriteOf(at + "Unlocked/Ground"), set + "reception_ground.svg");
            EXPECT_EQ(SpriteOf(at + "Unlocked/Trees"), set + "trees.svg");
            EXPECT_EQ(SpriteOf(at + "Unlocked/Bus Stop Sign"), set + "bus_stop.svg");
        }
        for (const auto& ground : looks.topGrounds) EXPECT_EQ(ground->Sprite(), set + "top_ground.svg");
        // The school and the launch pad may be absent from the level, so each is checked only when
        // set.
        if (looks.school) {
            EXPECT_EQ(looks.school->Sprite(), set + "school.svg");
        }
        if (looks.launchPad) {
            EXPECT_EQ(looks.launchPad->Sprite(), set + "launch_pad.svg");
        }
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// A level with fewer picture sets than locations: the others wear the first look, said once.
TEST_F(LocationTest, ALocationWithoutAPictureSetWearsTheFirstOne) {
    SaveModule::SaveNLocationValue<bool>(1, Location::IsUnlockedKey, true);
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    // With one set left, index 1 has no entry while index 0 still does.
    dressing().spritesCollection.resize(1);
    // Location 1 is loaded twice, yet the error list below must hold a single line, which proves
    // the message is not repeated on each load.
    for (int load = 0; load < 2; ++load) {
        Game::LoadLocation(1);
        EXPECT_EQ(SpriteOf("/World/Stages/Stage 3/Background"), "locations/0/background.svg");
        EXPECT_EQ(SpriteOf("/World/Stages/Stage 3/Unlocked/Trees"), "locations/0/trees.svg");
        Game::LoadLocation(0);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "[Location] Location 2 has no picture set (1 in the level); it wears the first "
                            "location's look"});
}

// A saved location the level does not have: the first location is played, nothing else of the save
// is touched.
TEST_F(LocationTest, ASavedLocationOutsideTheLevelLoadsTheFirstOne) {
    // With three tiles the valid indexes are 0 to 2, so 3 is the first one past the end, 40 is far
    // beyond it and -1 lies below the range.
    for (int saved : {3, 40, -1}) {
        SCOPED_TRACE("saved location " + std::to_string(saved));
        // The old harness is destroyed before the next is built; assigning make_unique directly
        // would have both alive at once.
        game.reset();
        game = std::make_unique<GameHarness>(fs);
        SaveModule::SetCurrentLocation(saved);
        SaveModule::SaveNLocationValue<bool>(1, Location::IsUnlockedKey, true);
        SaveModule::SaveNLocationValue<int>(1, "current_rank", 6);
        SaveModule::SaveGlobalValue<double>("current_coins", 1234);
        ASSERT_NO_FATAL_FAILURE(BootWithButtons());
        EXPECT_EQ(SaveModule::CurrentLocationId(), 0);
        // This message carries the saved value as it stands, without the plus one used elsewhere.
        EXPECT_EQ(LinesWith("[Game] Location " + std::to_string(saved) + " does not exist"), 1);
        EXPECT_EQ(Errors().size(), 1u);
        ExpectTile(0, true, true);
        ExpectTile(1, true, false);
        EXPECT_EQ(TextOf(tile(1).schoolRank), "Rank: <color=yellow>6");
        EXPECT_DOUBLE_EQ(Coins(), 1234);
    }
}

// A price list shorter than the tiles (a remote value that disagrees with the level): the last site
// stays a site for good, without a read past the list.
TEST_F(LocationTest, ALocationWithoutAPriceCannotBeBought) {
    auto defaults = nlohmann::json::parse(GameHarness::ShippedDefaults());
    // Two entries for three tiles: index 2 is the one left without a price.
    defaults["short_locations_prices"] = "[0, 400000000]";
    GameTables tables = GameTables::Default();
    // The variable is pointed at the added key, so the shipped list stays in the defaults under
    // its own key but is no longer the one read.
    for (auto& variable : tables.remoteVariables)
        if (variable.key == "locations_prices") variable.key = "short_locations_prices";
    game.reset();
    game = std::make_unique<GameHarness>(fs, defaults.dump(), tables);
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    ASSERT_EQ(Location::_locationsPrices.size(), 2u);
    EXPECT_EQ(LinesWith("locations_prices has no price for location 3 (2 entries)"), 1);
    EXPECT_FALSE(tile(2).Price().has_value());
    EXPECT_FALSE(tile(2).buildButton.Object()->ActiveSelf()) << "its build button is put away";
    EXPECT_LT(buildButton(2).price, 0) << "no price was ever set";
    // Far more than either listed price, so the refusal for tile 2 can only come from the missing
    // price.
    Wallet().Coins().SetCurrent(1e300);
    EXPECT_FALSE(tile(2).CanPurchase());
    EXPECT_TRUE(tile(1).CanPurchase());
    EXPECT_TRUE(map().reminderIcon->ActiveSelf()) << "the priced location still counts";

    // Even a stray purchase report from the button leaves it locked and the player where they are.
    buildButton(2).purchased.Invoke();
    // The second route to ownership, called directly. Together with the button signal above it may
    // add only one refusal line.
    tile(2).Unlock();
    EXPECT_FALSE(tile(2).IsUnlocked());
    EXPECT_EQ(SaveModule::CurrentLocationId(), 0);
    EXPECT_EQ(LinesWith("Location 3 has no price and cannot be bought"), 1);
    EXPECT_EQ(Errors().size(), 2u);
}

}  // namespace
}  // namespace pv::test
