#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/BoxCollider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Transform.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/OpenUpgradesButton.hpp"
#include "game/interface/buttons/OpenWindowButton.hpp"
#include "game/interface/buttons/SoftCurrencyButton.hpp"
#include "game/interface/windows/Backdrop.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/BirdWindowSlot.hpp"
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"
#include "game/interface/windows/InfoWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/NestsUpgradeWindow.hpp"
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"
#include "game/interface/windows/UpgradeMethodSwitch.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv {
namespace {

std::string TextOf(const Handle<TextRenderer>& text) { return text ? text->Text() : std::string("<none>"); }
std::string CoinText(double amount) { return "<sprite=0>" + ToCurrencyFormat(amount); }

// The whole game from a fresh save, played only by finger taps at the screen points of the level's
// buttons; coins are topped up as if earned.
class UpgradeWindowTest : public test::GameScenario {
protected:
    // One upgradable element: its open button, its window and its math.
    struct Element {
        std::string name;
        GameObject* button;
        UpgradeWindowBase* window;
        UpgradableElementMath* math;
        std::string titleAtLevel4;
        const char* methodKey;
    };

    GameObject& Part(GameObject& from, const char* path) {
        GameObject* found = from.FindChild(path);
        if (found == nullptr) throw std::runtime_error(from.Name() + " has no " + path);
        return *found;
    }
    // From a fresh save: the first stage, bought with a tap on its coin button.
    void StartWithTheFirstStage() {
        BootToReady();
        GameObject& buy = Part(stage(0).GetGameObject(), "Locked/Coins Button");
        Afford(stage(0).BalanceParams().coinsPrice);
        ASSERT_TRUE(Reaches(buy));
        Tap(buy);
        ASSERT_TRUE(stage(0).IsUnlocked());
        // Buying the stage opens the bird draw for its desk: played by taps.
        ASSERT_FALSE(DrawKind(desk(0)).empty());
        ASSERT_GE(RunUntil([&] { return !Windows().backdrop->IsActive(); }, 1), 0);
    }
    // A tap on the button, then the open animation plays out.
    void OpenBy(GameObject& button, InterfaceWindow& window) {
        ASSERT_TRUE(Reaches(button));
        Tap(button);
        ASSERT_TRUE(window.IsVisible()) << button.Name() << " did not open its window";
        Run(InterfaceWindow::AnimTime + 0.05);
        ASSERT_FALSE(window.IsAnimating());
    }
    void TapPart(GameObject& part) {
        ASSERT_TRUE(Reaches(part));
        Tap(part);
    }
    void CloseByItsButton(UpgradeWindowBase& window) {
        ASSERT_NO_FATAL_FAILURE(TapPart(window.ExitButton()->GetGameObject()));
        Run(InterfaceWindow::AnimTime + 0.05);
        ASSERT_FALSE(window.IsOpen());
        // The backdrop fades away after the last window.
        ASSERT_GE(RunUntil([&] { return !Windows().backdrop->IsActive(); }, 1), 0);
    }
    std::string Price(UpgradeWindowBase& window) { return TextOf(window.UpgradeButton()->upgradePriceText); }
    std::string Levels(UpgradeWindowBase& window) { return TextOf(window.upgradeMultiplier); }
    std::string LevelLabel(GameObject& button) {
        return TextOf(button.GetComponent<OpenUpgradesButton>()->currentLevel);
    }

    std::vector<Element> Elements() {
        InterfaceModule& windows = Windows();
        return {
            {"nests", &Part(stage(0).GetGameObject(), "Nests Button"), windows.Get<NestsUpgradeWindow>(),
             stage(0).GetNestsMath(), "1. Nests: Level 4", "nests_upgrade_method"},
            {"reception", &Part(desk(0).GetGameObject(), "Upgrade Button"),
             windows.Get<ReceptionUpgradeWindow>(), desk(0).MathParams(), "1. Reception: Level 4",
             "reception_upgrade_method"},
            {"school", &Part(School().GetGameObject(), "Upgrade Button"),
             windows.Get<FlyingSchoolUpgradeWindow>(), School().MathParams(), "Flying School: Level 4",
             "flying_school_upgrade_method"},
        };
    }
};

// For each element: open its window with its button, switch to max, buy what the coins cover, and
// see the level, the title, the offer and the button's label follow; the choice is saved as its number.
TEST_F(UpgradeWindowTest, EachWindowSwitchesToMaxAndBuysTheLevelsItShowed) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    for (const Element& e : Elements()) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(e.button && e.window && e.math);
        UpgradableElementMath& math = *e.math;
        UpgradeWindowBase& window = *e.window;
        ASSERT_EQ(math.Level(), 1);
        EXPECT_EQ(LevelLabel(*e.button), "Level: 1");
        Wallet().Coins().SetCurrent(0);

