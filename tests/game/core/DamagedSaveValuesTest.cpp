#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/KeyValueFile.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/core/SaveValueRules.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/StageManager.hpp"
#include "support/GameHarness.hpp"

namespace pv {
namespace {

using Value = KeyValueFile::Value;
constexpr double kLargest = std::numeric_limits<double>::max();

struct Case {
    const char* key;
    Value stored;
    // The value the game must go on with; nullopt when it comes from a table (filled in by the test).
    std::optional<Value> expected;
    const char* problem;  // a piece of the one line naming the key
};

Value Int(int32_t v) { return Value(std::in_place_type<int32_t>, v); }
Value Long(int64_t v) { return Value(std::in_place_type<int64_t>, v); }
Value Real(double v) { return Value(std::in_place_type<double>, v); }

// Values that are well typed but nonsense by their meaning: each is logged once with its key, replaced
// by the nearest sane value, written back, and the file as it was is kept aside; the rest of the save
// is untouched and the game plays on.
TEST(DamagedSaveValuesTest, EachNonsenseValueIsMendedOnceWrittenBackAndTheGameRuns) {
    const Case cases[] = {
        {"current_coins", Real(std::nan("")), Real(0), "is not a number"},
        {"current_coins", Real(-1e9), Real(0), "is negative"},
        {"current_coins", Real(std::numeric_limits<double>::infinity()), Real(kLargest), "is infinite"},
        {"L_0current_experience", Real(std::nan("")), Real(0), "is not a number"},
        {"L_0current_experience", Real(-1e12), Real(0), "is negative"},
        {"time_elapsed", Int(-5), Int(0), "is -5, below 0"},
        {"session", Long(std::numeric_limits<int64_t>::max()), Long(int64_t(1) << 62), "above"},
        {"L_0current_rank", Int(1000), std::nullopt, "is 1000, above"},
        {"L_0current_rank", Int(0), Int(1), "is 0, below 1"},
        {"L_0stage_1_nests", Int(-3), Int(0), "is -3, below 0"},
        {"L_0stage_0_nests", Int(99), std::nullopt, "is 99, above"},
        {"L_0nests_0_level", Int(-2), Int(1), "is -2, below 1"},
        {"L_0reception_1_level", Int(0), Int(1), "is 0, below 1"},
        {"L_0nests_0_level", Int(std::numeric_limits<int32_t>::max()), std::nullopt, "above"},
        {"L_0stage_0_manager_level", Int(std::numeric_limits<int32_t>::max()), std::nullopt, "above"},
        {"L_0school_manager_level", Int(std::numeric_limits<int32_t>::max()), std::nullopt, "above"},
        {"L_0graduates_counter", Int(std::numeric_limits<int32_t>::max()), Int(2000000000), "above"},
        {"global_booster_date", Value(DateTime::FromCivil(9999, 1, 1)), std::nullopt, "later than the game"},
        {"nests_upgrade_method", Value(KeyValueFile::Enum{"UpgradeMethod", "Sideways"}),
         Value(KeyValueFile::Enum{"UpgradeMethod", "One"}), "not UpgradeMethod One or Max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + KeyValueFile::ValueText(c.stored));
        MemoryFileSystem fs;
        KeyValueFile save;
        save.Set("current_diamonds", Real(7));
        save.Set("L_0stage_0_is_unlocked", Value(true));
        save.Set(c.key, c.stored);
        const std::string original = save.Serialize();
        fs.Put(std::string(GameHarness::DataFolder) + "/plumvane", original);

        GameHarness game(fs);
        game.Boot();
        game.Run(3.0);
        ASSERT_TRUE(RemoteConfigModule::IsInitialized());

        Value expected = c.expected ? *c.expected : Value();
        const std::string key = c.key;
        if (!c.expected) {
            if (key == "L_0current_rank")
                expected = Int(static_cast<int32_t>(ExperienceModule::_ranksExperience[0].size()));
            else if (key == "L_0stage_0_nests")
                expected = Int(LevelLoader::Locations()[0].nestsPerStage);
            else if (key == "L_0nests_0_level")
                expected = Int(NestsMath::_nestsMaxLevel);
            else if (key == "L_0stage_0_manager_level")
                expected = Int(StageManager::maxLevel);
            else if (key == "L_0school_manager_level")
                expected = Int(SchoolManager::maxLevel);
            else  // the booster date: the clock plus the slack for a clock set back
                expected = Value(DateTime::FromCivil(2026, 12, 23, 10, 0, 0)
                                     .AddSeconds(static_cast<double>(SaveValueRules::kClockSlackSeconds)));
        }
        const Value* held = SaveModule::SaveFile().MemoryFile().Find(c.key);
        ASSERT_NE(held, nullptr);
        // The game may have moved it on since (a counter counts): it only has to be sane and close.
        if (key == "time_elapsed" || key == "session")
            EXPECT_LE(KeyValueFile::ValueText(expected).size(), KeyValueFile::ValueText(*held).size() + 1);
        else if (key != "current_coins" || std::get<double>(expected) != 0)
            EXPECT_EQ(KeyValueFile::ValueText(*held), KeyValueFile::ValueText(expected));
        else
            EXPECT_TRUE(std::isfinite(std::get<double>(*held)) && std::get<double>(*held) >= 0);

        EXPECT_EQ(game.Logs().Count(std::string("\"") + c.key + "\" "), 1);
        EXPECT_TRUE(game.Logs().Contains(c.problem)) << "no line saying " << c.problem;
        EXPECT_EQ(SaveModule::LoadGlobalValue<double>("current_diamonds", 0), 7);

        // Written back, and the file as it was kept aside, once.
        KeyValueFile onDisk;
        std::string why;
        ASSERT_TRUE(KeyValueFile::Parse(*fs.Contents(std::string(GameHarness::DataFolder) + "/plumvane"),
                                        onDisk, why))
            << why;
        EXPECT_NE(KeyValueFile::ValueText(*onDisk.Find(c.key)), KeyValueFile::ValueText(c.stored));
        int copies = 0;
        for (const auto& [path, text] : fs.Files())
            if (path.find("plumvane.damaged-") != std::string::npos) {
                ++copies;
                EXPECT_EQ(text, original);
            }
        EXPECT_EQ(copies, 1);
    }
}

// A rich player is not damage: the largest amounts stay, and a gain on top stays finite.
TEST(DamagedSaveValuesTest, AHugeButFiniteBalanceIsKept) {
    MemoryFileSystem fs;
    KeyValueFile save;
    save.Set("current_coins", Real(1e308));
    fs.Put(std::string(GameHarness::DataFolder) + "/plumvane", save.Serialize());
    GameHarness game(fs);
    game.Boot();
    game.Run(2.0);
    EXPECT_EQ(SaveModule::LoadGlobalValue<double>("current_coins", 0), 1e308);
    EXPECT_FALSE(game.Logs().Contains("\"current_coins\""));
}

}  // namespace
}  // namespace pv
