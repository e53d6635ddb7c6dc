// Checks the balance and world data the game ships with: a wrong count, a missing price or a curve
// that runs backwards would only show up deep into play, so they are caught here instead.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pv {
namespace {

using nlohmann::json;

// Number accepts a bare JSON number as well as a string whose text parses to one, such as "8".
// JsonText insists on the string, so a list written directly into the file fails.
enum class Form { Number, JsonText };

// One row of a table that is checked both ways: a row without a key in the file fails, and so does
// a key in the file without a row. Adding or removing a balance key therefore means changing both.
struct ShippedKey {
    const char* key;
    Form form;
};

// Every key of the defaults file; lists and records are JSON text inside a string.
const ShippedKey kKeys[] = {
    {"nests_params", Form::JsonText},
    {"nests_max_level", Form::Number},
    {"base_hatching_time", Form::Number},
    {"min_hatching_time", Form::Number},
    {"base_growing_up_time", Form::Number},
    {"min_growing_up_time", Form::Number},
    {"base_laying_time", Form::Number},
    {"min_laying_time", Form::Number},
    {"receptions_params", Form::JsonText},
    {"reception_max_level", Form::Number},
    {"bird_profit_bonus", Form::Number},
    {"base_client_arrival_time", Form::Number},
    {"min_client_arrival_time", Form::Number},
    {"base_service_time", Form::Number},
    {"min_service_time", Form::Number},
    {"flying_school_params", Form::JsonText},
    {"flying_school_max_level", Form::Number},
    {"base_bus_speed_per_unit", Form::Number},
    {"max_bus_speed_per_unit", Form::Number},
    {"base_learning_time", Form::Number},
    {"min_learning_time", Form::Number},
    {"ranks_experience", Form::JsonText},
    {"offline_bonus_max_reward_percentage", Form::Number},
    {"offline_bonus_max_hours", Form::Number},
    {"offline_bonus_min_seconds", Form::Number},
    {"booster_minutes", Form::Number},
    {"locations_prices", Form::JsonText},
    {"map_unlock_rank", Form::Number},
    {"stages_params", Form::JsonText},
    {"nests_tap_boost_multiplier", Form::Number},
    {"nests_tap_boost_duration", Form::Number},
    {"reception_tap_boost_multiplier", Form::Number},
    {"reception_tap_boost_duration", Form::Number},
    {"small_birds_scale", Form::Number},
    {"bus_cooldown", Form::Number},
    {"flying_school_max_awaiting_birds", Form::Number},
    {"flying_school_bird_scale", Form::Number},
    {"base_birds_departure_interval", Form::Number},
    {"stage_managers_params", Form::JsonText},
    {"stage_manager_max_level", Form::Number},
    {"stage_booster_cooldown", Form::Number},
    {"stage_booster_duration", Form::Number},
    {"stage_booster_multiplier", Form::Number},
    {"stage_manager_max_work_speed", Form::Number},
    {"school_manager_params", Form::JsonText},
    {"school_manager_max_level", Form::Number},
    {"school_booster_cooldown", Form::Number},
    {"school_booster_duration", Form::Number},
    {"school_booster_multiplier", Form::Number},
    {"school_manager_max_work_speed", Form::Number},
    {"airship_flight_duration", Form::Number},
    {"airship_spawn_interval", Form::Number},
    {"missions", Form::JsonText},
    {"birds_to_enable_birds_draw", Form::Number},
    {"birds_to_enable_nest_upgrade", Form::Number},
    {"birds_to_enable_school_upgrade", Form::Number},
    {"rank_up_rewards_params", Form::JsonText},
    {"airship_rewards_params", Form::JsonText},
    {"missions_reward_percentage", Form::Number},
};

// Gives null when the file cannot be opened and a discarded value when its text does not parse,
// because the last argument of parse turns exceptions off. Neither is an object, so SetUp reports
// both cases.
json ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return json();
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

std::string Where(const std::string& key, size_t location) {
    return key + ", location index " + std::to_string(location);
}

// Indexes are printed as the JSON lists count them, from 0: ("nests_params", 0, 2) gives
// "nests_params, location index 0, stage index 2".
std::string Where(const std::string& key, size_t location, size_t stage) {
    return Where(key, location) + ", stage index " + std::to_string(stage);
}

// A numeric field of a record, or NaN (which fails every comparison) with a failure naming it.
double Field(const json& record, const char* name, const std::string& where) {
    // The order matters: record is const, so operator[] cannot add a missing key and must not be
    // reached before contains has passed. A number in quotes is refused here.
    if (record.is_object() && record.contains(name) && record[name].is_number())
        return record[name].get<double>();
    // This failure does not end the test. The caller goes on with NaN and its comparison fails
    // too, so one bad field shows up at least twice in the output.
    ADD_FAILURE() << where << ": no number " << name;
    return std::numeric_limits<double>::quiet_NaN();
}

class ShippedBalance : public ::testing::Test {
protected:
    // Runs once for the whole suite. The macro has to be a string literal, since it is joined to
    // the path by literal concatenation. A failed read is not reported here but by SetUp, before
    // each test.
    static void SetUpTestSuite() {
        defaults_ = ReadFile(PLUMVANE_SOURCE_DIR "/data/rcDefault.json");
        level_ = ReadFile(PLUMVANE_SOURCE_DIR "/data/level.json");
    }