        ASSERT_NO_FATAL_FAILURE(OpenBy(*e.button, window));
        EXPECT_EQ(Levels(window), "x1");
        EXPECT_EQ(Price(window), CoinText(math.GetUpgradePrice(1)));

        // Coins for exactly three levels, then the switch: the offer follows at once.
        const double three = math.GetUpgradePrice(1) + math.GetUpgradePrice(2) + math.GetUpgradePrice(3);
        Wallet().Coins().SetCurrent(three);
        EXPECT_EQ(Levels(window), "x1") << "one level while the switch is on one";
        ASSERT_NO_FATAL_FAILURE(TapPart(window.upgradeMethodSwitch->maxButton->GetGameObject()));
        EXPECT_EQ(math.UpgradeMethod(), UpgradeMethod::Max);
        EXPECT_EQ(Levels(window), "x3");
        EXPECT_EQ(Price(window), CoinText(three));

        ASSERT_NO_FATAL_FAILURE(TapPart(window.UpgradeButton()->GetGameObject()));
        EXPECT_EQ(math.Level(), 4) << "paying shrank the offer, but the three levels seen are granted";
        EXPECT_DOUBLE_EQ(Coins(), 0);
        EXPECT_EQ(TextOf(window.header), e.titleAtLevel4);
        EXPECT_EQ(Levels(window), "x1");
        EXPECT_EQ(Price(window), CoinText(math.GetUpgradePrice(4)));
        EXPECT_EQ(LevelLabel(*e.button), "Level: 4");

        // Back to one, and out.
        ASSERT_NO_FATAL_FAILURE(TapPart(window.upgradeMethodSwitch->oneButton->GetGameObject()));
        EXPECT_EQ(math.UpgradeMethod(), UpgradeMethod::One);
        ASSERT_NO_FATAL_FAILURE(TapPart(window.upgradeMethodSwitch->maxButton->GetGameObject()));
        ASSERT_NO_FATAL_FAILURE(CloseByItsButton(window));
        ASSERT_TRUE(SaveModule::SyncMemoryFile());
        EXPECT_NE(fs.ReadFile(std::string(GameHarness::DataFolder) + "/plumvane")
                      .value_or("")
                      .find("\"" + std::string(e.methodKey) + "\":{\"type\":\"int32\",\"value\":1}"),
                  std::string::npos);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Too few coins: no level, the button shakes sideways and comes back to rest, and closing reports the
// attempt; a purchase before closing reports nothing.
TEST_F(UpgradeWindowTest, APriceThatCannotBePaidShakesTheButtonAndIsReportedOnClose) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    auto& window = *Windows().Get<ReceptionUpgradeWindow>();
    ASSERT_NO_FATAL_FAILURE(OpenBy(Part(desk(0).GetGameObject(), "Upgrade Button"), window));
    GameObject& buy = window.UpgradeButton()->GetGameObject();
    const float restX = buy.GetTransform().LocalPosition().x;
    const double price = desk(0).MathParams()->GetUpgradePrice(1);
    Wallet().Coins().SetCurrent(price - 1);

    const auto shop = Errors().size();
    ASSERT_NO_FATAL_FAILURE(TapPart(buy));
    EXPECT_EQ(desk(0).MathParams()->Level(), 1);
    EXPECT_DOUBLE_EQ(Coins(), price - 1);
    EXPECT_NE(buy.GetTransform().LocalPosition().x, restX) << "the button shakes";
    Run(0.3);
    EXPECT_FLOAT_EQ(buy.GetTransform().LocalPosition().x, restX);
    EXPECT_EQ(Errors().size(), shop);

