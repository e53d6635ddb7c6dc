/*
 * Plays the manager windows of the stages and of the flying school through a booted game, mostly
 * by taps on screen points. The fixture's small steps (buy a stage, reach a rank, open, tap,
 * close) each check their own result, and WorkTheWindow chains them into one long run from locked
 * to hired, top level and boosted, shared by both kinds of manager. The remaining tests cover what
 * that run leaves out: switching managers, two taps in one frame, a stage without a manager, and
 * windows that overlap. Steps depend on order, since a tap needs the earlier window and its
 * backdrop out of the way.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Transform.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/windows/Backdrop.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/NestsUpgradeWindow.hpp"
#include "game/interface/windows/SchoolManagerWindow.hpp"
#include "game/interface/windows/StageManagerWindow.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageManagerView.hpp"

namespace pv {
namespace {

// An empty handle gives a marker text, so a missing label fails its comparison with a readable
// message instead of a null dereference.
std::string TextOf(const Handle<TextRenderer>& text) { return text ? text->Text() : std::string("<none>"); }
// Expected prices go through the game's own number format, so these tests check which amount is
// shown and not how it is abbreviated.
std::string CoinText(double amount) { return "<sprite=0>" + ToCurrencyFormat(amount); }
template <class T>
bool Shown(const Handle<T>& part) {
    // An empty handle counts as not shown, so a false result alone does not prove that the part
    // exists.
    return part.Get() != nullptr && part->GetGameObject().ActiveInHierarchy();
}

// The whole game from a fresh save; the manager windows are opened by a tap on the manager and worked
// only by taps at the screen points of their buttons. Coins and experience are topped up as if earned.
class ManagerWindowTest : public test::GameScenario {
protected:
    StageManagerWindow& StageWindow() {
        auto* window = Windows().Get<StageManagerWindow>();
        // Helpers that return a reference cannot use ASSERT macros, which need a void function.
        // Throwing ends the test as a failure before anything dereferences null.
        if (window == nullptr) throw std::runtime_error("the level has no stage manager window");
        return *window;
    }
    SchoolManagerWindow& SchoolWindow() {
        auto* window = Windows().Get<SchoolManagerWindow>();
        if (window == nullptr) throw std::runtime_error("the level has no school manager window");
        return *window;
    }
    SchoolManager& Pilot() {
        SchoolManager* pilot = School().pilot.Get();
        if (pilot == nullptr) throw std::runtime_error("the school has no pilot");
        return *pilot;
    }
    // Takes the common base, so the same lookup serves the stage managers and the pilot.
    GameObject& Badge(ManagerBase& manager) {
        GameObject* badge = manager.GetGameObject().FindChild("Open Button");
        if (badge == nullptr)
            throw std::runtime_error(manager.GetGameObject().Name() + " has no open button");
        return *badge;
    }

    // Leaves the stage unlocked with its first bird drawn and the screen free. The purchase opens
    // the bird draw, so the draw has to be played out and the backdrop gone before the caller can
    // tap the world again.
    void BuyByTap(Stage& s) {
        GameObject* buy = s.GetGameObject().FindChild("Locked/Coins Button");
        ASSERT_NE(buy, nullptr);
        Afford(s.BalanceParams().coinsPrice);
        ASSERT_TRUE(Reaches(*buy));
        Tap(*buy);
        ASSERT_TRUE(s.IsUnlocked());
        ASSERT_FALSE(DrawKind(*s.reception.Get()).empty());
        ASSERT_GE(RunUntil([&] { return !Windows().backdrop->IsActive(); }, 1), 0);
    }
    void StartWithTheFirstStage() {
        // A failed ASSERT only returns from the function it stands in. The wrapper makes the
        // caller stop too, so later steps do not run on a half-built state.
        ASSERT_NO_FATAL_FAILURE(BootToReady());
        SkipTutorial();
        ASSERT_NO_FATAL_FAILURE(BuyByTap(stage(0)));
    }
    // Each round adds just the experience missing to the current threshold, then claims the rank
    // if it waits for a claim. With 30 of 100 experience, for instance, it adds 70. A rank already
    // reached leaves everything as it is.
    void ReachRank(int rank) {
        ExperienceModule& ranks = Ranks();
        while (ranks.Rank() < rank) {
            ranks.AddExperience(ranks.CurrentRankThreshold() - ranks.Experience());
            if (ranks.IsWaitingForClaim()) ranks.RankUp();
        }
    }
    void TapPart(const GameObject& part) {
        // Checked before the tap, so a covered button fails here and not later as a tap that
        // seemed to do nothing.
        ASSERT_TRUE(Reaches(part));
        Tap(part);
    }
    void OpenBy(GameObject& button, InterfaceWindow& window) {
        ASSERT_NO_FATAL_FAILURE(TapPart(button));
        ASSERT_TRUE(window.IsVisible()) << button.Name() << " did not open its window";
        // Waits out the opening animation with a little margin, so callers get a window that is
        // ready for taps.
        Run(InterfaceWindow::AnimTime + 0.05);
        ASSERT_FALSE(window.IsAnimating());
    }
    void CloseByItsButton(ManagerWindowBase& window) {
        ASSERT_NO_FATAL_FAILURE(TapPart(window.ExitButton()->GetGameObject()));
        Run(InterfaceWindow::AnimTime + 0.05);
        ASSERT_FALSE(window.IsOpen());
        // The window being closed is not enough: the backdrop may still be up, and the next step
        // often taps the world behind it.
        ASSERT_GE(RunUntil([&] { return !Windows().backdrop->IsActive(); }, 1), 0);
    }
    // Two quick taps of two fingers on the button, both in the input of one frame.
    void DoubleTapInOneFrame(const GameObject& button) {
        const Vector2 at = ScreenPointOf(button);
        Input& input = game->GetEngine().GetInput();
        // Both down and up pairs are queued before any frame runs, so one frame receives all four
        // events.
        for (int finger : {0, 1}) {
            input.QueueFingerDown(finger, at);
            input.QueueFingerUp(finger, at);
        }
        Step(0.05);
        // A second frame gives a late effect of the taps the chance to show before the caller
        // counts purchases.
        Step(0.05);
    }

    // What a manager's window shows, whichever manager: hire at the rank, a short purse, the hire,
    // the level and work speed, each upgrade up to the top, and the booster's run and cool-down.
    void WorkTheWindow(ManagerBase& manager, ManagerWindowBase& window, const std::string& title) {
        const ManagerParameters params = manager.Params();
        // The first part below needs a manager who cannot be hired yet, so a caller must not raise
        // the rank beforehand.
        ASSERT_GT(params.unlockRank, Ranks().Rank()) << "the test starts below the hire rank";

        // Below the rank: the requirement, no hire button.
        ASSERT_NO_FATAL_FAILURE(OpenBy(Badge(manager), window));
        EXPECT_EQ(TextOf(window.header), title);
        EXPECT_TRUE(window.lockedContainer->ActiveInHierarchy());
        EXPECT_FALSE(window.unlockedContainer->ActiveInHierarchy());
        EXPECT_TRUE(Shown(window.unlockRank));
        EXPECT_EQ(TextOf(window.unlockRank),
                  "Hire Manager at <color=yellow> Rank " + std::to_string(params.unlockRank));
        EXPECT_FALSE(Shown(window.hireButton)) << "no hire below the rank";
        ASSERT_NO_FATAL_FAILURE(CloseByItsButton(window));

        // At the rank, short of the price: the hire button shakes and nothing changes.
        ReachRank(params.unlockRank);
        // One coin short is the tightest refusal: a wrong comparison in the price check would hire
        // here.
        Wallet().Coins().SetCurrent(params.hirePrice - 1);
        ASSERT_NO_FATAL_FAILURE(OpenBy(Badge(manager), window));
        EXPECT_FALSE(Shown(window.unlockRank));
        ASSERT_TRUE(Shown(window.hireButton));
        EXPECT_EQ(TextOf(window.HireButton()->upgradePriceText), CoinText(params.hirePrice));
        GameObject& hire = window.HireButton()->GetGameObject();
        // Read before the tap, because the shake is detected as a shift from this resting place in
        // the moment after it. The run of 0.3 further down lets the button settle before it is
        // tapped again.
        const float restX = hire.GetTransform().LocalPosition().x;
        ASSERT_NO_FATAL_FAILURE(TapPart(hire));
        EXPECT_FALSE(manager.IsUnlocked());
        EXPECT_DOUBLE_EQ(Coins(), params.hirePrice - 1);
        EXPECT_NE(hire.GetTransform().LocalPosition().x, restX) << "the button shakes";
        Run(0.3);

        // Paid: hired, and the window turns to the hired manager.
        Wallet().Coins().SetCurrent(params.hirePrice);
        // The purse holds exactly the price, so a balance of 0 afterwards shows that the full
        // price was taken. The window was left open since the refusal, which also tests that it
        // switches its containers by itself.
        ASSERT_NO_FATAL_FAILURE(TapPart(hire));
        ASSERT_TRUE(manager.IsUnlocked());
        EXPECT_DOUBLE_EQ(Coins(), 0);
        EXPECT_FALSE(window.lockedContainer->ActiveInHierarchy());
        EXPECT_TRUE(window.unlockedContainer->ActiveInHierarchy());
        // A new hire starts at level 1, and each level is worth 10% work speed: the text gives the
        // present bonus, then the gain of the next level in green.
        EXPECT_EQ(TextOf(window.level), "Level: 1/10");
        EXPECT_EQ(TextOf(window.workSpeedBonus), "10% <color=green>+10%");
        EXPECT_EQ(TextOf(window.boosterDuration), "Time: 60s");
        EXPECT_EQ(TextOf(window.boosterCooldown), "Cooldown: 240s");
        EXPECT_TRUE(Shown(window.activateBoosterButton));
        EXPECT_FALSE(Shown(window.activeBoosterState));
        EXPECT_FALSE(Shown(window.activeBoosterIcon));

        // Short of an upgrade: a shake and no level.
        ASSERT_TRUE(Shown(window.upgradeButton));
        // Prices are indexed by the present level minus one, so entry 0 pays for the step from
        // level 1 to level 2.
        EXPECT_EQ(TextOf(window.UpgradeButton()->upgradePriceText), CoinText(params.upgradePrices[0]));
        Wallet().Coins().SetCurrent(params.upgradePrices[0] - 1);
        ASSERT_NO_FATAL_FAILURE(TapPart(window.UpgradeButton()->GetGameObject()));
        EXPECT_EQ(manager.Level(), 1);
        Run(0.3);

        // Level by level to the top: the price follows, and at the top the button goes with the gain.
        const struct {
            int level;
            const char* speed;
        } steps[] = {{2, "20% <color=green>+10%"},
                     {3, "30% <color=green>+10%"},
                     {9, "90% <color=green>+10%"},
                     {10, "100%"}};
        // The table checks only some levels, but the inner loop still buys each one between them.
        // The row for level 9 starts at level 3 and makes six purchases, with price entries 2 to
        // 7. Level 9 is the last to promise a gain; level 10 shows the bare 100%.
        for (const auto& step : steps) {
            SCOPED_TRACE(step.level);
            while (manager.Level() < step.level) {
                const double price = params.upgradePrices[static_cast<size_t>(manager.Level() - 1)];
                // Set to the exact price of this level each time, so a charge taken from the wrong
                // entry would not leave 0.
                Wallet().Coins().SetCurrent(price);
                ASSERT_NO_FATAL_FAILURE(TapPart(window.UpgradeButton()->GetGameObject()));
                Step();
                EXPECT_DOUBLE_EQ(Coins(), 0);
            }
            EXPECT_EQ(TextOf(window.level), "Level: " + std::to_string(step.level) + "/10");
            EXPECT_EQ(TextOf(window.workSpeedBonus), step.speed);
            // Level 10 has no next price to compare, and its button is expected to be hidden.
            if (step.level < 10) {
                EXPECT_EQ(TextOf(window.UpgradeButton()->upgradePriceText),
                          CoinText(params.upgradePrices[static_cast<size_t>(step.level - 1)]));
            }
        }
        EXPECT_FALSE(Shown(window.upgradeButton)) << "no upgrade at the top level";

        // The booster, with its own click.
        ActionButton* booster = window.BoosterButton();
        EXPECT_EQ(booster->Sound(), "boosterActivation");
        ASSERT_NO_FATAL_FAILURE(TapPart(booster->GetGameObject()));
        ASSERT_TRUE(manager.IsBoosterActive());
        EXPECT_FALSE(Shown(window.activateBoosterButton));
        ASSERT_TRUE(Shown(window.activeBoosterState));
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The seconds are left open, as the label may already have counted down.
        EXPECT_EQ(TextOf(window.activeBoosterState).rfind("Time: ", 0), 0u)
            << TextOf(window.activeBoosterState);
        ASSERT_TRUE(Shown(window.activeBoosterIcon));
        EXPECT_EQ(window.activeBoosterIcon->Sprite(), window.boosterIcons.at(true));
        // The once-a-second refresh counts down while it is open.
        Run(10);
        // 60 seconds of booster less the 10 just run.
        EXPECT_EQ(TextOf(window.activeBoosterState), "Time: 50s");

        // Past its end the cool-down reads, within a second.
        Run(51);
        EXPECT_FALSE(manager.IsBoosterActive());
        EXPECT_EQ(TextOf(window.activeBoosterState).rfind("Cooldown: ", 0), 0u)
            << TextOf(window.activeBoosterState);
        // The icons are keyed by whether the booster is active, so false is the cool-down picture.
        EXPECT_EQ(window.activeBoosterIcon->Sprite(), window.boosterIcons.at(false));
        EXPECT_FALSE(Shown(window.activateBoosterButton));
        // Booster and cool-down take 60 + 240 = 300 seconds together. The three runs add up to 10
        // + 51 + 240 = 301, which ends just past the cool-down and leaves room for the
        // once-a-second refresh.
        Run(240);
        EXPECT_TRUE(Shown(window.activateBoosterButton)) << "ready again after the cool-down";
        EXPECT_FALSE(Shown(window.activeBoosterState));
        ASSERT_NO_FATAL_FAILURE(CloseByItsButton(window));
    }
};

TEST_F(ManagerWindowTest, AStageManagerIsHiredUpgradedAndBoostedInItsWindow) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    // Counted after the stage is bought, so whatever that purchase logged does not enter the
    // comparison.
    const auto before = game->Logs().Count("ShowStagePurchaseInter invoked");
    ASSERT_NO_FATAL_FAILURE(WorkTheWindow(manager(0), StageWindow(), "Manager: stage 1"));
    EXPECT_EQ(game->Logs().Count("ShowStagePurchaseInter invoked"), before + 1)
        << "the hire asks for its advert";
    EXPECT_EQ(StageWindow().managerIcon->Sprite(), stage(0).managerBirdIcon);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ManagerWindowTest, ThePilotIsHiredUpgradedAndBoostedInItsWindow) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    // Same count as for the stage manager, but here it must stay unchanged through the whole run,
    // hire included.
    const auto before = game->Logs().Count("ShowStagePurchaseInter invoked");
    ASSERT_NO_FATAL_FAILURE(WorkTheWindow(Pilot(), SchoolWindow(), "Manager: Flying school"));
    EXPECT_EQ(game->Logs().Count("ShowStagePurchaseInter invoked"), before)
        << "the pilot's hire shows no advert";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// One window serves every stage: pointed at stage 2's manager, stage 1's events no longer reach it.
TEST_F(ManagerWindowTest, StageTwosWindowNoLongerFollowsStageOnesManager) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    ReachRank(manager(1).Params().unlockRank);
    // Indexes start at 0 and the titles at 1, so stage(1) is the one whose window reads "stage 2".
    ASSERT_NO_FATAL_FAILURE(BuyByTap(stage(1)));
    HireManager(manager(0));
    HireManager(manager(1));
    StageManagerWindow& window = StageWindow();

    ASSERT_NO_FATAL_FAILURE(OpenBy(Badge(manager(0)), window));
    EXPECT_EQ(window.CurrentManager(), &manager(0));
    ASSERT_NO_FATAL_FAILURE(CloseByItsButton(window));
    ASSERT_NO_FATAL_FAILURE(OpenBy(Badge(manager(1)), window));
    EXPECT_EQ(window.CurrentManager(), &manager(1));
    EXPECT_EQ(TextOf(window.header), "Manager: stage 2");
    EXPECT_EQ(window.managerIcon->Sprite(), stage(1).managerBirdIcon);

    // Between two of the window's seconds: an event of stage 1's manager writes nothing here ...
    ASSERT_NE(window.level.Get(), nullptr);
    // A marker that any refresh would overwrite. No time is run between here and the last check,
    // so the periodic refresh cannot replace it and only an event can.
    window.level->SetText("untouched");
    manager(0).SetLevel(5);
    manager(0).ActivateBooster();
    EXPECT_EQ(TextOf(window.level), "untouched");
    // ... and one of stage 2's refreshes it at once.
    manager(1).SetLevel(3);
    // The two managers were given different levels, 5 and 3, so the text also tells whose level
    // was written.
    EXPECT_EQ(TextOf(window.level), "Level: 3/10");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Two fingers on a price in the same frame buy once.
TEST_F(ManagerWindowTest, TwoTapsInOneFrameBuyOnce) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    StageManager& m = manager(0);
    ReachRank(m.Params().unlockRank);
    StageManagerWindow& window = StageWindow();
    ASSERT_NO_FATAL_FAILURE(OpenBy(Badge(m), window));

    // Enough for ten hires, so a second one would not be stopped by lack of coins. Nine prices
    // left means exactly one was charged.
    Wallet().Coins().SetCurrent(m.Params().hirePrice * 10);
    ASSERT_TRUE(Reaches(window.HireButton()->GetGameObject()));
    DoubleTapInOneFrame(window.HireButton()->GetGameObject());
    EXPECT_TRUE(m.IsUnlocked());
    EXPECT_DOUBLE_EQ(Coins(), m.Params().hirePrice * 9);

    // Kept from before the purchase, because the manager's price moves on with the level. A
    // hundred times that amount leaves plenty for a second upgrade, should the second finger get
    // through.
    const double first = m.UpgradePrice();
    Wallet().Coins().SetCurrent(first * 100);
    ASSERT_TRUE(Reaches(window.UpgradeButton()->GetGameObject()));
    DoubleTapInOneFrame(window.UpgradeButton()->GetGameObject());
    EXPECT_EQ(m.Level(), 2);
    EXPECT_DOUBLE_EQ(Coins(), first * 99);

    // The next frame it takes taps again.
    ASSERT_NO_FATAL_FAILURE(TapPart(window.UpgradeButton()->GetGameObject()));
    EXPECT_EQ(m.Level(), 3);

    int starts = 0;
    m.OnBoosterStateChanged.Subscribe(m.Life(), [&] { ++starts; });
    ASSERT_TRUE(Reaches(window.BoosterButton()->GetGameObject()));
    // Only two short frames pass here, so the booster's own end cannot add to the count of state
    // changes.
    DoubleTapInOneFrame(window.BoosterButton()->GetGameObject());
    EXPECT_TRUE(m.IsBoosterActive());
    EXPECT_EQ(starts, 1) << "the booster is started once";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Asked for a stage the level gave no manager: one line, and nothing opens.
TEST_F(ManagerWindowTest, AStageWithoutAManagerOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    StageManagerWindow& window = StageWindow();
    // Only stage 2 loses its manager. Stage 1 keeps its own for the check at the end that the
    // refusals did not leave the window stuck.
    stage(1).manager = Handle<StageManager>();
    const auto errors = Errors().size();
    EXPECT_FALSE(window.ShowStage(stage(1)));
    EXPECT_FALSE(window.IsOpen());
    // Compared with the count taken just before, so exactly one new line belongs to this request.
    ASSERT_EQ(Errors().size(), errors + 1);
    EXPECT_NE(Errors().back().find("stage 2 has no manager"), std::string::npos) << Errors().back();
    EXPECT_FALSE(window.Show(nullptr));
    EXPECT_FALSE(window.IsOpen());
    Run(2);  // the window's seconds pass with nothing to show
    EXPECT_TRUE(window.ShowStage(stage(0))) << "a stage with its manager still opens";
    EXPECT_TRUE(window.IsVisible());
}

// Asked while another window is still opening, the manager's window comes in front of it and the other
// comes back when it closes; asked while closing, it stays on its way out with its manager.
TEST_F(ManagerWindowTest, AskedWhileAnotherWindowAnimates) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFirstStage());
    InterfaceWindow* nests = Windows().Get<NestsUpgradeWindow>();
    ASSERT_NE(nests, nullptr);
    GameObject* nestsButton = stage(0).GetGameObject().FindChild("Nests Button");
    ASSERT_NE(nestsButton, nullptr);
    // Tapped without OpenBy, which would wait until the animation is over. The test needs the
    // nests window still moving.
    ASSERT_NO_FATAL_FAILURE(TapPart(*nestsButton));
    ASSERT_TRUE(nests->IsAnimating());

    StageManagerWindow& window = StageWindow();
    // The request is raised directly rather than by a tap on the badge, since the nests window is
    // already coming up over the world.
    StageManagerView::OnWindowRequested().Invoke(manager(0));
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(Windows().TopWindow(), &window);
    EXPECT_EQ(TextOf(window.header), "Manager: stage 1");
    Run(InterfaceWindow::AnimTime + 0.05);
    // Open and visible are separate states: a window that gives way to another stays open but
    // hidden, which is what lets it return later.
    EXPECT_TRUE(nests->IsOpen());
    EXPECT_FALSE(nests->IsVisible());

    ASSERT_NO_FATAL_FAILURE(TapPart(window.ExitButton()->GetGameObject()));
    // No frames are run between the tap and the next request, so the window is still closing when
    // it is asked for another manager.
    ASSERT_TRUE(window.IsClosing());
    EXPECT_FALSE(window.Show(&manager(1))) << "refused while on its way out";
    // A refused request must not change the manager either, or the closing window would show
    // someone else on its way out.
    EXPECT_EQ(window.CurrentManager(), &manager(0));
    Run(InterfaceWindow::AnimTime + 0.05);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(nests->IsVisible()) << "the nests window comes back";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace pv