    // A fatal failure in SetUp keeps the test body from running. That lets the tests index the
    // locations and compute NestsPerStage(l) - 1 unchecked; with 0 nests the unsigned subtraction
    // would wrap to a huge number.
    void SetUp() override {
        ASSERT_TRUE(defaults_.is_object()) << "data/rcDefault.json is missing or not one JSON object";
        ASSERT_TRUE(level_.is_object()) << "data/level.json is missing or not one JSON object";
        ASSERT_TRUE(level_.contains("locations") && level_["locations"].is_array() &&
                    !level_["locations"].empty())
            << "data/level.json has no list of locations";
        for (const json& location : level_["locations"]) {
            // The default of 0 makes a missing count fail in the same way as a count of zero.
            ASSERT_TRUE(location.value("stages", 0) > 0 && location.value("nestsPerStage", 0) > 0)
                << "data/level.json: every location needs stages and nestsPerStage: " << location.dump();
        }
    }

    // The value of a key as the game reads it: JSON text inside a string is parsed, a number is
    // itself. Null when the key is absent or its text does not parse.
    static json Value(const std::string& key) {
        // Asked before indexing because defaults_ is not const: operator[] on an absent key would
        // insert it as null, and later tests would then find the key present.
        if (!defaults_.contains(key)) return json();
        const json& raw = defaults_[key];
        // The text "8" becomes the number 8 and "[1, 2]" a list. Text that does not parse gives a
        // value that is no number, list or object, so the callers' type checks refuse it.
        if (raw.is_string()) return json::parse(raw.get<std::string>(), nullptr, false);
        return raw;
    }

    // The size of the world comes from level.json and not from the balance lists, so the lists are
    // measured against an independent count.
    static size_t Locations() { return level_["locations"].size(); }
    static size_t Stages(size_t location) { return level_["locations"][location]["stages"].get<size_t>(); }
    static size_t NestsPerStage(size_t location) {
        return level_["locations"][location]["nestsPerStage"].get<size_t>();
    }
    // Ranks count from 1, so the number of thresholds is also the highest rank: five entries mean
    // rank 5. A location past the end of the list reads as null, whose size is 0, and a positive
    // unlockRank then fails against it.
    static int MaxRank(size_t location) {
        return static_cast<int>(Value("ranks_experience")[location].size());
    }