    ASSERT_NO_FATAL_FAILURE(CloseByItsButton(window));
    EXPECT_EQ(game->Logs().Count("Upgrade attempt: True (available upgrades 0)"), 1);

    // Paid this time: closing says nothing more.
    Wallet().Coins().SetCurrent(price);
    ASSERT_NO_FATAL_FAILURE(OpenBy(Part(desk(0).GetGameObject(), "Upgrade Button"), window));
    ASSERT_NO_FATAL_FAILURE(TapPart(buy));
    EXPECT_EQ(desk(0).MathParams()->Level(), 2);
    ASSERT_NO_FATAL_FAILURE(CloseByItsButton(window));
    EXPECT_EQ(game->Logs().Count("Upgrade attempt:"), 1);
}

// A quick second tap lands while the window is still growing: it buys nothing, and nothing behind the
// window takes it. However the window framework answers it, one window at most is left on the stack,
// and an open window buys on a tap.
TEST_F(UpgradeWindowTest, TapsWhileTheWindowOpensBuyNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    auto& window = *Windows().Get<NestsUpgradeWindow>();
    GameObject& open = Part(stage(0).GetGameObject(), "Nests Button");
    Wallet().Coins().SetCurrent(1e9);
    const Vector2 buyAt = ScreenPointOf(window.UpgradeButton()->GetGameObject());
    const int nests = stage(0).PurchasedNests();

    ASSERT_TRUE(Reaches(open));
    Tap(open, 0.02);
    ASSERT_TRUE(window.IsVisible());
    ASSERT_TRUE(window.IsAnimating());
    TapAt(buyAt, 0.02);
    TapAt(ScreenPointOf(*nest(1).purchaseButton.Object()), 0.02);
    EXPECT_EQ(stage(0).GetNestsMath()->Level(), 1);
    EXPECT_EQ(stage(0).PurchasedNests(), nests) << "the nest behind the window took the tap";
    EXPECT_DOUBLE_EQ(Coins(), 1e9);
    Run(InterfaceWindow::AnimTime + 0.05);
    EXPECT_LE(Windows().ActiveWindows().size(), 1u);

    if (!window.IsOpen()) {
        ASSERT_GE(RunUntil([&] { return !Windows().backdrop->IsActive(); }, 1), 0);
        ASSERT_NO_FATAL_FAILURE(OpenBy(open, window));
    }
    ASSERT_EQ(Windows().ActiveWindows().size(), 1u);
    TapAt(buyAt);
    EXPECT_EQ(stage(0).GetNestsMath()->Level(), 2);
}

