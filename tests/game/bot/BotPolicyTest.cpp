/*
 * Checks the bot's buying decisions against hand-built observations, with no engine or game
 * running. A few builder functions produce typical situations, most of them by copying
 * PastTheOpening and changing some fields, and each test adjusts a copy further. One table
 * compares the single action that Choose returns with the expected one. The other tests look at
 * the numbers behind such choices: modelled income, the value of a purchase, the school's
 * capacity, and the observation Apply predicts after a purchase. Expected incomes are mostly
 * worked out by hand from the builders' values, so changing a builder's number can shift results
 * in several tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/bot/BotPolicy.hpp"

namespace pv {
namespace {

// Prices and profits grow with scale while cycle, arrival and service times stay the same. A stage
// of scale 3 therefore costs and pays three times as much per bird but sends birds at the same
// rate. Cases rely on the scaled prices: the manager of the scale 3 stage costs 150 * 3 = 450.
BotStageFacts OpenStage(int index, double scale) {
    BotStageFacts s;
    s.index = index;
    s.unlocked = true;
    s.canUnlock = false;
    s.unlockPrice = 100 * scale;
    s.reachable = true;
    s.kinds = 2;
    s.kindPrice = 150 * scale;
    s.nests = 2;
    s.maxNests = 4;
    s.nestPrice = 40 * scale;
    s.nestsLevel = {2, false, 10 * scale, 1};
    s.cycle = 9.8f;
    s.nextCycle = 9.6f;
    s.deskLevel = {2, false, 12 * scale, 1};
    s.profit = 2.6 * scale;
    s.nextProfit = 2.7 * scale;
    s.arrival = s.nextArrival = 3.9f;
    s.service = s.nextService = 2.0f;
    s.manager.hired = true;
    s.manager.canHire = true;
    s.manager.hirePrice = 150 * scale;
    s.manager.upgrade = {1, false, 220 * scale, 1};
    s.manager.speed = 1.1f;
    s.manager.nextSpeed = 1.2f;
    return s;
}

// A player past the first location's opening purchases: two stages running, a third one locked.
BotObservation PastTheOpening() {
    // Coins start at 0, so a case can buy nothing until it sets its own balance. The third stage
    // keeps canUnlock false from OpenStage, which keeps it from being a goal unless a case turns
    // that on.
    BotObservation o;
    o.coins = 0;
    o.rank = 3;
    o.stages = {OpenStage(0, 1), OpenStage(1, 3), OpenStage(2, 9)};
    o.stages[2].unlocked = false;
    o.stages[2].kinds = 0;
    o.school.present = true;
    o.school.level = {2, false, 12, 1};
    o.school.profit = 3.2;
    o.school.nextProfit = 3.4;
    o.school.learning = o.school.nextLearning = 3;
    o.school.pilot.canHire = false;
    o.locations = {{0, true, true, 0}, {1, false, false, 400e6}};
    return o;
}

// The same with the third stage bought too: every stage of the location is open.
BotObservation EveryStageOpen() {
    // The third stage gets one kind along with the unlock, because a stage without a bird would
    // have its first bird bought before anything else.
    BotObservation o = PastTheOpening();
    o.stages[2].unlocked = true;
    o.stages[2].kinds = 1;
    return o;
}

// A new player: ten coins and a locked first stage.
BotObservation NewPlayer() {
    // Only the first stage can be unlocked, and no manager can be hired, so the opening order is
    // tested without those choices. The nests' upgrade at 10 and the desk's at 12 are kept from
    // OpenStage; the cases below set their coins around these two prices.
    BotObservation o = PastTheOpening();
    o.coins = 10;
    o.rank = 1;
    for (BotStageFacts& s : o.stages) {
        s.unlocked = false;
        s.kinds = 0;
        s.nests = 1;
        s.nestsLevel.level = s.deskLevel.level = 1;
        s.manager.hired = false;
        s.manager.canHire = false;
    }
    o.stages[0].canUnlock = true;
    o.stages[0].unlockPrice = 5;
    o.stages[0].kindPrice = 1;
    o.school.level.level = 1;
    return o;
}

// One running stage with everything bought but the pilot; the school trains slower than it could.
BotObservation OnlyThePilotLeft() {
    // With 1e6 coins every price here is covered, so whether the pilot is bought depends on its
    // worth alone. The map is not unlocked either, which rules out the next location as a goal.
    BotObservation o = PastTheOpening();
    o.coins = 1e6;
    o.stages.resize(1);
    BotStageFacts& s = o.stages[0];
    s.kinds = s.maxKinds;
    s.nests = s.maxNests;
    s.nestsLevel.maxed = s.deskLevel.maxed = s.manager.upgrade.maxed = true;
    o.school.level.maxed = true;
    o.school.learning = 3;
    BotManagerFacts& pilot = o.school.pilot;
    pilot.canHire = true;
    pilot.hirePrice = 300;
    pilot.upgrade = {1, false, 450, 1};
    pilot.speed = 1.1f;
    pilot.nextSpeed = 1.2f;
    return o;
}

// Location 2 just bought: it took nearly every coin, and nothing there runs yet.
BotObservation FreshLocation() {
    // The first stage costs 1 so that the 40 coins cover it. The next location costs 300e9, far
    // beyond a player with no income, and must not hold up the first purchases.
    BotObservation o = NewPlayer();
    o.location = 1;
    o.coins = 40;
    o.stages[0].unlockPrice = 1;
    o.mapUnlocked = true;
    o.locations = {{0, true, true, 0}, {1, true, true, 400e6}, {2, false, false, 300e9}};
    return o;
}

// One stage whose desk and nests could send a bird a second, and a bus that fetches far fewer:
// its stop is 30 units up at 5 units a second, so a trip of 4 birds takes 12 s of driving, 3 s of
// boarding and a rest of 1 s.
BotObservation BusLimited() {
    // All speeds are set to 1 and the stage's booster gain to 0, so the times can be used by hand
    // without factors. The school trains a bird in 0.2 s and has a hired pilot, which keeps it
    // from being the limit in place of the bus.
    BotObservation o = PastTheOpening();
    o.stages.resize(1);
    BotStageFacts& s = o.stages[0];
    s.manager.speed = 1;
    s.manager.boostGain = 0;
    s.arrival = s.nextArrival = 1;
    s.service = s.nextService = 0.5f;
    s.nests = s.maxNests = 4;
    s.cycle = 1.5f;
    s.nextCycle = 1;
    s.busPlaces = 4;
    s.busStop = 30;
    s.boarding = 3;
    o.school.learning = o.school.nextLearning = 0.2f;
    o.school.pilot.hired = true;
    o.school.pilot.speed = 1;
    o.school.busSpeed = 5;
    o.school.nextBusSpeed = 10;
    o.school.busCooldown = 1;
    return o;
}

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of BotAction. That is why
// the unnamed namespace is closed before it and opened again after it: inside, the lookup would
// not find it and failures would not print the description.
void PrintTo(const BotAction& a, std::ostream* out) { *out << a.Describe(); }

namespace {

// Lets a case set a price as a number of seconds of modelled income, so the case keeps its meaning
// when the builders' profits or times change.
double policyIncome(const BotObservation& o) { return BotPolicy().IncomePerSecond(o); }

// An expected action of {} means that nothing is done, which is also how saving for something
// shows. The index is the stage or location, and -1 stands for actions that belong to neither,
// such as the rank, the global booster and the school's pilot.
struct Case {
    const char* name;
    std::function<BotObservation()> make;
    BotAction expected;
};

// Each case isolates one rule by setting the coins just at or just below a price, or by making
// everything affordable so that only the order of preference decides.
TEST(BotPolicy, ChoosesWhatAnAttentivePlayerWould) {
    const Case cases[] = {
        {"a new player buys the first stage", NewPlayer, {BotActionKind::UnlockStage, 0}},
        {"then its first bird",
         [] {
             BotObservation o = NewPlayer();
             o.coins = 5;
             o.stages[0].unlocked = true;
             return o;
         },
         {BotActionKind::DrawKind, 0}},
        {"then saves for the desk before the cheaper nest upgrade, as the opening teaches",
         [] {
             BotObservation o = NewPlayer();
             o.coins = 11;  // the nests' 10 is affordable, the desk's 12 is not
             o.stages[0].unlocked = true;
             o.stages[0].kinds = 1;
             return o;
         },
         {}},
        {"an opening step the rank does not allow yet gives way to other buys",
         [] {
             BotObservation o = PastTheOpening();
             // The 200 coins would cover the hire at 150, so it is canHire alone that blocks this
             // step. The policy must not sit and save for something that money cannot buy yet.
             o.stages[0].manager.hired = false;
             o.stages[0].manager.canHire = false;
             o.coins = 200;
             return o;
         },
         {BotActionKind::BuyNest, 1}},
        {"a waiting rank-up is claimed before anything is bought",
         [] {
             BotObservation o = PastTheOpening();
             o.rankWaiting = true;
             o.coins = 1e9;
             return o;
         },
         {BotActionKind::ClaimRank, -1}},
        {"a hired manager's ready booster is started",
         [] {
             BotObservation o = PastTheOpening();
             o.stages[1].manager.canBoost = true;
             return o;
         },
         {BotActionKind::ActivateBooster, 1}},
        {"the global booster is started again once it has run out",
         [] {
             BotObservation o = PastTheOpening();
             // The second value is the minutes left, 0 here, and the fourth is the income factor.
             // The last one says whether an advert can be watched; the next case differs in that
             // flag and must go on shopping.
             o.booster = {true, 0, 30, 3, true};
             return o;
         },
         {BotActionKind::GlobalBooster, -1}},
        {"with no advert to watch the shop goes on",
         [] {
             BotObservation o = PastTheOpening();
             o.booster = {true, 0, 30, 3, false};
             o.coins = 1000;
             return o;
         },
         {BotActionKind::BuyNest, 0}},
        {"an unlocked stage without a bird gets its first bird first",
         [] {
             BotObservation o = PastTheOpening();
             o.stages[1].kinds = 0;
             o.coins = 1e6;
             return o;
         },
         {BotActionKind::DrawKind, 1}},
        {"a stage out of reach gets its manager before anything but its bird",
         [] {
             // Out of reach, the stage earns nothing without a manager. The cheaper purchases that
             // 449 coins would cover are passed over, and the bot waits for the hire at 450.
             BotObservation o = PastTheOpening();
             o.stages[1].manager.hired = false;
             o.stages[1].reachable = false;
             o.coins = 449;  // a coin short of the hire price
             return o;
         },
         {}},
        {"and hired once affordable",
         [] {
             BotObservation o = PastTheOpening();
             o.stages[1].manager.hired = false;
             o.stages[1].reachable = false;
             o.coins = 450;
             return o;
         },
         {BotActionKind::HireManager, 1}},
        {"the next stage is saved for when it costs a few minutes of income",
         [] {
             BotObservation o = PastTheOpening();
             o.stages[2].canUnlock = true;
             // The price is 200 seconds of income, and one coin is missing. The income is taken
             // while the stage is still locked, so it does not include what the stage itself would
             // bring.
             o.stages[2].unlockPrice = 200 * policyIncome(o);
             o.coins = o.stages[2].unlockPrice - 1;  // everything else is affordable
             return o;
         },
         {}},
        {"and bought once affordable",
         [] {
             BotObservation o = PastTheOpening();
             o.stages[2].canUnlock = true;
             o.coins = 900;
             o.stages[2].unlockPrice = 900;
             return o;
         },
         {BotActionKind::UnlockStage, 2}},
        {"the next location is bought once affordable, the map is open and every stage here too",
         [] {
             BotObservation o = EveryStageOpen();
             o.mapUnlocked = true;
             o.coins = 400e6;
             return o;
         },
         {BotActionKind::BuyLocation, 1}},
        {"a location is no goal while the map is locked",
         [] {
             BotObservation o = EveryStageOpen();
             o.coins = 400e6;
             return o;
         },
         {BotActionKind::BuyNest, 2}},
        {"nor while a stage here is still locked",
         [] {
             BotObservation o = PastTheOpening();
             o.mapUnlocked = true;
             o.coins = 400e6;
             return o;
         },
         {BotActionKind::BuyNest, 0}},
        // Both stages' third nests add the same share of throughput, and each bird pays the school alike.
        {"the cheaper of two equal nests beats the upgrades",
         [] {
             BotObservation o = PastTheOpening();
             o.coins = 1000;
             return o;
         },
         {BotActionKind::BuyNest, 0}},
        {"a far better buy within a minute of income is waited for",
         [] {
             BotObservation o = PastTheOpening();
             // Of what is left, 11 coins cover only the first stage's nest upgrade at 10.
             // Expecting no action proves that this lesser purchase is passed up for the nest at
             // 12, a single coin away.
             for (BotStageFacts& s : o.stages) s.nestPrice = 1e9;
             o.stages[1].nestsLevel.price = 1e9;
             o.stages[0].nestPrice = 12;  // the best buy; everything else is dearer per coin
             o.coins = 11;
             return o;
         },
         {}},
        // The stage sends 0.28 birds a second and the school trains 0.37: more speed there earns nothing.
        {"the pilot is not hired while the school keeps up with the stages", OnlyThePilotLeft, {}},
        // Only a hired pilot can be upgraded; the hire alone does not speed up the training.
        {"a long waiting list makes the pilot worth hiring",
         [] {
             BotObservation o = OnlyThePilotLeft();
             o.school.waiting = 400;
             return o;
         },
         {BotActionKind::HireManager, -1}},
        {"and then upgrading",
         [] {
             BotObservation o = OnlyThePilotLeft();
             o.school.waiting = 400;
             o.school.pilot.hired = true;
             return o;
         },
         {BotActionKind::UpgradeManager, -1}},
        {"a short waiting list is no backlog",
         [] {
             BotObservation o = OnlyThePilotLeft();
             o.school.waiting = 3;
             return o;
         },
         {}},
        {"a fresh location with no income buys its first stage",
         FreshLocation,
         {BotActionKind::UnlockStage, 0}},
        {"and its first bird",
         [] {
             BotObservation o = FreshLocation();
             o.stages[0].unlocked = true;
             return o;
         },
         {BotActionKind::DrawKind, 0}},
        {"then its opening purchases",
         [] {
             // The 12 coins cover both the desk at 12 and the nests at 10, so the choice shows the
             // opening's order and not just what is affordable. It applies in a later location as
             // in the first one.
             BotObservation o = FreshLocation();
             o.stages[0].unlocked = true;
             o.stages[0].kinds = 1;
             o.coins = 12;
             return o;
         },
         {BotActionKind::UpgradeDesk, 0}},
        {"the next location is saved for when it is within a few minutes of real income",
         [] {
             BotObservation o = EveryStageOpen();
             o.mapUnlocked = true;
             o.coins = 200 * policyIncome(o);
             o.locations[1].price = o.coins + 1;  // nothing else pays for itself in the moment left
             // This is far more than the model predicts, so the model's lower figure decides, and
             // the price stays at about 200 seconds of income.
             o.earnedPerSecond = 100;
             return o;
         },
         {}},
        {"but not when only the model believes so: the player earns far less",
         [] {
             BotObservation o = EveryStageOpen();
             o.mapUnlocked = true;
             o.coins = 200 * policyIncome(o);
             o.locations[1].price = o.coins + 1;
             // Only one coin is missing, as in the case before, so the missing amount cannot be
             // what decides. The whole price is weighed against the real income: at 0.1 a second
             // it takes 2000 seconds for each coin per second the model promises, which is too far
             // away to save for.
             o.earnedPerSecond = 0.1;
             return o;
         },
         {BotActionKind::BuyNest, 2}},
        {"while saving, what pays for itself before the goal is reached is still bought",
         [] {
             BotObservation o = EveryStageOpen();
             o.mapUnlocked = true;
             o.coins = 1000;
             // The missing part takes 280 seconds of income to collect. A purchase that earns back
             // its price within that time does not delay the location, so it is made even though a
             // goal is set.
             o.locations[1].price = 1000 + 280 * policyIncome(o);
             return o;
         },
         {BotActionKind::BuyNest, 2}},
        {"a stage out of reach of the income is not saved for",
         [] {
             BotObservation o = PastTheOpening();
             o.stages[2].canUnlock = true;
             o.coins = 1000;
             o.stages[2].unlockPrice = 1e9;
             return o;
         },
         {BotActionKind::BuyNest, 0}},
        {"nothing is offered: nothing is bought",
         [] {
             BotObservation o = PastTheOpening();
             o.coins = 1e12;
             // Removing the school takes away its upgrade and its pilot, and cutting the list to
             // two drops the locked stage. With the rest maxed, even 1e12 coins must lead to no
             // action.
             o.school.present = false;
             o.stages.resize(2);
             for (BotStageFacts& s : o.stages) {
                 s.kinds = s.maxKinds;
                 s.nests = s.maxNests;
                 s.nestsLevel.maxed = s.deskLevel.maxed = s.manager.upgrade.maxed = true;
             }
             return o;
         },
         {}},
    };
    const BotPolicy policy;
    // One policy object serves all cases, while each make() builds a fresh observation, so no
    // change made for one case reaches the next.
    for (const Case& c : cases) {
        const BotAction chosen = policy.Choose(c.make());
        EXPECT_EQ(chosen, c.expected)
            << c.name << ": chose " << chosen.Describe() << ", expected " << c.expected.Describe();
    }
}

// Income is zero whenever one needed link is missing: a bird kind, or somebody to attend the
// stage. Each check changes a copy of the same single-stage observation, which is first shown to
// earn something.
TEST(BotPolicy, IncomeModelCountsOnlyStagesThatCanRun) {
    const BotPolicy policy;
    BotObservation o = PastTheOpening();
    o.stages.resize(1);
    const double both = policy.IncomePerSecond(o);
    ASSERT_GT(both, 0);

    // An unattended stage out of a finger's reach earns nothing until its manager is hired.
    BotObservation away = o;
    away.stages[0].manager.hired = false;
    away.stages[0].reachable = false;
    // Without the school the result depends on the stage alone, so an exact zero can be expected.
    away.school.present = false;
    EXPECT_EQ(policy.IncomePerSecond(away), 0);
    BotAction hire{BotActionKind::HireManager, 0, away.stages[0].manager.hirePrice};
    EXPECT_GT(policy.Value(away, hire), 0);

    // A stage with no bird kind earns nothing; the school earns only from the birds it gets.
    BotObservation empty = o;
    // The school stays present here. Its income is zero as well because no bird arrives and none
    // is waiting.
    empty.stages[0].kinds = 0;
    EXPECT_EQ(policy.IncomePerSecond(empty), 0);

    // The desk's limit: a faster nest cycle cannot raise what the desk's arrivals cap.
    BotObservation capped = o;
    capped.stages[0].nests = 4;
    // One arrival in 100 s allows about 0.01 birds a second, while four nests with a 9.8 s cycle
    // could supply about 0.4. The shorter cycle only widens that gap, so the upgrade is worth
    // exactly 0.
    capped.stages[0].arrival = 100;
    capped.stages[0].nextCycle = 1;
    EXPECT_EQ(policy.Value(capped, {BotActionKind::UpgradeNests, 0, 10}), 0);
}

// A round trip takes the drive up and back to the highest stop, the boarding at each stop and one
// rest. Here that is 2 * 30 / 5 + 3 + 1 = 16 s for 4 birds, or 0.25 a second. Each bird pays at
// the desk and again at the school, 2.6 + 3.2, which gives an income of 1.45.
TEST(BotPolicy, TheBusLimitsWhatTheStagesSend) {
    const BotPolicy policy;
    const BotObservation o = BusLimited();
    const double trip = 2 * 30.0 / 5 + 3 + 1;
    const double birds = 4 / trip;
    const BotStageFacts& s = o.stages[0];
    EXPECT_NEAR(policy.IncomePerSecond(o), birds * (s.profit + o.school.profit), 1e-9);

    // Faster nests send no more birds than the bus fetches; a faster bus (the school's level) does.
    EXPECT_EQ(policy.Value(o, {BotActionKind::UpgradeNests, 0, s.nestsLevel.price}), 0);
    // The upgrade raises the bus speed from 5 to 10, and the trip falls from 16 s to 10 s, or 0.4
    // birds a second. The school's profit is read from the applied observation because the upgrade
    // can change it too.
    const BotObservation faster = BotPolicy::Apply(o, {BotActionKind::UpgradeSchool, -1, 12});
    EXPECT_NEAR(policy.IncomePerSecond(faster),
                4 / (2 * 30.0 / 10 + 3 + 1) * (s.profit + faster.school.profit), 1e-9);
    // A faster manager speeds up the boarding, which is in the stage's time.
    BotObservation quick = o;
    // At speed 2 the boarding takes 1.5 s instead of 3, while driving and rest stay as they are:
    // 12 + 1.5 + 1 = 14.5 s.
    quick.stages[0].manager.speed = 2;
    EXPECT_NEAR(policy.IncomePerSecond(quick), 4 / (2 * 30.0 / 5 + 1.5 + 1) * (s.profit + o.school.profit),
                1e-9);

    // A second stage higher up lengthens every trip, and each stop fills its own places.
    BotObservation two = o;
    two.stages.push_back(two.stages[0]);
    two.stages[1].index = 1;
    // Only the highest stop counts for the drive, 2 * 40 / 5 = 16 s, because the lower one lies on
    // the way. Both boardings add up, so the trip takes 23 s and brings 4 birds from each stage.
    two.stages[1].busStop = 40;
    const double longer = 4 / (2 * 40.0 / 5 + 3 + 3 + 1);
    EXPECT_NEAR(policy.IncomePerSecond(two), 2 * longer * (s.profit + o.school.profit), 1e-9);

    // Without a bus stop in the data there is no bus limit.
    BotObservation free = o;
    // Zero places mean that the bus is unknown, not that it carries nobody. The stage then sends
    // what its desk and nests allow, well above the bus's 0.25 birds a second.
    free.stages[0].busPlaces = 0;
    EXPECT_GT(policy.IncomePerSecond(free), 2 * policy.IncomePerSecond(o));
}

// The factor counts only while minutes are left; a booster that has run out leaves the income
// unchanged. ReachIncome takes the smaller of the modelled and the earned income, so a lucky
// stretch of earnings cannot make a goal look nearer than the model allows.
TEST(BotPolicy, TheGlobalBoosterMultipliesTheIncomeWhileItRuns) {
    const BotPolicy policy;
    BotObservation o = PastTheOpening();
    const double plain = policy.IncomePerSecond(o);
    o.booster = {true, 0, 30, 3};
    EXPECT_DOUBLE_EQ(policy.IncomePerSecond(o), plain) << "run out";
    o.booster.minutesLeft = 12;
    EXPECT_DOUBLE_EQ(policy.IncomePerSecond(o), 3 * plain);
    // Goals are weighed against what is really earned when that is less.
    o.earnedPerSecond = plain;
    EXPECT_DOUBLE_EQ(policy.ReachIncome(o), plain);
    o.earnedPerSecond = 10 * plain;
    EXPECT_DOUBLE_EQ(policy.ReachIncome(o), 3 * plain);
}

// Capacity is the smaller of two rates: training, which is speed / learning, and departures. A
// hired pilot sends a bird every 0.4 s, at most 1 / 0.4 = 2.5 a second, while the player's taps
// manage 0.5. The booster's gain is added to the speed, (1.1 + 0.2) / 3, but only when the pilot
// is hired.
TEST(BotPolicy, SchoolCapacityIsTheSlowerOfTrainingAndDepartures) {
    struct Capacity {
        const char* name;
        float learning;
        bool hired;
        float speed, boostGain;
        double expected;
    };
    const Capacity cases[] = {
        {"training is the limit", 3, false, 1, 0, 1.0 / 3},
        {"without a pilot the player's taps are", 1, false, 1, 0, 0.5},
        {"a hired pilot sends them off as fast as they train", 1, true, 1, 0, 1},
        {"and past its departure interval it is the limit", 0.2f, true, 1, 0, 2.5},
        {"the pilot's level and its booster speed up the training", 3, true, 1.1f, 0.2f, 1.3 / 3},
        {"an unhired pilot's booster is never started", 3, false, 1.1f, 0.2f, 1.1 / 3},
    };
    const BotPolicy policy;
    for (const Capacity& c : cases) {
        BotObservation o = PastTheOpening();
        o.school.learning = c.learning;
        o.school.departure = 0.4f;
        o.school.pilot.hired = c.hired;
        o.school.pilot.speed = c.speed;
        o.school.pilot.boostGain = c.boostGain;
        EXPECT_NEAR(policy.SchoolCapacity(o), c.expected, 1e-6) << c.name;
    }
    BotObservation none = PastTheOpening();
    none.school.present = false;
    EXPECT_EQ(policy.SchoolCapacity(none), 0);
}

// A bird pays the desk when its stage sends it and the school only when it is trained. Comparing
// with the same observation without a school separates the two parts of the income.
TEST(BotPolicy, BirdsTheSchoolCannotTrainEarnOnlyAtTheDesk) {
    const BotPolicy policy;
    BotObservation o = PastTheOpening();               // two stages send 0.35 birds a second
    // Training alone would allow 1 / 1.5 = 0.67 birds a second; the 0.5 comes from the player's
    // taps, as no pilot is hired. Since the next learning time is the same, the school's upgrade
    // gains only through its higher profit per bird.
    o.school.learning = o.school.nextLearning = 1.5f;  // the school could take 0.5
    const BotAction nest{BotActionKind::BuyNest, 0, 40};
    const BotAction school{BotActionKind::UpgradeSchool, -1, 12};
    const double deskOnly = policy.IncomePerSecond([&] {
        BotObservation d = o;
        d.school.present = false;
        return d;
    }());
    EXPECT_NEAR(policy.IncomePerSecond(o) - deskOnly, 0.35 * o.school.profit, 0.01);

    // A backlog: the school trains at its full rate whatever the stages send, and a stage's extra birds
    // would only join the list.
    BotObservation backlog = o;
    // A list of exactly backlogBirds already counts as a backlog. The school's upgrade then adds
    // 3.4 - 3.2 = 0.2 on 0.5 birds a second instead of 0.35, so it is worth more, while a new nest
    // loses the school's share and is worth less.
    backlog.school.waiting = policy.Settings().backlogBirds;
    EXPECT_NEAR(policy.IncomePerSecond(backlog) - deskOnly, 0.5 * o.school.profit, 1e-9);
    EXPECT_LT(policy.Value(backlog, nest), policy.Value(o, nest));
    EXPECT_GT(policy.Value(backlog, school), policy.Value(o, school));

    BotObservation full = o;
    full.school.learning = full.school.nextLearning = 6;  // 0.17 a second, fewer than the stages send
    const BotObservation more = BotPolicy::Apply(full, nest);
    const double deskGain = policy.IncomePerSecond(more) - policy.IncomePerSecond(full);
    // Taking the school out of both observations leaves the nest's gain at the desk. It must equal
    // the gain with the full school, which trains 1 / 6 of a bird a second before and after.
    BotObservation fullDesk = full, moreDesk = more;
    fullDesk.school.present = moreDesk.school.present = false;
    EXPECT_NEAR(deskGain, policy.IncomePerSecond(moreDesk) - policy.IncomePerSecond(fullDesk), 1e-9)
        << "a full school adds nothing for more birds";
}

// Apply returns a changed copy and does not ask whether the purchase can be paid: the coins start
// at 0 here and end at -150. Choosing only what is affordable is left to the caller.
TEST(BotPolicy, ApplyingAPurchaseChangesOnlyWhatItBuys) {
    const BotObservation o = PastTheOpening();
    const BotObservation kind = BotPolicy::Apply(o, {BotActionKind::DrawKind, 0, 150});
    EXPECT_EQ(kind.stages[0].kinds, 3);
    // Two kinds pay 1.25 times the base, three 1.5 times.
    EXPECT_NEAR(kind.stages[0].profit, o.stages[0].profit * 1.5 / 1.25, 1e-9);
    EXPECT_DOUBLE_EQ(kind.coins, o.coins - 150);
    EXPECT_EQ(kind.stages[1].kinds, o.stages[1].kinds);

    const BotObservation unlocked = BotPolicy::Apply(o, {BotActionKind::UnlockStage, 2, 900});
    EXPECT_TRUE(unlocked.stages[2].unlocked);
    EXPECT_EQ(unlocked.stages[2].kinds, 1) << "a stage is valued with the first bird it needs";

    // Index -1 directs the hire to the school's pilot, and the manager of the first stage must
    // stay as it was.
    const BotObservation pilot = BotPolicy::Apply(o, {BotActionKind::HireManager, -1, 300});
    EXPECT_TRUE(pilot.school.pilot.hired);
    EXPECT_EQ(pilot.stages[0].manager.hired, o.stages[0].manager.hired);
}

}  // namespace
}  // namespace pv