    // Static because SetUpTestSuite runs without a fixture object. Tests should only read these
    // two, as a change would carry over into the tests that run after it.
    static json defaults_;
    static json level_;
};

json ShippedBalance::defaults_;
json ShippedBalance::level_;

TEST_F(ShippedBalance, HoldsEveryKeyInTheFormTheReaderTakes) {
    std::set<std::string> known;
    for (const ShippedKey& entry : kKeys) {
        known.insert(entry.key);
        // Reports and moves on, so a single run names all the missing keys and not just the first.
        if (!defaults_.contains(entry.key)) {
            ADD_FAILURE() << "missing key " << entry.key;
            continue;
        }
        const json& raw = defaults_[entry.key];
        EXPECT_TRUE(raw.is_string() || raw.is_number())
            << entry.key << " must be a JSON string or number, not " << raw.type_name();
        json value = Value(entry.key);
        if (entry.form == Form::Number) {
            EXPECT_TRUE(value.is_number()) << entry.key << " must be a number: " << raw.dump();
        } else {
            // Checked on the raw value because Value returns a directly written list unchanged,
            // and that would pass the next check.
            EXPECT_TRUE(raw.is_string()) << entry.key << " must be JSON text inside a string";
            EXPECT_TRUE(value.is_array() || value.is_object())
                << entry.key << " does not hold a JSON list or record: " << raw.dump().substr(0, 120);
        }
    }
    // A key the game does not declare is a typo that leaves the real key at its default.
    for (auto it = defaults_.begin(); it != defaults_.end(); ++it)
        EXPECT_TRUE(known.count(it.key())) << "unknown key " << it.key();
}

TEST_F(ShippedBalance, HasAnEntryForEveryLocationAndStageOfTheWorld) {
    // These hold a list of stages inside each location's entry; the keys in perLocation hold a
    // single entry per location.
    const char* perStage[] = {"nests_params", "receptions_params", "stages_params", "stage_managers_params"};
    const char* perLocation[] = {"flying_school_params", "school_manager_params", "ranks_experience",
                                 "locations_prices"};
    for (const char* key : perLocation) {
        json list = Value(key);
        // Checked before the size, since an object also has a size and could match the location
        // count by chance.
        ASSERT_TRUE(list.is_array()) << key;
        EXPECT_EQ(list.size(), Locations()) << key << ": one entry per location of level.json";
    }
    for (const char* key : perStage) {
        json list = Value(key);
        ASSERT_TRUE(list.is_array()) << key;
        // Fatal, unlike the length check above, because the loop that follows indexes list[l] for
        // every location.
        ASSERT_EQ(list.size(), Locations()) << key << ": one list per location of level.json";
        for (size_t l = 0; l < Locations(); ++l) {
            ASSERT_TRUE(list[l].is_array()) << Where(key, l);
            EXPECT_EQ(list[l].size(), Stages(l)) << Where(key, l) << ": one entry per stage of level.json";
        }
    }
    json birds = level_.value("birdKinds", json::array());
    // Duplicates collapse in the set, so comparing its size with the list's reveals them: with
    // kinds a, b, b it holds 2, which fails both the minimum of 3 and the match with the list's 3.
    std::set<std::string> unique;
    for (const json& bird : birds) unique.insert(bird.get<std::string>());
    EXPECT_GE(unique.size(), 3u) << "the bird draw deals three different kinds";
    EXPECT_EQ(unique.size(), birds.size()) << "level.json names a bird kind twice";
}

TEST_F(ShippedBalance, PricesEverythingThatCanBeBought) {
    const int stageManagerMax = Value("stage_manager_max_level").get<int>();
    const int schoolManagerMax = Value("school_manager_max_level").get<int>();
    // The shape of these lists is reported by the test above. Here an entry that is missing reads
    // as null, and calling value() on it throws, which fails this test without naming the place.
    json nests = Value("nests_params"), receptions = Value("receptions_params"),
         managers = Value("stage_managers_params"), pilots = Value("school_manager_params"),
         schools = Value("flying_school_params");
    for (size_t l = 0; l < Locations(); ++l) {
        for (size_t s = 0; s < Stages(l); ++s) {
            // Nest 0 is free; each of the others is bought at nestsPrices[number bought so far].
            EXPECT_GE(nests[l][s].value("nestsPrices", json::array()).size(), NestsPerStage(l) - 1)
                << Where("nests_params", l, s) << ": nestsPrices needs an entry per buyable nest";
            // The first kind costs 1 coin by rule; the second and third are priced here.
            EXPECT_GE(receptions[l][s].value("birdsPrices", json::array()).size(), 2u)
                << Where("receptions_params", l, s) << ": birdsPrices needs the 2nd and 3rd kinds";
            // N levels have N - 1 steps between them, so a maximum of 10 needs at least 9 prices.
            // Extra prices are accepted.
            EXPECT_GE(managers[l][s].value("upgradePrices", json::array()).size(),
                      static_cast<size_t>(stageManagerMax - 1))
                << Where("stage_managers_params", l, s) << ": upgradePrices needs an entry per level";
            // A calculator cannot be built without at least one level record.
            EXPECT_FALSE(nests[l][s].value("parameters", json::object()).empty())
                << Where("nests_params", l, s) << ": parameters is empty";
            EXPECT_FALSE(receptions[l][s].value("parameters", json::object()).empty())
                << Where("receptions_params", l, s) << ": parameters is empty";
        }
        // One manager record per location, hence outside the stage loop.
        EXPECT_GE(pilots[l].value("upgradePrices", json::array()).size(),
                  static_cast<size_t>(schoolManagerMax - 1))
            << Where("school_manager_params", l) << ": upgradePrices needs an entry per level";
        EXPECT_FALSE(schools[l].value("parameters", json::object()).empty())
            << Where("flying_school_params", l) << ": parameters is empty";
    }
}

TEST_F(ShippedBalance, StagesOpenInOrderAndWithinTheRanks) {
    json stages = Value("stages_params"), managers = Value("stage_managers_params");
    for (size_t l = 0; l < Locations(); ++l) {
        for (size_t s = 0; s < Stages(l); ++s) {
            const std::string here = Where("stages_params", l, s);
            const double rank = Field(stages[l][s], "unlockRank", here);
            const double price = Field(stages[l][s], "coinsPrice", here);
            // A stage may open at the highest rank itself; above it, no rank in the list could
            // ever unlock the stage.
            EXPECT_LE(rank, MaxRank(l)) << here << ": unlockRank is above the location's highest rank";
            EXPECT_LE(Field(managers[l][s], "unlockRank", Where("stage_managers_params", l, s)), MaxRank(l))
                << Where("stage_managers_params", l, s) << ": unlockRank is above the highest rank";
            // The first stage has no predecessor, and s - 1 would wrap around for an unsigned 0.
            if (s == 0) continue;
            const std::string previous = Where("stages_params", l, s - 1);
            // Equal neighbours are allowed: unlock ranks 1, 3, 3 pass, while 1, 3, 2 fail at stage
            // index 2.
            EXPECT_GE(rank, Field(stages[l][s - 1], "unlockRank", previous))
                << here << ": unlockRank is below the previous stage's";
            EXPECT_GE(price, Field(stages[l][s - 1], "coinsPrice", previous))
                << here << ": coinsPrice is below the previous stage's";
        }
    }
}

TEST_F(ShippedBalance, RankThresholdsStrictlyIncrease) {
    json ranks = Value("ranks_experience");
    for (size_t l = 0; l < Locations(); ++l) {
        ASSERT_TRUE(ranks[l].is_array() && !ranks[l].empty()) << Where("ranks_experience", l) << ": no ranks";
        // Starting from 0 makes the first threshold positive as well: 0, 100 fails at rank 1, and
        // 50, 120, 120 fails at rank 3.
        double previous = 0;
        for (size_t r = 0; r < ranks[l].size(); ++r) {
            ASSERT_TRUE(ranks[l][r].is_number()) << Where("ranks_experience", l) << ", rank " << r + 1;
            EXPECT_GT(ranks[l][r].get<double>(), previous)
                << Where("ranks_experience", l) << ", rank " << r + 1 << ": cumulative experience must grow";
            // Moves on even after a failure, so each value is compared with its direct neighbour:
            // 100, 50, 80 reports rank 2 only.
            previous = ranks[l][r].get<double>();
        }
    }
}

TEST_F(ShippedBalance, EachLocationIsRicherAndDearerThanTheLast) {
    json receptions = Value("receptions_params"), schools = Value("flying_school_params"),
         prices = Value("locations_prices");
    // Starts at 1 because each location is compared with the one before; a world with one location
    // passes with nothing compared.
    for (size_t l = 1; l < Locations(); ++l) {
        ASSERT_TRUE(prices[l].is_number() && prices[l - 1].is_number()) << Where("locations_prices", l);
        EXPECT_GT(prices[l].get<double>(), prices[l - 1].get<double>())
            << Where("locations_prices", l) << ": must cost more than the location before";
        EXPECT_GT(Field(schools[l], "baseSchoolProfit", Where("flying_school_params", l)),
                  Field(schools[l - 1], "baseSchoolProfit", Where("flying_school_params", l - 1)))
            << Where("flying_school_params", l) << ": baseSchoolProfit must grow";
        // Compares only stage indexes that both locations have: with 3 stages and then 5, indexes
        // 0 to 2 are checked and the last two have no counterpart.
        for (size_t s = 0; s < Stages(l) && s < Stages(l - 1); ++s)
            EXPECT_GT(Field(receptions[l][s], "baseServiceProfit", Where("receptions_params", l, s)),
                      Field(receptions[l - 1][s], "baseServiceProfit", Where("receptions_params", l - 1, s)))
                << Where("receptions_params", l, s) << ": baseServiceProfit must beat the location before";
    }
}

}  // namespace
}  // namespace pv
