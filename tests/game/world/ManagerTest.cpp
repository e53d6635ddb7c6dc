/*
 * Checks a manager from two sides: first its speed, booster, prices and saved keys, then the badge
 * its view draws on the stage. Time passes in two ways: Run plays frames, while moving the
 * engine's clock directly shifts the booster's end with no frame in between. Limits and prices sit
 * in static members shared by all managers, so the tests that depend on special values write them
 * before they read a result. Signals are counted through subscriptions, and log lines stand for
 * the analytics and advert requests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.hpp"
#include "engine/Sequence.hpp"
#include "engine/SequenceHandle.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/TimeSpanExtensions.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageManagerView.hpp"

namespace pv::test {
namespace {

class ManagerTest : public WorldFixture {
protected:
    void SetUp() override {
        BuildStage(0);
        StageManager::_maxWorkSpeed = 1;
    }
    SchoolManager& Pilot() {
        // The static level limit and parameters are written before the component is added, so it
        // finds them in place from its first moment.
        GameObject& o = engine->GetWorld().CreateObject("Pilot");
        SchoolManager::maxLevel = 10;
        SchoolManager::_params = {ManagerParameters{3, 300, {450, 790}}};
        return o.AddComponent<SchoolManager>();
    }
};

TEST_F(ManagerTest, SpeedFollowsLevelAndBoosterHiredOrNot) {
    struct Case {
        int level;
        bool booster;
        float speed;
    };
    const Case cases[] = {
        {1, false, 1.1f},  // an unhired manager at level 1 already speeds its place up
        {5, false, 1.5f}, {10, false, 2.0f}, {12, false, 2.0f},  // past the top no more speed
        {1, true, 2.1f},                                         // the booster replaces the base 1
        {10, true, 3.0f},
    };
    // Expected speeds grow by 0.1 a level up to level 10: level 5 gives 1 + 0.5, level 12 still
    // gives 2.0, and level 10 with the booster gives 2 + 1.0.
    for (const Case& c : cases) {
        manager().SetLevel(c.level);
        const DateTime now = engine->Clock().Now();
        // One manager serves all the rows, so a row without the booster must clear the finish time
        // instead of leaving it alone.
        manager().SetBoosterFinishTime(c.booster ? now.AddSeconds(30) : DateTime::MinValue());
        EXPECT_NEAR(manager().SpeedMultiplier(), c.speed, 1e-5)
            << "level " << c.level << " booster " << c.booster;
        EXPECT_EQ(manager().IsMaxed(), c.level >= 10) << c.level;
        EXPECT_FALSE(manager().IsUnlocked());
    }
}

TEST_F(ManagerTest, BoosterRunsOutThenCoolsDownAndItsEndReachesTheSpeedWithinASecond) {
    // A fresh save: no booster and no cool-down.
    EXPECT_FALSE(manager().IsBoosterActive());
    EXPECT_FALSE(manager().HasCooldown());
    EXPECT_TRUE(manager().CanActivateBooster());

    int changes = 0;
    manager().OnBoosterStateChanged.Subscribe(manager().Life(), [&] { ++changes; });
    SequenceHandle walk(stage().GetSyncedSequence());
    // The interval has to outlast every reading below: by the last one 60.75 s have passed, about
    // 128 s of sequence time at 2.1, far short of 1000.
    walk->AppendInterval(1000);
    EXPECT_NEAR(walk->TimeScale(), 1.1f, 1e-5);

    manager().ActivateBooster();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(manager().IsBoosterActive());
    EXPECT_FALSE(manager().CanActivateBooster());
    EXPECT_NEAR(manager().BoosterTimeLeft().TotalSeconds(), 60, 1e-6);
    EXPECT_NEAR(walk->TimeScale(), 2.1f, 1e-5);
    EXPECT_TRUE(log.Contains("<color=green>[EVENT]</color> BoosterManagerActivate -> Location1 -> Stage"));

    // At 59.5 s the booster's 60 s are not over, so the only change counted is still the
    // activation.
    Run(59.5, 0.25);
    EXPECT_EQ(changes, 1);
    Run(1.25, 0.25);  // over by 0.75 s: the next one-second check sees it
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(manager().IsBoosterActive());
    EXPECT_TRUE(manager().HasCooldown());
    EXPECT_FALSE(manager().CanActivateBooster());
    EXPECT_NEAR(walk->TimeScale(), 1.1f, 1e-5);
    // The cool-down counts from the moment the booster ended, not from the check that noticed it.
    // That leaves 239.25 s, and the tolerance of 0.3 would reject a full 240.
    EXPECT_NEAR(manager().CooldownLeft().TotalSeconds(), 240 - 0.75, 0.3);

    // This ends 300.75 s after the activation, past 60 + 240. The end of the cool-down makes the
    // booster available again but raises no state change, so the count stays at 2.
    Run(240, 0.5);
    EXPECT_FALSE(manager().HasCooldown());
    EXPECT_TRUE(manager().CanActivateBooster());
    EXPECT_EQ(changes, 2);
}

TEST_F(ManagerTest, ALevelUpSpeedsUpRunningSequencesAtOnce) {
    // The sequence exists before the upgrade, so the new 1.2 has to reach a sequence already under
    // way, with no frame run in between.
    SequenceHandle walk(stage().GetSyncedSequence());
    walk->AppendInterval(1000);
    manager().Upgrade();
    EXPECT_EQ(manager().Level(), 2);
    EXPECT_NEAR(walk->TimeScale(), 1.2f, 1e-5);
    EXPECT_DOUBLE_EQ(manager().UpgradePrice(), 390);
    EXPECT_TRUE(log.Contains("<color=green>[EVENT]</color> ManagerUpgrade -> Location1 -> Stage1 -> Level2"));
}

TEST_F(ManagerTest, HiringAStageManagerAsksForTheAdvertAndThePilotDoesNot) {
    int unlocked = 0;
    manager().OnUnlocked.Subscribe(manager().Life(), [&] { ++unlocked; });
    manager().Unlock();
    EXPECT_TRUE(manager().IsUnlocked());
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(log.Count("ShowStagePurchaseInter: location: stagePurchase"), 1);

    SchoolManager& pilot = Pilot();
    pilot.Unlock();
    pilot.Upgrade();
    EXPECT_TRUE(pilot.IsUnlocked());
    // The count is still the one from the stage manager, which shows that neither the pilot's
    // hiring nor its upgrade added a request.
    EXPECT_EQ(log.Count("ShowStagePurchaseInter: location: stagePurchase"), 1);
    EXPECT_TRUE(log.Contains("ManagerUpgrade -> Location1 -> FlyingSchool -> Level2"));
    // Each keeps its own keys.
    EXPECT_EQ(manager().Level(), 1);
    EXPECT_TRUE(SaveModule::LocalKeyExists("school_manager_level"));
    EXPECT_TRUE(SaveModule::LocalKeyExists("stage_0_manager_is_unlocked"));
}

TEST_F(ManagerTest, AMissingBalanceRecordLeavesTheManagerOutOfReachWithOneLine) {
    StageManager::_parameters.clear();
    // Six price reads must leave a single log line. An infinite price keeps hiring and upgrading
    // beyond any number of coins.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isinf(manager().Params().hirePrice));
        EXPECT_TRUE(std::isinf(manager().UpgradePrice()));
    }
    EXPECT_EQ(
        log.Count("[Manager] Stage1 cannot be hired or upgraded: stage_managers_params[0] does not exist"),
        1);
}

class ManagerViewTest : public WorldFixture {
protected:
    void SetUp() override {
        BuildStage(0);
        StartGame();
    }
    // Paths start at the manager's own object. The result is dereferenced unchecked, so a path
    // must name an existing child.
    GameObject& Part(const char* path) { return *manager().GetGameObject().FindChild(path); }
    std::string Text(const char* path) { return Part(path).GetComponent<TextRenderer>()->Text(); }
    bool Shown(const char* path) { return Part(path).ActiveSelf(); }
};

TEST_F(ManagerViewTest, TheReminderFollowsTheHireRankAndTheCoinsAtOnce) {
    EXPECT_EQ(Text("Level"), "Lvl: 1/10");
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_FALSE(Shown("Hired"));
    EXPECT_FALSE(Shown("Reminder"));

    // The coins already reach the price here, so the rank alone holds the reminder back. Each
    // change below must show without running a frame.
    currency->Coins().SetCurrent(150);
    EXPECT_FALSE(Shown("Reminder"));  // rank 1, hired from rank 2
    experience->SetRank(2);
    EXPECT_TRUE(Shown("Reminder"));
    currency->Coins().SetCurrent(149.9);
    EXPECT_FALSE(Shown("Reminder"));
}

TEST_F(ManagerViewTest, TheBadgeShowsTheBoosterStateOfAHiredManager) {
    manager().Unlock();
    EXPECT_FALSE(Shown("Locked"));
    EXPECT_TRUE(Shown("Hired"));
    EXPECT_TRUE(Shown("Hired/Boost"));
    EXPECT_FALSE(Shown("Hired/Active"));

    auto& boost = *Part("Hired/Boost").GetComponent<FakeTapButton>();
    EXPECT_EQ(boost.cue, "boosterActivation");
    boost.tapped.Invoke();
    EXPECT_TRUE(manager().IsBoosterActive());
    EXPECT_FALSE(Shown("Hired/Boost"));
    EXPECT_TRUE(Shown("Hired/Active"));
    EXPECT_FALSE(Shown("Hired/Cooldown"));

    // With 49.5 s left the badge still reads 50: between payouts its text waits for the badge's
    // own clock.
    Run(10.5, 0.5);
    EXPECT_EQ(Text("Hired/Active/Text"), ToGameFormat(TimeSpan::FromSeconds(50), true));
    Run(51, 0.5);
    EXPECT_FALSE(Shown("Hired/Active"));
    EXPECT_TRUE(Shown("Hired/Cooldown"));
    EXPECT_FALSE(Shown("Hired/Boost"));

    manager().Upgrade();
    EXPECT_EQ(Text("Level"), "Lvl: 2/10");
}

// A payout refreshes the badge without its clock: the reminder appears on the payout that reaches the
// hire price, and the booster's time moves on once a new second shows, however close the payouts come.
TEST_F(ManagerViewTest, APayoutShowsTheReminderAndANewSecondAtOnce) {
    // With the rank met first, the coins alone decide the reminder: 149.9 hides it, 150 shows it,
    // and spending 1 hides it again.
    experience->SetRank(2);
    currency->Coins().SetCurrent(100);
    currency->Coins().Add(49.9, false);
    EXPECT_FALSE(Shown("Reminder"));
    currency->Coins().Add(0.1, false);
    EXPECT_TRUE(Shown("Reminder")) << "the payout that reaches 150";
    ASSERT_TRUE(currency->Coins().Spend(1));
    EXPECT_FALSE(Shown("Reminder"));

    // The terms are read again when the location is ready: a new price counts from the next payout.
    StageManager::_parameters[0][0].hirePrice = 400;
    manager().GetGameObject().GetComponent<StageManagerView>()->RefreshState();
    // The balance goes from 149 to 349, short of the new 400; the next 51 coins bring it to
    // exactly 400, which is enough.
    currency->Coins().Add(200, false);
    EXPECT_FALSE(Shown("Reminder"));
    currency->Coins().Add(51, false);
    EXPECT_TRUE(Shown("Reminder"));

    manager().Unlock();
    Part("Hired/Boost").GetComponent<FakeTapButton>()->tapped.Invoke();
    EXPECT_EQ(Text("Hired/Active/Text"), "1m 0s");
    const struct {
        double seconds;  // the device clock moves; no game time passes, so the badge's own clock waits
        const char* shown;
    } cases[] = {{5.3, "54s"}, {0.5, "54s"}, {0.3, "53s"}, {52.4, "1s"}, {2.0, "0s"}};
    // The advances add up: 54.7, 54.2, 53.9 and 1.5 s remain, each cut down to whole seconds. The
    // last row is 0.5 s past the end and reads 0s.
    for (const auto& c : cases) {
        engine->Clock().Advance(c.seconds);
        currency->Coins().Add(1, false);
        EXPECT_EQ(Text("Hired/Active/Text"), c.shown) << "after " << c.seconds << " s more";
    }
    EXPECT_FALSE(Shown("Hired/Active"));
    EXPECT_TRUE(Shown("Hired/Cooldown"));
    // The cool-down is 0.5 s old, so 239.5 s remain and are cut to 3m 59s.
    EXPECT_EQ(Text("Hired/Cooldown/Text"), "3m 59s");
}

TEST_F(ManagerViewTest, TheOpenButtonAsksForThisManagersWindow) {
    StageManager* asked = nullptr;
    // The signal belongs to the view class, not to one view, so the handler records which manager
    // was passed and the test compares addresses.
    StageManagerView::OnWindowRequested().Subscribe(manager().Life(), [&](StageManager& m) { asked = &m; });
    Part("Open").GetComponent<FakeTapButton>()->tapped.Invoke();
    EXPECT_EQ(asked, &manager());
}

}  // namespace
}  // namespace pv::test
