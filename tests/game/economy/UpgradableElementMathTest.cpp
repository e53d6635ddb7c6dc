#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EconomyFixture.hpp"
#include "game/economy/BalanceParameters.hpp"
#include "game/economy/CoinThreshold.hpp"
#include "game/economy/CoreMath.hpp"
#include "game/economy/UpgradableElementMath.hpp"

namespace pv {
namespace {

// Prices 100, 150, 225, 337.5, then x2 from level 5: 675, 1350, ...
class TestMath : public UpgradableElementMath {
public:
    explicit TestMath(int maxLevel, bool isGlobal = false,
                      std::map<int, BalanceParameters> parameters = {{1, {1.5f}}, {5, {2.0f}}})
        : UpgradableElementMath(isGlobal), _maxLevel(maxLevel) {
        CalculateUpgradesPrices(parameters, 100);
    }
    std::string LevelSaveKey() const override { return "test_level"; }
    std::string UpgradeMethodSaveKey() const override { return "test_upgrade_method"; }
    int MaxLevel() const override { return _maxLevel; }
    const ICurrencyBalance* Currency() const override { return CoinsSource(); }
    std::string Name() const override { return "test"; }

private:
    int _maxLevel;
};

class UpgradeMath : public test::EconomyFixture {};

TEST_F(UpgradeMath, PriceTableGrowsByTheRateOfTheLatestRecord) {
    TestMath math(8);
    const std::vector<double> expected = {100, 150, 225, 337.5, 675, 1350, 2700, 5400};
    EXPECT_EQ(math.UpgradePrices(), expected);
    EXPECT_EQ(math.GetUpgradePrice(1), 100);
    EXPECT_EQ(math.GetUpgradePrice(5), 675);

    // A rate that is not exact in single precision is widened, not rounded to the decimal.
    TestMath inexact(3, false, {{1, {1.1f}}});
    EXPECT_EQ(inexact.GetUpgradePrice(2), 100 * static_cast<double>(1.1f));

    TestMath single(1);
    EXPECT_EQ(single.UpgradePrices(), std::vector<double>{100});
}

TEST_F(UpgradeMath, FreshSaveOffersOneLevelAtTheStartPrice) {
    TestMath math(10);
    EXPECT_EQ(math.Level(), 1);
    EXPECT_EQ(math.UpgradeMethod(), UpgradeMethod::One);
    EXPECT_EQ(math.GetUpgradeInformation(), (UpgradeInfo{1, 100}));
    coins.balance = 99.99;
    EXPECT_FALSE(math.CanUpgrade());
    coins.balance = 100;  // exactly the price is enough
    EXPECT_TRUE(math.CanUpgrade());
}

TEST_F(UpgradeMath, MaxModeOffersWhatTheBalanceCovers) {
    struct Case {
        int level;
        double balance;
        UpgradeInfo offered;
        bool canUpgrade;
    };
    const double huge = 1e300;
    const Case cases[] = {
        {1, 99, {1, 100}, false},                     // below the next price: one level, not affordable
        {1, 100 + 150 + 225, {3, 475}, true},         // exactly three prices
        {1, 100 + 150 + 225 - 0.01, {2, 250}, true},  // a cent short of the third
        {3, 225 + 337.5 + 675, {3, 1237.5}, true},    // across the rate change at level 5
        {9, huge, {1, 10800}, true},                  // one level below the maximum
        {10, huge, {0, 0}, false},                    // at the maximum
        {12, huge, {0, 0}, false},                    // past it (a lowered maximum)
    };
    for (const auto& c : cases) {
        TestMath math(10);
        math.SetLevel(c.level);
        math.SetUpgradeMethod(UpgradeMethod::Max);
        coins.balance = c.balance;
        EXPECT_EQ(math.GetUpgradeInformation(), c.offered) << "level " << c.level << " balance " << c.balance;
        EXPECT_EQ(math.CanUpgrade(), c.canUpgrade) << "level " << c.level;
    }
}

// The level buttons keep this threshold between payouts instead of asking CanUpgrade: the two must
// agree in both modes, at every level and on either side of every price.
TEST_F(UpgradeMath, TheUpgradeThresholdAgreesWithCanUpgradeInBothModes) {
    const double inf = std::numeric_limits<double>::infinity();
    for (UpgradeMethod method : {UpgradeMethod::One, UpgradeMethod::Max}) {
        for (int level : {1, 4, 5, 9, 10, 12}) {
            TestMath math(10);
            math.SetLevel(level);
            math.SetUpgradeMethod(method);
            const double price = level < 10 ? math.GetUpgradePrice(level) : 100;
            for (double balance : {0.0, price - 0.01, price, price + 0.01, price * 3, 1e300, inf}) {
                coins.balance = balance;
                EXPECT_EQ(math.UpgradableFrom().Covers(balance), math.CanUpgrade())
                    << "level " << level << " balance " << balance << " max " << (method == UpgradeMethod::Max);
            }
        }
    }
}

// The desk's button joins its upgrade (reached) and its next bird (passed) into one threshold.
TEST(CoinThreshold, EitherOfTwoIsTheLowerAndAtATieReachingIsEnough) {
    const double nan = std::nan("");
    const CoinThreshold kinds[] = {CoinThreshold::Never(),    CoinThreshold::From(100),
                                   CoinThreshold::Above(100), CoinThreshold::From(50),
                                   CoinThreshold::Above(150), CoinThreshold::From(nan),
                                   CoinThreshold::Above(nan)};
    for (const CoinThreshold& a : kinds)
        for (const CoinThreshold& b : kinds)
            for (double balance : {0.0, 49.9, 50.0, 99.9, 100.0, 100.1, 150.0, 150.1, 1e308, nan}) {
                EXPECT_EQ(a.Or(b).Covers(balance), a.Covers(balance) || b.Covers(balance))
                    << a.at << (a.strict ? " passed" : " reached") << " or " << b.at
                    << (b.strict ? " passed" : " reached") << " at " << balance;
            }
    EXPECT_FALSE(CoinThreshold::From(nan).Covers(1e308));
    EXPECT_FALSE(CoinThreshold::Never().Covers(std::numeric_limits<double>::infinity()));
}

TEST_F(UpgradeMath, SpecificUpgradeStopsAtTheMaximumAndIgnoresTheBalance) {
    TestMath math(10);
    coins.balance = 0;
    EXPECT_EQ(math.GetSpecificUpgradePrice(3), (UpgradeInfo{3, 475}));
    EXPECT_EQ(math.GetSpecificUpgradePrice(0), (UpgradeInfo{0, 0}));
    math.SetLevel(8);
    EXPECT_EQ(math.GetSpecificUpgradePrice(5), (UpgradeInfo{2, 5400 + 10800}));
    math.SetLevel(10);
    EXPECT_TRUE(math.IsMaxed());
    EXPECT_FALSE(math.CanUpgrade());
    for (int k : {1, 3, 100}) EXPECT_EQ(math.GetSpecificUpgradePrice(k), (UpgradeInfo{0, 0})) << k;
}

TEST_F(UpgradeMath, UpgradeSavesThenRaisesBothEventsOnce) {
    TestMath math(10);
    std::vector<std::string> seen;
    auto a = math.OnLevelChange.Subscribe([&] { seen.push_back("level " + std::to_string(math.Level())); });
    auto b = math.OnLevelChangeParam.Subscribe([&](int n) { seen.push_back("param " + std::to_string(n)); });
    auto c = math.OnUpgradeMethodChange.Subscribe([&] { seen.push_back("method"); });

    math.Upgrade(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"level 4", "param 3"}));
    EXPECT_EQ(SaveModule::LoadValue<int>("test_level", 0, false), 4);

