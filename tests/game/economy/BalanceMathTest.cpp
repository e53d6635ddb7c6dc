/*
 * Checks the numbers that nests, reception desks and the flying school derive from their level.
 * The fixture fills the static balance tables, and Create then picks the record for the current
 * location and, for nests and desks, the stage index. The resulting objects give times, profits
 * and prices, and store their level and upgrade method through SaveModule. Faulty tables must make
 * Create return null and log one line that names the bad entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "EconomyFixture.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"

namespace pv {
namespace {

using P = MultiplicableBalanceParameters;
// The price of something that cannot be bought, so no amount of coins reaches it.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The math object asks the stage again at each price query, so a test can change purchased after
// Create. The fake must therefore outlive the object made from it.
struct FakeStage : INestsStage {
    int index = 0;
    int purchased = 0;
    int StageIndex() const override { return index; }
    int PurchasedNests() const override { return purchased; }
};

struct FakeDesk : IReceptionDesk {
    int index = 0;
    int unlocked = 1;
    int StageIndex() const override { return index; }
    int UnlockedBirdsCount() const override { return unlocked; }
};

// Each nest costs ten times the one before: a first price of 70 gives 70, 700 and 7000. The
// upgrade rate is keyed by level 1, the lowest level allowed.
NestsBalanceParameters NestsRecord(double firstNestPrice) {
    NestsBalanceParameters r;
    r.nestsPrices = {firstNestPrice, firstNestPrice * 10, firstNestPrice * 100};
    r.baseUpgradePrice = 100;
    r.parameters = {{1, {1.5f}}};
    return r;
}

// The arguments of P are the profit growth, the upgrade price growth and a one-time multiplier,
// where 0 means no jump. The record of level 1 holds up to level 4, and the record of level 5
// takes over from there. birdsPrices leaves out the first bird, which has a fixed price.
ReceptionBalanceParameters ReceptionRecord(double baseProfit) {
    ReceptionBalanceParameters r;
    r.baseServiceProfit = baseProfit;
    r.baseUpgradePrice = 40;
    r.birdsPrices = {300, 3000};
    r.parameters = {{1, P(1.5f, 1.25f, 0)}, {5, P(1.0f, 2.0f, 4)}};
    return r;
}

// Profit doubles with each level and the upgrade price grows by half: 5, 10, 20 and 60, 90 for a
// base profit of 5.
FlyingSchoolBalanceParameters SchoolRecord(double baseProfit) {
    FlyingSchoolBalanceParameters r;
    r.baseSchoolProfit = baseProfit;
    r.baseUpgradePrice = 60;
    r.parameters = {{1, P(2, 1.5f, 0)}};
    return r;
}

// Two locations of two stages each; location 1 pays ten times more.
class BalanceMath : public test::EconomyFixture {
protected:
    // The tables are static and would carry over from one test to the next, so all of them are
    // filled again here. That also lets a test call SetUp once more to undo its own damage.
    void SetUp() override {
        EconomyFixture::SetUp();
        // The first index is the location and the second the stage, so [0][1] starts at 70 and
        // [1][0] at 500.
        NestsMath::_nestsParams = {{NestsRecord(50), NestsRecord(70)}, {NestsRecord(500), NestsRecord(700)}};
        NestsMath::_nestsMaxLevel = 50;
        NestsMath::_baseHatchingTime = 10;
        NestsMath::_minHatchingTime = 2;
        NestsMath::_baseGrowingUpTime = 20;
        NestsMath::_minGrowingUpTime = 4;
        NestsMath::_baseLayingTime = 5;
        NestsMath::_minLayingTime = 1;
        ReceptionMath::_receptionsParams = {{ReceptionRecord(2), ReceptionRecord(3)},
                                            {ReceptionRecord(20), ReceptionRecord(30)}};
        ReceptionMath::_receptionMaxLevel = 10;
        ReceptionMath::birdProfitBonus = 0.25f;
        ReceptionMath::_baseClientArrivalTime = 8;
        ReceptionMath::_minClientArrivalTime = 2;
        ReceptionMath::_baseServiceTime = 3;
        ReceptionMath::_minServiceTime = 1;
        // The school has no stages: one record for each location.
        FlyingSchoolMath::_balanceParams = {SchoolRecord(5), SchoolRecord(50)};
        FlyingSchoolMath::_flyingSchoolMaxLevel = 20;
        // Speed rises towards its limit while the times fall towards theirs, hence a maximum here
        // and minimums elsewhere.
        FlyingSchoolMath::_baseBusSpeedPerUnit = 1;
        FlyingSchoolMath::_maxBusSpeedPerUnit = 5;
        FlyingSchoolMath::_baseLearningTime = 12;
        FlyingSchoolMath::_minLearningTime = 3;
    }

    FakeStage stage;
    FakeDesk desk;
};

// A time is base - (base - minimum) * level / maximum level. Hatching at level 1 of 50 takes 10 -
// 8 / 50 = 9.84, and at level 25 it takes 10 - 4 = 6.
TEST_F(BalanceMath, NestTimesRunFromBaseToMinimumOverTheLevels) {
    auto nests = NestsMath::Create(stage);
    ASSERT_TRUE(nests);
    EXPECT_FLOAT_EQ(nests->HatchingTime(), 9.84f);  // level 1 already takes its share
    EXPECT_FLOAT_EQ(nests->GetHatchingTime(25), 6);
    EXPECT_FLOAT_EQ(nests->GetGrowingUpTime(25), 12);
    EXPECT_FLOAT_EQ(nests->GetLayingTime(25), 3);
    nests->SetLevel(50);
    // Compared exactly, unlike the values above: the top level must land on the minimum with no
    // rounding left over.
    EXPECT_EQ(nests->HatchingTime(), 2);
    EXPECT_EQ(nests->GrowingUpTime(), 4);
    EXPECT_EQ(nests->LayingTime(), 1);
}

TEST_F(BalanceMath, NestsKeysPricesAndNextNest) {
    stage.index = 1;
    auto nests = NestsMath::Create(stage);
    ASSERT_TRUE(nests);
    EXPECT_EQ(nests->Name(), "nests_1");
    EXPECT_EQ(nests->GetUpgradePrice(1), 100);
    EXPECT_EQ(nests->GetUpgradePrice(2), 150);
    // Two levels on top of the starting level 1 give the 3 read back below.
    nests->Upgrade(2);
    nests->SetUpgradeMethod(UpgradeMethod::Max);
    // The level is saved per location and stage, as the prefix L_0 and the name nests_1 show. The
    // upgrade method has one key shared by all nests.
    EXPECT_EQ(SaveModule::SaveFile().LoadValue<int>("L_0nests_1_level", 0), 3);
    EXPECT_EQ(SaveModule::SaveFile().LoadValue<UpgradeMethod>("nests_upgrade_method", UpgradeMethod::One),
              UpgradeMethod::Max);

    EXPECT_EQ(nests->NestNestPrice(), 70);
    stage.purchased = 2;
    // The number of purchased nests is the index of the next price: entry 2 of stage 1 is 70 *
    // 100.
    EXPECT_EQ(nests->NestNestPrice(), 7000);
    stage.purchased = 3;  // past the list: cannot be bought, reported once
    EXPECT_EQ(nests->NestNestPrice(), kInfinity);
    EXPECT_EQ(nests->NestNestPrice(), kInfinity);
    EXPECT_EQ(log.Count("nests_params[0][1].nestsPrices has no entry 3"), 1);
}

TEST_F(BalanceMath, RecordsComeFromTheCurrentLocation) {
    // Create takes no location argument but reads it from SaveModule, so it has to be set first.
    SaveModule::SetCurrentLocation(1);
    stage.index = 1;
    desk.index = 1;
    EXPECT_EQ(NestsMath::Create(stage)->NestNestPrice(), 700);
    EXPECT_EQ(ReceptionMath::Create(desk)->ServiceProfit(), 30);
    EXPECT_EQ(FlyingSchoolMath::Create()->Profit(), 50);
    // The addresses are compared: the result points into the static table and is not a copy, so
    // refilling the table affects whoever holds it.
    EXPECT_EQ(NestsMath::Create(stage)->CurrentParams(), &NestsMath::_nestsParams[1]);
}

// The first bird costs 1 coin whatever the table says. After that the index is the unlocked count
// minus one, so one unlocked bird reads entry 0, which is 300.
TEST_F(BalanceMath, ReceptionBirdPricesStartAtOneCoin) {
    auto reception = ReceptionMath::Create(desk);
    ASSERT_TRUE(reception);
    const double expected[] = {1, 300, 3000};
    for (int unlocked = 0; unlocked < 3; ++unlocked) {
        desk.unlocked = unlocked;
        EXPECT_EQ(reception->NextBirdPrice(), expected[unlocked]) << unlocked;
    }
    desk.unlocked = 3;  // all kinds unlocked: nothing left to offer
    EXPECT_EQ(reception->NextBirdPrice(), kInfinity);
    // Three unlocked birds ask for entry 3 - 1 = 2, one past the two prices in the list.
    EXPECT_EQ(log.Count("receptions_params[0][0].birdsPrices has no entry 2"), 1);
}

TEST_F(BalanceMath, ServiceProfitByLevelAndUnlockedKinds) {
    auto reception = ReceptionMath::Create(desk);
    ASSERT_TRUE(reception);
    // 2 x 1.5 per level, x4 at level 5, then x1.
    EXPECT_EQ(reception->ServiceProfits(), (std::vector<double>{2, 3, 4.5, 6.75, 27, 27, 27, 27, 27, 27}));
    // Levels 2 to 4 each grow the price by 1.25, and level 5 already uses the rate 2 of its own
    // record: 40 * 1.953125 * 2 = 156.25.
    EXPECT_EQ(reception->GetUpgradePrice(5), 40 * 1.25 * 1.25 * 1.25 * 2);

    // The factor is 1 + bonus * (unlocked - 1), never below 1. Three kinds at 0.25 give 1.5, so
    // the level 2 profit of 3 becomes 4.5. Three kinds at -0.5 would give 0 and are held at 1.
    struct Case {
        int unlocked;
        float bonus;
        double factor;
    };
    const Case cases[] = {
        {1, 0.25f, 1.0}, {2, 0.25f, 1.25},
        {3, 0.25f, 1.5}, {0, 0.25f, 1.0},  // no kind yet: the bonus would be negative and is floored
        {3, -0.5f, 1.0},                   // a negative bonus leaves the profit unchanged
    };
    for (const auto& c : cases) {
        desk.unlocked = c.unlocked;
        // Set after Create on purpose: the bonus is read at each call, not stored in the object.
        ReceptionMath::birdProfitBonus = c.bonus;
        EXPECT_EQ(reception->GetServiceProfit(2), 3 * c.factor) << c.unlocked << " kinds, bonus " << c.bonus;
    }
}

TEST_F(BalanceMath, ReceptionTimesAndKeys) {
    desk.index = 1;
    auto reception = ReceptionMath::Create(desk);
    ASSERT_TRUE(reception);
    EXPECT_EQ(reception->Name(), "reception_1");
    // Half of the 10 levels covers half of the range: 8 - 6 / 2 = 5 for arrival and 3 - 2 / 2 = 2
    // for service.
    EXPECT_FLOAT_EQ(reception->GetClientArrivalTime(5), 5);
    EXPECT_FLOAT_EQ(reception->GetServiceTime(5), 2);
    reception->Upgrade(9);
    EXPECT_EQ(SaveModule::SaveFile().LoadValue<int>("L_0reception_1_level", 0), 10);
    EXPECT_TRUE(reception->IsMaxed());
    EXPECT_EQ(reception->ClientArrivalTime(), 2);
    EXPECT_EQ(reception->ServiceTime(), 1);
    reception->SetUpgradeMethod(UpgradeMethod::Max);
    EXPECT_TRUE(SaveModule::GlobalKeyExists("reception_upgrade_method"));
}

TEST_F(BalanceMath, SchoolProfitBusSpeedAndLearningTime) {
    auto school = FlyingSchoolMath::Create();
    ASSERT_TRUE(school);
    EXPECT_EQ(school->Profit(), 5);
    EXPECT_EQ(school->GetProfit(3), 20);
    // Level 1 of 20 already has its share: 1 + 4 / 20 = 1.2 for the speed and 12 - 9 / 20 = 11.55
    // for the time.
    EXPECT_FLOAT_EQ(school->BusSpeedPerUnit(), 1.2f);
    EXPECT_FLOAT_EQ(school->LearningTime(), 11.55f);
    EXPECT_EQ(school->GetUpgradePrice(2), 90);

    school->Upgrade(19);
    EXPECT_EQ(SaveModule::SaveFile().LoadValue<int>("L_0flying_school_level", 0), 20);
    EXPECT_EQ(school->BusSpeedPerUnit(), 5);  // the maximum speed at the maximum level
    EXPECT_EQ(school->LearningTime(), 3);
    school->SetUpgradeMethod(UpgradeMethod::Max);
    EXPECT_TRUE(SaveModule::GlobalKeyExists("flying_school_upgrade_method"));

    // A save past the table (a lowered maximum) earns the top level's profit.
    school->SetLevel(40);
    EXPECT_EQ(school->Profit(), school->GetProfit(20));
}

// Every balance fault stops only the element it concerns, with one line naming the key and index.
TEST_F(BalanceMath, BadBalanceStopsTheElementWithOneLine) {
    // spoil damages the freshly filled tables, and line is the part of the log text that must name
    // the damage. Location and stage choose the record that Create looks up.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int location;
        int stage;
        const char* line;
    };
    const Case cases[] = {
        {"location past the list", [] {}, 2, 0,
         "Nests of location 2, stage 0 cannot load: nests_params[2] does not exist (the list has 2 entries)"},
        {"stage past the list", [] {}, 0, 2,
         "Nests of location 0, stage 2 cannot load: nests_params[0][2] does not exist (the list has 2 "
         "entries)"},
        {"nothing filled yet", [] { NestsMath::_nestsParams.clear(); }, 0, 0,
         "nests_params[0] does not exist (the list has 0 entries)"},
        {"no upgrade records", [] { NestsMath::_nestsParams[0][1].parameters.clear(); }, 0, 1,
         "nests_params[0][1].parameters has no entries"},
        {"negative start price", [] { NestsMath::_nestsParams[0][0].baseUpgradePrice = -1; }, 0, 0,
         "nests_params[0][0].baseUpgradePrice is negative"},
        {"negative nest price", [] { NestsMath::_nestsParams[0][0].nestsPrices[1] = -5; }, 0, 0,
         "nests_params[0][0].nestsPrices[1] is negative"},
        {"negative rate", [] { NestsMath::_nestsParams[0][0].parameters[1].upgradesGrowthRate = -2; }, 0, 0,
         "nests_params[0][0].parameters[1].upgradesGrowthRate is negative"},
        {"level key 0", [] { NestsMath::_nestsParams[0][0].parameters[0] = {1}; }, 0, 0,
         "nests_params[0][0].parameters has level 0; levels start at 1"},
        {"max level 0", [] { NestsMath::_nestsMaxLevel = 0; }, 0, 0,
         "nests_max_level is 0 (must be 1 to 100000)"},
        {"max level huge", [] { NestsMath::_nestsMaxLevel = 2000000000; }, 0, 0,
         "nests_max_level is 2000000000"},
        {"negative time", [] { NestsMath::_baseHatchingTime = -3; }, 0, 0,
         "base_hatching_time is -3 (must be 0 or more)"},
    };
    for (const auto& c : cases) {
        // Restores the tables damaged by the case before, so that one fault is present at a time.
        SetUp();
        c.spoil();
        SaveModule::SetCurrentLocation(c.location);
        stage.index = c.stage;
        // Cleared last, so that the count below covers just what Create logs.
        log.Clear();
        EXPECT_EQ(NestsMath::Create(stage), nullptr) << c.what;
        // An ASSERT, because the checks after it read Lines()[0].
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.what;
        // rfind with position 0 finds the text at the very start or not at all, so this is a
        // prefix check.
        EXPECT_EQ(log.Lines()[0].text.rfind("[Balance] Nests of location ", 0), 0u) << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what << ": " << log.Lines()[0].text;
    }
}

TEST_F(BalanceMath, BadBalanceOfDesksAndSchool) {
    desk.index = 5;
    EXPECT_EQ(ReceptionMath::Create(desk), nullptr);
    EXPECT_TRUE(
        log.Contains("[Balance] Reception of location 0, stage 5 cannot load: receptions_params[0][5] "
                     "does not exist (the list has 2 entries)"));
    desk.index = 0;
    ReceptionMath::_receptionsParams[0][0].birdsPrices = {-1};
    EXPECT_EQ(ReceptionMath::Create(desk), nullptr);
    EXPECT_TRUE(log.Contains("receptions_params[0][0].birdsPrices[0] is negative"));
    // The price is made valid again, or its fault would still be there beside the multiplier's.
    ReceptionMath::_receptionsParams[0][0].birdsPrices = {1};
    // The 5 is the level used as the map key, not a position in a list, and the log line names it
    // the same way.
    ReceptionMath::_receptionsParams[0][0].parameters[5].multiplier = -1;
    EXPECT_EQ(ReceptionMath::Create(desk), nullptr);
    EXPECT_TRUE(log.Contains("receptions_params[0][0].parameters[5].multiplier is negative"));

    SaveModule::SetCurrentLocation(3);
    EXPECT_EQ(FlyingSchoolMath::Create(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Balance] Flying school of location 3 cannot load: flying_school_params[3] does "
                     "not exist (the list has 2 entries)"));
    // Back to a location that has a record, so that Create gets as far as checking the speed.
    SaveModule::SetCurrentLocation(0);
    // Zero is allowed for a time, whose rule is 0 or more, but not for the speed.
    FlyingSchoolMath::_baseBusSpeedPerUnit = 0;  // a bus that never arrives
    EXPECT_EQ(FlyingSchoolMath::Create(), nullptr);
    EXPECT_TRUE(log.Contains("base_bus_speed_per_unit is 0 (must be more than 0)"));
    // Three failed desks and two failed schools, one line for each.
    EXPECT_EQ(log.Count("[Balance]"), 5);
}

}  // namespace
}  // namespace pv
