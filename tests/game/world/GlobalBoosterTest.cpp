/*
 * Checks that the booster multiplies coin payments while experience stays plain, and that its
 * remaining time survives a restart. SetUpWorld puts the first stage and the school under
 * managers, so payments arrive without taps, and stores the booster. RunAndAccount then plays for
 * a while and sorts the wallet's changes by the profit they match. The first test alternates such
 * runs with jumps of the device clock; the restart test builds a second game on the same file
 * system instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameScenario.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Reception.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/StageManager.hpp"

namespace pv::test {
namespace {

// The shipped game with the first stage and the school run by their managers, and a ledger of every
// coin paid: each payment is the desk's or the school's profit times the booster's multiplier.
class GlobalBoosterTest : public GameScenario {
protected:
    // Counts payments, not coins. A wallet change that matches neither product exactly, a purchase
    // included, lands in unexplained.
    struct Ledger {
        int desk = 0, school = 0, unexplained = 0;
    };

    // A failed ASSERT leaves just this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void SetUpWorld() {
        ASSERT_NO_FATAL_FAILURE(BootToReady());
        SkipTutorial();
        BuyStage(stage(0));
        ASSERT_FALSE(DrawKind(desk()).empty());
        ASSERT_NO_FATAL_FAILURE(HireManager(manager()));
        SchoolManager* pilot = School().pilot.Get();
        ASSERT_NE(pilot, nullptr);
        Pay(pilot->Params().hirePrice);
        pilot->Unlock();
        booster = dynamic_cast<BoosterModule*>(GameCore::FindModule("BoosterModule"));
        ASSERT_NE(booster, nullptr);
        // Desk and school must read the same module as the test, or the ledger would judge
        // payments by another multiplier.
        ASSERT_EQ(Reception::_boosterModule, booster);
        ASSERT_EQ(FlyingSchool::_boosterModule, booster);
    }

    // Runs with every payment checked against the multiplier of its moment.
    Ledger RunAndAccount(double seconds) {
        Ledger ledger;
        Currency& coins = Wallet().Coins();
        double last = coins.Current();
        double lastExperience = Experience();
        // Moving last forward inside the handler makes the next difference a single payment.
        Subscription watch = coins.OnCurrentAmountChange.Subscribe([&] {
            const double paid = coins.Current() - last;
            last = coins.Current();
            const double m = booster->CurrentMultiplier();
            const double deskBase = desk().MathParams()->ServiceProfit();
            const double schoolBase = School().MathParams()->Profit();
            // The match is exact, without tolerance. The desk is tried first, so if both products
            // were equal the payment would count as the desk's.
            if (paid == deskBase * m)
                ++ledger.desk;
            else if (paid == schoolBase * m)
                ++ledger.school;
            else
                ++ledger.unexplained;
        });
        // Experience counts the plain profit whatever the booster does.
        Subscription learn = Ranks().OnExperienceChange.Subscribe([&] {
            const double gained = Experience() - lastExperience;
            lastExperience = Experience();
            if (gained > 0) {
                EXPECT_TRUE(gained == desk().MathParams()->ServiceProfit() ||
                            gained == School().MathParams()->Profit())
                    << gained;
            }
        });
        Run(seconds, 0.05);
        return ledger;
    }

    // Moves the clock without playing any frames, so nothing is paid during the jump.
    void JumpClock(double minutes) {
        Engine& engine = game->GetEngine();
        engine.Clock().Set(engine.Clock().Now().AddSeconds(minutes * 60));
    }

    // Null until SetUpWorld has run.
    BoosterModule* booster = nullptr;
};

TEST_F(GlobalBoosterTest, DesksAndTheSchoolPayExactlyTripleWhileItRuns) {
    ASSERT_NO_FATAL_FAILURE(SetUpWorld());
    const Ledger plain = RunAndAccount(90);
    EXPECT_GT(plain.desk, 3);
    EXPECT_GT(plain.school, 3);
    EXPECT_EQ(plain.unexplained, 0);

    booster->AddTime();
    EXPECT_FLOAT_EQ(booster->CurrentMultiplier(), 3);
    EXPECT_EQ(desk().ServiceProfit(), desk().MathParams()->ServiceProfit() * 3);
    const Ledger boosted = RunAndAccount(90);
    EXPECT_GT(boosted.desk, 3);
    EXPECT_GT(boosted.school, 3);
    EXPECT_EQ(boosted.unexplained, 0);

    // A forward jump of the device clock eats into it; past its end the payments are plain again.
    JumpClock(20);
    EXPECT_TRUE(booster->IsActive());
    // One AddTime grants 30 minutes; 20 jumped and 1.5 played leave 8.5.
    EXPECT_NEAR(booster->TimeLeft().TotalMinutes(), 30 - 20 - 90.0 / 60, 0.01);
    // With 9 more minutes the total is 30.5, half a minute past the end before the run starts.
    JumpClock(9);
    const Ledger after = RunAndAccount(60);
    EXPECT_FALSE(booster->IsActive());
    EXPECT_GT(after.desk + after.school, 3);
    EXPECT_EQ(after.unexplained, 0) << "payments around the end follow the multiplier of their moment";
}

// The booster's end is a saved date: a restart of the game finds it running.
TEST_F(GlobalBoosterTest, RunsOnAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    auto* first = dynamic_cast<BoosterModule*>(GameCore::FindModule("BoosterModule"));
    ASSERT_NE(first, nullptr);
    first->AddTime();
    // The second call adds to the time left instead of restarting it: 60 minutes in all.
    first->AddTime();
    game->Quit();
    const DateTime quitAt = game->GetEngine().Clock().Now();

    // Plain assignment would build the new harness while the old one still lives.
    game.reset();
    game = std::make_unique<GameHarness>(fs);
    game->GetEngine().Clock().Set(quitAt.AddSeconds(25 * 60));
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    auto* again = dynamic_cast<BoosterModule*>(GameCore::FindModule("BoosterModule"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsActive());
    // 35 minutes less 1.1 s, with a tolerance of 0.6 s.
    EXPECT_NEAR(again->TimeLeft().TotalMinutes(), 60 - 25 - 1.1 / 60, 0.01);
    EXPECT_FLOAT_EQ(Reception::_boosterModule->CurrentMultiplier(), 3);
}

}  // namespace
}  // namespace pv::test
