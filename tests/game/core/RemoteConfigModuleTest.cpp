/*
 * Follows remote values from a JSON defaults text into typed static fields and checks what happens
 * when an entry is bad, missing or kept from an earlier run. The harness gets the text and a table
 * that ties each key to a field; Boot reads the text, and one second later the values are
 * injected. A faulty entry is logged and its field keeps what it had, while the others still load.
 * The fields are shared by the whole program, so SetUp resets them before each test. The last test
 * needs no game and calls a variable's assign directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameCore.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "support/GameHarness.hpp"

namespace pv::test {
namespace {

struct Vars {
    static inline float _busCooldown = 0;
    static inline std::vector<double> _list;
    static inline float _speed = 0;
    static inline std::string _name;
    static inline int _persistent = 0;
    static inline int _devValue = 0;
    static void Clear() {
        _busCooldown = 0;
        _list.clear();
        _speed = 0;
        _name.clear();
        _persistent = 0;
        _devValue = 0;
    }
};

GameTables VarTables() {
    GameTables t = GameTables::Default();
    // Replaces the default list instead of adding to it, so just these entries are injected. They
    // cover a mixed-case key, a list, a bad number, a text, a persistent value (the trailing
    // true), a development variant, a key absent from the defaults and a field that is not static.
    // dev_probe and absent_key share _devValue, so a missing key must leave the value set by the
    // entry before it.
    t.remoteVariables = {
        RemoteVar("Bus_Cooldown", &Vars::_busCooldown, "pv::test::Vars", "_busCooldown"),
        RemoteVar("a_list", &Vars::_list, "pv::test::Vars", "_list"),
        RemoteVar("speed", &Vars::_speed, "pv::test::Vars", "_speed"),
        RemoteVar("name", &Vars::_name, "pv::test::Vars", "_name"),
        RemoteVar("kept", &Vars::_persistent, "pv::test::Vars", "_persistent", true),
        RemoteVar("dev_probe", &Vars::_devValue, "pv::test::Vars", "_devValue"),
        RemoteVar("absent_key", &Vars::_devValue, "pv::test::Vars", "_absent"),
        PerObjectRemoteVar("per_object", "pv::test::Vars", "_perObject"),
    };
    return t;
}

// The list is given as text holding JSON, since a bare array is refused as an entry; numbers may
// be bare or quoted. dev_dev_probe is the key dev_probe with the development prefix dev_ in front.
const char* kDefaults = R"({
  "bus_cooldown": 3.5,
  "a_list": "[1, 2.5]",
  "speed": "abc",
  "name": "Meadow",
  "kept": "12",
  "dev_probe": 1,
  "dev_dev_probe": 2
})";

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vars::Clear();
        Vars::_speed = 4.0f;  // a bad text must leave the earlier value
    }
    MemoryFileSystem fs;
};

TEST_F(RemoteConfigTest, FillsVariablesOneSecondAfterStartAndReportsEachFault) {
    GameHarness game(fs, kDefaults, VarTables());
    game.Boot();
    EXPECT_TRUE(game.Logs().Contains("[Remote Config] Development Mode: False"));
    EXPECT_TRUE(game.Logs().Contains("[Remote Config] Loaded default values: \n{"));

    // 0.98 and then 0.05 more give 1.03 seconds, so the two groups of checks stand just before and
    // just after the one-second mark.
    game.Run(0.98);
    EXPECT_EQ(Vars::_busCooldown, 0.0f) << "variables stay empty during the first second";
    EXPECT_TRUE(Vars::_list.empty());
    EXPECT_FALSE(RemoteConfigModule::IsInitialized());

    game.Run(0.05);
    EXPECT_FLOAT_EQ(Vars::_busCooldown, 3.5f) << "a mixed-case declaration is looked up in lower case";
    EXPECT_EQ(Vars::_list, (std::vector<double>{1.0, 2.5}));
    EXPECT_FLOAT_EQ(Vars::_speed, 4.0f);
    EXPECT_EQ(Vars::_name, "Meadow");
    EXPECT_EQ(Vars::_devValue, 1) << "development mode is off";
    EXPECT_TRUE(game.Logs().Contains("[Remote Config] Couldn't parse key speed. Make sure it's correct."));
    EXPECT_TRUE(game.Logs().Contains("[Remote Config] Missing remote variable key - absent_key"));
    EXPECT_TRUE(
        game.Logs().Contains("[Remote Config] Remote variable must be static! Value won't be loaded. "
                             "Incorrect field: _perObject in class pv::test::Vars"));
    EXPECT_TRUE(game.Logs().Contains("[Remote Config] Values injected in "));
    EXPECT_TRUE(RemoteConfigModule::IsInitialized());
}

TEST_F(RemoteConfigTest, PersistentValueSurvivesAChangedDefaultUntilItsEntryIsDeleted) {
    {
        GameHarness game(fs, kDefaults, VarTables());
        game.Boot();
        game.Run(1.1);
        EXPECT_EQ(Vars::_persistent, 12);
    }
    std::string changed = kDefaults;
    // The quotes are part of the search, so 4 characters are replaced by 4 and the JSON stays
    // valid.
    changed.replace(changed.find("\"12\""), 4, "\"99\"");
    {
        GameHarness game(fs, changed, VarTables());
        game.Boot();
        game.Run(1.1);
        EXPECT_EQ(Vars::_persistent, 12) << "the first value a device saw is kept";
        // The kept value lives in the preferences under its own key, not in the save. Neither this
        // run nor the one before calls Quit, yet the next run sees the deletion.
        SaveModule::Preferences().DeleteKey("kept");
    }
    {
        GameHarness game(fs, changed, VarTables());
        game.Boot();
        game.Run(1.1);
        EXPECT_EQ(Vars::_persistent, 99);
    }
}

TEST_F(RemoteConfigTest, ABadEntryIsSkippedAndTheRestLoads) {
    GameHarness game(fs, R"({"bus_cooldown": 2, "a_list": [1, 2], "name": null})", VarTables());
    game.Boot();
    game.Run(1.1);
    EXPECT_FLOAT_EQ(Vars::_busCooldown, 2.0f);
    EXPECT_TRUE(Vars::_list.empty());
    EXPECT_TRUE(game.Logs().Contains("Ignoring entry a_list"));
    EXPECT_TRUE(game.Logs().Contains("Ignoring entry name"));
    // The refused entry never reaches the loaded values, so the same key is reported a second
    // time, as missing, when the fields are filled.
    EXPECT_TRUE(game.Logs().Contains("[Remote Config] Missing remote variable key - a_list"));
    EXPECT_TRUE(RemoteConfigModule::IsInitialized());
}

TEST_F(RemoteConfigTest, UnreadableDefaultsStopTheStartWithOneClearLine) {
    // The texts are an object cut short, valid JSON whose root is not an object, and no JSON at
    // all; all three must stop the start in the same way.
    for (const char* text : {"{ \"bus_cooldown\": ", "[1, 2]", "garbage"}) {
        GameHarness game(fs, std::string(text), VarTables());
        game.Boot();
        game.Run(3);
        EXPECT_TRUE(game.Logs().Contains("[Remote Config] Couldn't read /shipped/rcDefault.json")) << text;
        EXPECT_FALSE(game.Logs().Contains("[Game] GameManager ready")) << text;
        EXPECT_FALSE(RemoteConfigModule::IsInitialized()) << text;
        game.Quit();  // the save can still be written
        EXPECT_TRUE(fs.Exists("/save/plumvane")) << text;
    }
}

TEST_F(RemoteConfigTest, MissingDefaultsLeaveEveryVariableEmpty) {
    GameHarness game(fs, std::string("{}"), VarTables());
    // The file must go after the harness is built and before Boot reads it. Unlike an unreadable
    // file, a missing one does not stop the injection, which reports the keys it cannot find.
    fs.Remove("/shipped/rcDefault.json");
    game.Boot();
    game.Run(1.1);
    EXPECT_FALSE(game.Logs().Contains("Loaded default values"));
    EXPECT_TRUE(game.Logs().Contains("[Remote Config] Missing remote variable key - bus_cooldown"));
    EXPECT_EQ(Vars::_busCooldown, 0.0f);
}

TEST_F(RemoteConfigTest, DevelopmentModePrefersTheDevKey) {
    GameHarness game(fs, kDefaults, VarTables());
    game.Boot();
    auto* config = dynamic_cast<RemoteConfigModule*>(GameCore::FindModule("RemoteConfigModule"));
    ASSERT_NE(config, nullptr);
    config->SetDevelopmentMode(true);
    // Injecting by hand avoids the one-second wait. The mode has to be set first, because the key
    // is chosen here: dev_dev_probe gives 2 where dev_probe would give 1.
    config->InjectValues();
    EXPECT_EQ(Vars::_devValue, 2);
}

}  // namespace
}  // namespace pv::test

namespace pv::test {
namespace {

// Every number of the balance is 0 or more, so -3 parses but is refused by its check.
TEST(RemoteVarTest, ScalarFieldsTakeOnlyTheirOwnKindOfValue) {
    struct Case {
        const char* text;
        bool intOk, floatOk, boolOk;
    };
    // Nothing is converted between kinds: 2.5 is not cut to an int, 12 is not taken as a bool, and
    // a quoted 7 is refused by all three. 4294967296 is 2 to the power 32, too big for a 32-bit
    // int but fine as a float. Empty text is refused everywhere.
    const Case cases[] = {
        {"12", true, true, false},          {"2.5", false, true, false},  {"true", false, false, true},
        {"\"7\"", false, false, false},     {"[1]", false, false, false}, {"-3", false, false, false},
        {"4294967296", false, true, false}, {"", false, false, false},
    };
    for (const Case& c : cases) {
        int i = 0;
        float f = 0;
        bool b = false;
        EXPECT_EQ(RemoteVar("k", &i, "C", "i").assign(c.text), c.intOk) << c.text;
        EXPECT_EQ(RemoteVar("k", &f, "C", "f").assign(c.text), c.floatOk) << c.text;
        EXPECT_EQ(RemoteVar("k", &b, "C", "b").assign(c.text), c.boolOk) << c.text;
    }
}

}  // namespace
}  // namespace pv::test
