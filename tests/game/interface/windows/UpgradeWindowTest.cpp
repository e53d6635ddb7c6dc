#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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
#include "game/interface/buttons/SoftCurrencyButton.hpp"
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/NestsUpgradeWindow.hpp"
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"
#include "game/interface/windows/UpgradeMethodSwitch.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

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

    InterfaceModule& Windows() {
        GameObject* root = LevelLoader::Reference("interfaceModule");
        InterfaceModule* module = root != nullptr ? root->GetComponent<InterfaceModule>() : nullptr;
        if (module == nullptr) throw std::runtime_error("the level has no interface module");
        return *module;
    }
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
        Run(0.2);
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
            {"reception", &Part(desk(0).GetGameObject(), "Upgrade Button"), windows.Get<ReceptionUpgradeWindow>(),
             desk(0).MathParams(), "1. Reception: Level 4", "reception_upgrade_method"},
            {"school", &Part(School().GetGameObject(), "Upgrade Button"), windows.Get<FlyingSchoolUpgradeWindow>(),
             School().MathParams(), "Flying School: Level 4", "flying_school_upgrade_method"},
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

}  // namespace
}  // namespace pv
