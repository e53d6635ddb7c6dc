/*
 * Checks how balance text becomes typed records and how it reaches the static fields of the math
 * classes. The first tests parse single records from JSON and cover field names, level keys and
 * wrong types. The later ones take the list built by AppendEconomyRemoteVariables, check its order
 * and flags, and assign value texts through it. A text that does not fit must leave its field as
 * it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "EconomyFixture.hpp"
#include "game/economy/EconomyRemoteVariables.hpp"
#include "game/economy/FlyingSchoolBalanceParameters.hpp"
#include "game/economy/ManagerParameters.hpp"
#include "game/economy/NestsBalanceParameters.hpp"
#include "game/economy/ReceptionBalanceParameters.hpp"
#include "game/economy/RewardParameters.hpp"
#include "game/economy/StageParameters.hpp"

namespace pv {
namespace {

// Text that is not JSON and a value of the wrong type both throw a type derived from
// nlohmann::json::exception, so one EXPECT_THROW covers both.
template <class T>
T Parse(const char* text) {
    return nlohmann::json::parse(text).get<T>();
}

// The spellings vary on purpose: all capitals, all small letters and a capital first letter must
// all reach the same field.
TEST(BalanceRecords, FieldNamesMatchWithoutRegardToCase) {
    auto nests = Parse<NestsBalanceParameters>(
        R"({"NESTSPRICES": [10, 2.5], "baseupgradeprice": 7, "Parameters": {"1": {"UpgradesGrowthRate": 1.5}}})");
    EXPECT_EQ(nests.nestsPrices, (std::vector<double>{10, 2.5}));
    EXPECT_EQ(nests.baseUpgradePrice, 7);
    // An ASSERT, since at(1) would throw on a map without that level.
    ASSERT_EQ(nests.parameters.size(), 1u);
    EXPECT_EQ(nests.parameters.at(1).upgradesGrowthRate, 1.5f);

    auto reception = Parse<ReceptionBalanceParameters>(
        R"({"baseServiceProfit": 2, "BirdsPrices": [300], "parameters": {"5": {"GROWTHRATE": 1.1, "multiplier": 3,
            "upgradesGrowthRate": 1.2}}})");
    EXPECT_EQ(reception.baseServiceProfit, 2);
    EXPECT_EQ(reception.baseUpgradePrice, 0);  // absent: left at its default
    // The rates are floats, so the expected values need the f: 1.1 as a double is a different
    // number and would not compare equal.
    EXPECT_EQ(reception.parameters.at(5).growthRate, 1.1f);
    EXPECT_EQ(reception.parameters.at(5).multiplier, 3.0f);
    EXPECT_EQ(reception.parameters.at(5).upgradesGrowthRate, 1.2f);

    auto school =
        Parse<FlyingSchoolBalanceParameters>(R"({"BaseSchoolProfit": 5.5, "baseUpgradePrice": 60})");
    EXPECT_EQ(school.baseSchoolProfit, 5.5);
    // A record without parameters still parses and gives an empty map. For nests,
    // NestsMath::Create is where an empty map is turned down.
    EXPECT_TRUE(school.parameters.empty());

    auto stage = Parse<StageParameters>(
        R"({"unlockrank": 2, "ADUNLOCKRANK": 3, "adsAmount": 4, "coinsPrice": 1e6, "diamondsPrice": 9.0})");
    EXPECT_EQ(stage.unlockRank, 2);
    EXPECT_EQ(stage.adUnlockRank, 3);
    EXPECT_EQ(stage.adsAmount, 4);
    EXPECT_EQ(stage.coinsPrice, 1e6);
    EXPECT_EQ(stage.diamondsPrice, 9);  // a whole number written with a decimal point is still an int

    auto manager =
        Parse<ManagerParameters>(R"({"UnlockRank": 1, "hirePrice": 500, "upgradeprices": [1, 2, 3]})");
    EXPECT_EQ(manager.unlockRank, 1);
    EXPECT_EQ(manager.hirePrice, 500);
    EXPECT_EQ(manager.upgradePrices, (std::vector<double>{1, 2, 3}));

    auto reward = Parse<RewardParameters>(R"({"explicitRewards": [100, 200], "RewardsPercentage": 0.25})");
    EXPECT_EQ(reward.explicitRewards, (std::vector<double>{100, 200}));
    EXPECT_EQ(reward.rewardsPercentage, 0.25f);
}

// Keys are levels in decimal, ordered as numbers: the lowest level is the first record even where
// the text order says otherwise.
TEST(BalanceRecords, LevelMapKeysAreNumbers) {
    // In text order the keys would be +12, 10, 9. The case also shows that a leading plus sign is
    // accepted and that a level may have an empty record.
    auto nests = Parse<NestsBalanceParameters>(
        R"({"parameters": {"10": {"upgradesGrowthRate": 3}, "9": {"upgradesGrowthRate": 2}, "+12": {}}})");
    std::vector<int> levels;
    for (const auto& entry : nests.parameters) levels.push_back(entry.first);
    EXPECT_EQ(levels, (std::vector<int>{9, 10, 12}));
}

TEST(BalanceRecords, WrongTypesAreRejected) {
    // Each text breaks one rule and must throw as a whole; no partly filled record comes back. The
    // keys "1" and "01" are different to JSON but the same level once read as numbers, so neither
    // may silently win.
    const char* badNests[] = {
        R"([])",                                                  // a record must be an object
        R"(null)",                                                //
        R"({"nestsPrices": "10"})",                               // a list, not text
        R"({"nestsPrices": [10, "20"]})",                         // every entry a number
        R"({"nestsPrices": [true]})",                             // true is not a number
        R"({"baseUpgradePrice": "100"})",                         //
        R"({"baseUpgradePrice": false})",                         //
        R"({"parameters": [{"upgradesGrowthRate": 1.5}]})",       // a map keyed by level, not a list
        R"({"parameters": {"one": {"upgradesGrowthRate": 1}}})",  // keys are numbers
        R"({"parameters": {"1.5": {}}})",                         //
        R"({"parameters": {"": {}}})",                            //
        R"({"parameters": {"99999999999": {}}})",                 // beyond int
        R"({"parameters": {"1": {}, "01": {}}})",                 // the same level twice
        R"({"parameters": {"1": {"upgradesGrowthRate": "x"}}})",  //
        R"({"parameters": {"1": 1.5}})",                          //
    };
    for (const char* text : badNests)
        EXPECT_THROW(Parse<NestsBalanceParameters>(text), nlohmann::json::exception) << text;

    // A plain get<int> from the JSON library would cut 2.5 down to 2, so the records need a
    // stricter check. 9.0 passes in the test above because nothing is lost.
    EXPECT_THROW(Parse<StageParameters>(R"({"unlockRank": 2.5})"), nlohmann::json::exception);
    // Above 2147483647, the largest 32-bit int, so the value would not fit the field.
    EXPECT_THROW(Parse<StageParameters>(R"({"adsAmount": 3000000000})"), nlohmann::json::exception);
    // The type check also reaches the records inside the level map.
    EXPECT_THROW(Parse<ReceptionBalanceParameters>(R"({"parameters": {"1": {"multiplier": [2]}}})"),
                 nlohmann::json::exception);
    // An explicit null is an error, unlike an absent field, which keeps its default.
    EXPECT_THROW(Parse<RewardParameters>(R"({"rewardsPercentage": null})"), nlohmann::json::exception);
}

// The tests need balance fields that start out empty: after refused texts they expect
// _receptionsParams to have no entries and birdProfitBonus to be 0.
class EconomyVariables : public test::EconomyFixture {};

TEST_F(EconomyVariables, DeclaredInOrderWithTheirPersistence) {
    std::vector<RemoteVariableInfo> vars;
    AppendEconomyRemoteVariables(vars);
    // The order is part of what is checked: indexes 0 to 7 belong to the nests, 8 to 14 to the
    // reception and 15 to 20 to the flying school. A new variable shifts those after it, along
    // with the indexes used at the end of this test.
    const std::vector<std::string> keys = {
        "nests_params",
        "nests_max_level",
        "base_hatching_time",
        "min_hatching_time",
        "base_growing_up_time",
        "min_growing_up_time",
        "base_laying_time",
        "min_laying_time",
        "receptions_params",
        "reception_max_level",
        "bird_profit_bonus",
        "base_client_arrival_time",
        "min_client_arrival_time",
        "base_service_time",
        "min_service_time",
        "flying_school_params",
        "flying_school_max_level",
        "base_bus_speed_per_unit",
        "max_bus_speed_per_unit",
        "base_learning_time",
        "min_learning_time",
    };
    // The record tables and maximum levels are persistent; the times, speeds and the bird bonus
    // are not.
    const std::vector<std::string> persistent = {"nests_params",         "nests_max_level",
                                                 "receptions_params",    "reception_max_level",
                                                 "flying_school_params", "flying_school_max_level"};
    // Stops here on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(vars.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(vars[i].key, keys[i]);
        EXPECT_TRUE(vars[i].isStatic);
        // Compared in both directions: a variable wrongly marked persistent fails just like one
        // that lacks the mark.
        EXPECT_EQ(vars[i].savePersistent,
                  std::find(persistent.begin(), persistent.end(), keys[i]) != persistent.end())
            << keys[i];
    }
    // Samples the first variable, one from the middle and the last to check which class and field
    // a key is tied to.
    EXPECT_EQ(vars[0].className, "pv::NestsMath");
    EXPECT_EQ(vars[0].fieldName, "_nestsParams");
    EXPECT_EQ(vars[10].className, "pv::ReceptionMath");
    EXPECT_EQ(vars[10].fieldName, "birdProfitBonus");
    EXPECT_EQ(vars[20].className, "pv::FlyingSchoolMath");
    EXPECT_EQ(vars[20].fieldName, "_minLearningTime");
}

TEST_F(EconomyVariables, ValueTextFillsTheFieldsOrLeavesThemUntouched) {
    std::vector<RemoteVariableInfo> vars;
    AppendEconomyRemoteVariables(vars);
    // Returns a reference into vars, so vars must not grow while it is in use. An unknown key
    // throws and fails the test instead of calling assign on the wrong variable.
    auto var = [&](const std::string& key) -> RemoteVariableInfo& {
        for (auto& v : vars)
            if (v.key == key) return v;
        throw std::runtime_error("no variable " + key);
    };

    // assign parses the text, writes the static field and returns whether that worked. The outer
    // list holds locations and the inner one stages; the second location has no stages, which is
    // valid at this step.
    ASSERT_TRUE(var("nests_params").assign(R"([[{"nestsPrices": [50], "baseUpgradePrice": 100,
        "parameters": {"1": {"upgradesGrowthRate": 1.5}}}], []])"));
    ASSERT_EQ(NestsMath::_nestsParams.size(), 2u);
    ASSERT_EQ(NestsMath::_nestsParams[0].size(), 1u);
    EXPECT_EQ(NestsMath::_nestsParams[0][0].nestsPrices, std::vector<double>{50});
    EXPECT_TRUE(NestsMath::_nestsParams[1].empty());

    // One list level less than for nests, as the school has a single record per location.
    ASSERT_TRUE(var("flying_school_params").assign(R"([{"baseSchoolProfit": 5, "parameters": {"1": {}}}])"));
    EXPECT_EQ(FlyingSchoolMath::_balanceParams.at(0).baseSchoolProfit, 5);
    // A single number is a complete value text as well.
    ASSERT_TRUE(var("base_bus_speed_per_unit").assign("2.5"));
    EXPECT_EQ(FlyingSchoolMath::_baseBusSpeedPerUnit, 2.5f);

    // One bad record spoils the whole value text; the previous value stays.
    EXPECT_FALSE(var("nests_params").assign(R"([[{"nestsPrices": ["50"]}]])"));
    // Still the two locations assigned above: the text is parsed in full before the field is
    // replaced.
    EXPECT_EQ(NestsMath::_nestsParams.size(), 2u);
    EXPECT_FALSE(var("receptions_params").assign(R"({"baseServiceProfit": 2})"));  // a list is expected
    EXPECT_TRUE(ReceptionMath::_receptionsParams.empty());
    EXPECT_FALSE(var("bird_profit_bonus").assign("abc"));
    // The bonus keeps its starting value of 0, since the text is not a number.
    EXPECT_EQ(ReceptionMath::birdProfitBonus, 0);
}

}  // namespace
}  // namespace pv