// The desk's row of kinds: the drawn kinds with their icons, a line to the next place and its price;
// buying the next kind gives the desk a new one; with all kinds the buying block goes and the row sits
// lower.
TEST_F(UpgradeWindowTest, TheReceptionWindowShowsTheDesksBirdsAndBuysTheNextOne) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    Reception& d = desk(0);
    auto& window = *Windows().Get<ReceptionUpgradeWindow>();
    ASSERT_EQ(window.birdsSlots.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(OpenBy(Part(d.GetGameObject(), "Upgrade Button"), window));
    const ReceptionMath& math = *d.MathParams();
    CurrencyButton& buyBird = *window.purchaseBirdButton.Get();

    for (int owned = static_cast<int>(d.UnlockedBirds().size()); owned < 3; ++owned) {
        SCOPED_TRACE("kinds owned: " + std::to_string(owned));
        ASSERT_TRUE(window.purchaseBirdContainer->ActiveSelf());
        EXPECT_FLOAT_EQ(window.slotsContainer->GetTransform().LocalPosition().y,
                        ReceptionUpgradeWindow::SlotsHeight);
        for (int i = 0; i < 3; ++i) {
            BirdWindowSlot& slot = *window.birdsSlots[static_cast<size_t>(i)].Get();
            EXPECT_EQ(slot.unlocked->ActiveSelf(), i < owned) << i;
            EXPECT_EQ(slot.locked->ActiveSelf(), i >= owned) << i;
            EXPECT_EQ(slot.bonusBar->ActiveSelf(), i > 0) << i;
            EXPECT_EQ(slot.connectLine->ActiveSelf(), i == owned) << i;
            if (i < owned) {
                EXPECT_EQ(slot.iconRenderer->Sprite(),
                          Catalogue().GetIcon(d.UnlockedBirds()[static_cast<size_t>(i)]));
            }
        }
        EXPECT_EQ(TextOf(buyBird.upgradePriceText), CoinText(math.NextBirdPrice()));
        Wallet().Coins().SetCurrent(math.NextBirdPrice());
        ASSERT_NO_FATAL_FAILURE(TapPart(buyBird.GetGameObject()));
        ASSERT_TRUE(DrawWindow().IsOpen()) << "the purchase opens the bird draw";
        EXPECT_FALSE(window.IsVisible()) << "the draw comes in front";
        const std::string kind = DrawKind(d);
        ASSERT_EQ(static_cast<int>(d.UnlockedBirds().size()), owned + 1) << "the draw gives the desk a kind";
        EXPECT_EQ(d.UnlockedBirds().back(), kind);
        ASSERT_GE(RunUntil([&] { return window.IsVisible() && !window.IsAnimating(); }, 3), 0)
            << "the desk's window comes back";
    }
    EXPECT_FALSE(window.purchaseBirdContainer->ActiveSelf());
    EXPECT_FLOAT_EQ(window.slotsContainer->GetTransform().LocalPosition().y,
                    ReceptionUpgradeWindow::SlotsHeightComplete);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The first minutes by taps only (the tutorial's lead is tested on its own): the first stage and its drawn
// bird, one bird's whole road to a graduate, then a level of the desk, the nests and the school through
// their windows. The second nest is offered then, and bought with a tap on its price.
TEST_F(UpgradeWindowTest, ANewPlayerReachesAndBuysTheSecondNest) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    ASSERT_EQ(desk(0).UnlockedBirds().size(), 1u);
    GameObject* secondNest = nest(1).purchaseButton.Object();
    ASSERT_NE(secondNest, nullptr);

    // The parent is served, its young bird goes by bus to the school and graduates.
    const double limit = Now() + 240;
    while (School().GraduatesCounter() < 1 && Now() < limit) {
        if (desk(0).CanStart()) {
            Tap(desk(0).GetGameObject());
        } else if (nest(0).IsCycleFinished() && nest(0).AssignedBird() != nullptr) {
            Tap(nest(0).GetGameObject());
        } else {
            Run(0.25);
        }
    }
    ASSERT_GE(School().GraduatesCounter(), 1) << "no bird graduated";

    // One level each, through the windows.
    std::vector<Element> elements = Elements();
    for (Element& e : elements) {
        SCOPED_TRACE(e.name);
        Afford(e.math->GetUpgradePrice(1));
        ASSERT_NO_FATAL_FAILURE(OpenBy(*e.button, *e.window));
        ASSERT_NO_FATAL_FAILURE(TapPart(e.window->UpgradeButton()->GetGameObject()));
        EXPECT_EQ(e.math->Level(), 2);
        ASSERT_NO_FATAL_FAILURE(CloseByItsButton(*e.window));
        Run(0.3);
    }

    ASSERT_TRUE(secondNest->ActiveInHierarchy()) << "the second nest is offered once the school step is done";
    const int owned = stage(0).PurchasedNests();
    Afford(stage(0).GetNestsMath()->NestNestPrice());
    ASSERT_NO_FATAL_FAILURE(TapPart(*secondNest));
    EXPECT_EQ(stage(0).PurchasedNests(), owned + 1);
    EXPECT_TRUE(nest(1).IsPurchased());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The desk's level button lights its arrow for an affordable upgrade or, failing that, for a next bird
// the coins are strictly above; at the top level it reads MAX and the window offers nothing to pay.
TEST_F(UpgradeWindowTest, TheDesksLevelButtonShowsWhatCanBeBoughtAndItsTopLevel) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    ReceptionMath& math = *desk(0).MathParams();
    GameObject& button = Part(desk(0).GetGameObject(), "Upgrade Button");
    auto& open = *button.GetComponent<OpenUpgradesButton>();
    // Far enough up that the next level costs more than the next bird.
    math.Upgrade(19);
    const double bird = math.NextBirdPrice();
    const double level = math.GetUpgradePrice(math.Level());
    ASSERT_GT(level, bird + 1);
    EXPECT_EQ(LevelLabel(button), "Level: 20");
    const struct {
        double coins;
        bool arrow;
    } cases[] = {{bird - 1, false}, {bird, false}, {bird + 1, true}, {level, true}};
    for (const auto& c : cases) {
        Wallet().Coins().SetCurrent(c.coins);
        EXPECT_EQ(open.arrow->ActiveSelf(), c.arrow) << c.coins;
        EXPECT_EQ(open.lockedBackground->ActiveSelf(), !c.arrow) << c.coins;
    }

    // One level below the top: one level either way, then MAX with the price block gone.
    math.Upgrade(math.MaxLevel() - 1 - math.Level());
    auto& window = *Windows().Get<ReceptionUpgradeWindow>();
    Wallet().Coins().SetCurrent(1e30);
    ASSERT_NO_FATAL_FAILURE(OpenBy(button, window));
    ASSERT_NO_FATAL_FAILURE(TapPart(window.upgradeMethodSwitch->maxButton->GetGameObject()));
    EXPECT_EQ(Levels(window), "x1");
    ASSERT_NO_FATAL_FAILURE(TapPart(window.UpgradeButton()->GetGameObject()));
    EXPECT_TRUE(math.IsMaxed());
    EXPECT_EQ(LevelLabel(button), "MAX");
    EXPECT_FALSE(window.upgradeMultiplier->GetGameObject().Parent()->ActiveSelf());
    EXPECT_TRUE(window.UpgradeButton()->IsDisabled());
    const double coins = Coins();
    TapAt(ScreenPointOf(window.UpgradeButton()->GetGameObject()));
    EXPECT_DOUBLE_EQ(Coins(), coins) << "where the price was, a tap takes nothing";
    EXPECT_EQ(math.Level(), math.MaxLevel());
}

// The arrow keeps its prices between payouts, so whatever moves a price must refresh it: opening a
// stage makes its first bird buyable with no coin changing hands.
TEST_F(UpgradeWindowTest, TheDesksArrowLightsWhenItsStageOpensWithTheCoinsAlreadyThere) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    ASSERT_FALSE(stage(1).IsUnlocked());
    ReceptionMath& math = *desk(1).MathParams();
    auto& open = *Part(desk(1).GetGameObject(), "Upgrade Button").GetComponent<OpenUpgradesButton>();
    const double coins = (math.NextBirdPrice() + math.GetUpgradePrice(1)) / 2;
    ASSERT_LT(math.NextBirdPrice(), coins);
    Wallet().Coins().SetCurrent(coins);
    EXPECT_FALSE(open.arrow->ActiveSelf()) << "a closed stage sells no bird";
    stage(1).Unlock();
    EXPECT_TRUE(open.arrow->ActiveSelf());
    EXPECT_FALSE(open.lockedBackground->ActiveSelf());
}

// A button that names a window opens it on a tap, with the usual feedback.
TEST_F(UpgradeWindowTest, AnOpenWindowButtonOpensTheWindowItNames) {
    BootToReady();
    GameObject& root = *LevelLoader::Reference("interfaceModule");
    GameObject& object = game->GetEngine().GetWorld().CreateObject("Open Info", &root);
    object.SetLayer(root.Layer());
    object.AddComponent<BoxCollider2D>().SetSize({2, 2});
    auto& button = object.AddComponent<OpenWindowButton>();
    InfoWindow* info = Windows().Get<InfoWindow>();
    ASSERT_NE(info, nullptr);
    button.window = Handle<InterfaceWindow>(info);
    Run(0.1);
    ASSERT_NO_FATAL_FAILURE(OpenBy(object, *info));
    EXPECT_EQ(Windows().TopWindow(), info);
}

}  // namespace
}  // namespace pv