    seen.clear();
    math.SetLevel(6);  // a plain write raises nothing
    EXPECT_TRUE(seen.empty());
    math.SetUpgradeMethod(UpgradeMethod::Max);
    EXPECT_EQ(seen, std::vector<std::string>{"method"});
}

TEST_F(UpgradeMath, LevelIsPerLocationButTheModeIsShared) {
    TestMath local(10);
    TestMath global(10, true);
    local.Upgrade(2);
    global.Upgrade(4);
    local.SetUpgradeMethod(UpgradeMethod::Max);
    EXPECT_EQ(SaveModule::SaveFile().LoadValue<int>("L_0test_level", 0), 3);

    SaveModule::SetCurrentLocation(1);
    EXPECT_EQ(local.Level(), 1);
    EXPECT_EQ(global.Level(), 5);
    EXPECT_EQ(TestMath(10).UpgradeMethod(), UpgradeMethod::Max);
    SaveModule::SetCurrentLocation(0);
    EXPECT_EQ(TestMath(10).Level(), 3);  // a new calculator sees the same save
}

TEST_F(UpgradeMath, DamagedOrUnwiredStateFailsSafe) {
    TestMath math(10);
    SaveModule::SaveValue<int>("test_level", -4, false);
    EXPECT_EQ(math.Level(), 1);
    EXPECT_EQ(math.GetUpgradeInformation(), (UpgradeInfo{1, 100}));
    EXPECT_EQ(log.Count("[Upgrade] test: stored level -4 is below 1"), 1);

    EXPECT_EQ(math.GetUpgradePrice(0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(math.GetUpgradePrice(11), std::numeric_limits<double>::infinity());

    // No currency wired: the balance reads 0, so only a free upgrade is affordable.
    UpgradableElementMath::SetCoinsSource(nullptr);
    SaveModule::SaveValue<int>("test_level", 1, false);
    TestMath unwired(10);
    unwired.SetUpgradeMethod(UpgradeMethod::Max);
    EXPECT_EQ(unwired.GetUpgradeInformation(), (UpgradeInfo{1, 100}));
    EXPECT_FALSE(unwired.CanUpgrade());
    EXPECT_TRUE(log.Contains("[Upgrade] test: no paying currency"));

    // No records: the first price stands, nothing past it can be bought.
    TestMath empty(4, false, {});
    EXPECT_EQ(empty.GetUpgradePrice(1), 100);
    EXPECT_EQ(empty.GetUpgradePrice(2), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(log.Contains("[Upgrade] test has no upgrade parameters"));
}

TEST(CoreMathValues, MilestonesJumpThenSetTheRate) {
    using P = MultiplicableBalanceParameters;
    // growthRate, upgradesGrowthRate, multiplier
    EXPECT_EQ(CoreMath::CalculateValuesRange({{1, P(1.5f, 0, 0)}, {3, P(1.25f, 0, 2)}}, 10, 5),
              (std::vector<double>{10, 15, 30, 37.5, 46.875}));
    // The multiplier of a record keyed 1 has no effect; its rate applies from level 2.
    EXPECT_EQ(CoreMath::CalculateValuesRange({{1, P(2, 0, 1000)}}, 1, 4), (std::vector<double>{1, 2, 4, 8}));
    // Without a record keyed 1 the lowest record's rate runs until its own level.
    EXPECT_EQ(CoreMath::CalculateValuesRange({{3, P(3, 0, 10)}}, 1, 4), (std::vector<double>{1, 3, 30, 90}));
    EXPECT_EQ(CoreMath::CalculateValuesRange({{1, P(2, 0, 0)}}, 7, 1), std::vector<double>{7});
    EXPECT_TRUE(CoreMath::CalculateValuesRange({}, 10, 5).empty());
    EXPECT_TRUE(CoreMath::CalculateValuesRange({{1, P(2, 0, 0)}}, 10, 0).empty());
}

TEST(CoreMathValues, InterpolationByShareOfTheMaximum) {
    EXPECT_FLOAT_EQ(CoreMath::Interpolate(10, 2, 1, 50), 9.84f);
    EXPECT_FLOAT_EQ(CoreMath::Interpolate(10, 2, 25, 50), 6);
    EXPECT_EQ(CoreMath::Interpolate(10, 2, 50, 50), 2);
    EXPECT_EQ(CoreMath::Interpolate(10, 2, 80, 50), 2);   // clamped above
    EXPECT_EQ(CoreMath::Interpolate(10, 2, -3, 50), 10);  // and below
    EXPECT_EQ(CoreMath::Interpolate(1, 4, 5, 10), 2.5f);  // rising (bus speed)
    EXPECT_EQ(CoreMath::Interpolate(10, 2, 5, 0), 10);    // no maximum: the first value
}

}  // namespace
}  // namespace pv
