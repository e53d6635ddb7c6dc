#include <gtest/gtest.h>

#include <string>

#include "engine/MemoryFileSystem.hpp"
#include "engine/World.hpp"
#include "game/boot/RefusalScreen.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "support/GameHarness.hpp"

namespace pv {
namespace {

std::string Nested(size_t depth, const std::string& open = "[", const std::string& close = "]") {
    std::string out;
    for (size_t i = 0; i < depth; ++i) out += open;
    for (size_t i = 0; i < depth; ++i) out += close;
    return out;
}

std::string LongList(size_t n) {
    std::string out = "[0";
    for (size_t i = 1; i < n; ++i) out += ",0";
    return out + "]";
}

// The shipped level with its world made of one template use.
std::string LevelWithTemplates(const std::string& templatesJson, const std::string& world) {
    nlohmann::json level = nlohmann::json::parse(GameHarness::ShippedFile("level.json"));
    nlohmann::json extra = nlohmann::json::parse(templatesJson);
    for (auto it = extra.begin(); it != extra.end(); ++it) level["templates"][it.key()] = it.value();
    level["world"]["children"].push_back(nlohmann::json::parse(world));
    return level.dump();
}

struct Case {
    const char* name;
    const char* file;  // in the shipped folder or the data folder
    std::string text;
    const char* line;      // a piece of the clear line
    bool refusedOnScreen;  // a shipped file the game cannot start without
};

// Files that used to recurse without end, overflow the stack or take minutes and gigabytes: each
// now ends in one clear line, and the game runs on (on the refusal screen when it cannot start).
TEST(BadDataFilesTest, EachHostileFileEndsInAClearLineAndARunningGame) {
    const std::string shipped = std::string(GameHarness::ShippedFolder) + "/";
    const std::string data = std::string(GameHarness::DataFolder) + "/";
    const Case cases[] = {
        {"template listed among its own children", "level.json",
         LevelWithTemplates(R"({"loop": {"name": "Loop", "children": [{"template": "loop"}]}})",
                            R"({"template": "loop"})"),
         "template \"loop\" is used inside itself (loop -> loop)", true},
        {"templates inside each other", "level.json",
         LevelWithTemplates(R"({"ping": {"name": "Ping", "children": [{"template": "pong"}]},
                                "pong": {"name": "Pong", "children": [{"template": "ping"}]}})",
                            R"({"template": "ping"})"),
         "is used inside itself (", true},
        {"level nested 25,000 deep", "level.json", "{\"world\":" + Nested(25000) + "}",
         "lists and objects nest more than 64 deep", true},
        {"level with a list of 1,000,000 values", "level.json",
         "{\"world\":{\"children\":" + LongList(1000000) + "}}", "more than", true},
        {"balance nested 87,000 deep", "rcDefault.json", "{\"a\":" + Nested(87000) + "}",
         "lists and objects nest more than 4 deep", true},
        {"save nested 1,000,000 deep", "plumvane", Nested(1000000, "{\"a\":", "}"),
         "could not be read (lists and objects nest", false},
        {"preferences nested 1,000,000 deep", "preferences.json", Nested(1000000),
         "could not be read (lists and objects", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        GameHarness game(fs);
        const bool isShipped = std::string(c.file) == "level.json" || std::string(c.file) == "rcDefault.json";
        fs.Put((isShipped ? shipped : data) + c.file, c.text);
        game.Boot();
        game.Run(3.0);
        EXPECT_TRUE(game.Logs().Contains(c.line)) << "no line with: " << c.line;
        const bool onScreen = game.GetEngine().GetWorld().FindObject(RefusalScreen::kObjectName) != nullptr;
        EXPECT_EQ(onScreen, c.refusedOnScreen);
        if (!c.refusedOnScreen) {
            EXPECT_TRUE(RemoteConfigModule::IsInitialized());
        }
    }
}

// A balance value that fails its check is refused and never kept; a kept one that no longer passes
// is replaced by the shipped value, so mending rcDefault.json mends the game.
TEST(BadDataFilesTest, ARefusedBalanceValueIsNeverKeptAndABadKeptOneIsReplaced) {
    nlohmann::json defaults = nlohmann::json::parse(GameHarness::ShippedDefaults());
    const std::string good = defaults["ranks_experience"].get<std::string>();
    MemoryFileSystem fs;
    {
        defaults["ranks_experience"] = "[[0, 0, 0]]";
        GameHarness game(fs, defaults.dump());
        game.Boot();
        game.Run(2.0);
        EXPECT_TRUE(game.Logs().Contains("[Remote Config] Refused key ranks_experience: ranks_experience[0][0] is 0"));
        EXPECT_FALSE(SaveModule::Preferences().HasKey("ranks_experience"));
        EXPECT_TRUE(RemoteConfigModule::IsInitialized());
    }
    {
        // A preference file from a build that kept the bad value.
        GameHarness game(fs);
        SaveModule::Preferences().SetString("ranks_experience", "[[0, 0, 0]]");
        game.Boot();
        game.Run(2.0);
        EXPECT_TRUE(game.Logs().Contains("The kept value of ranks_experience"));
        EXPECT_EQ(SaveModule::Preferences().GetString("ranks_experience"), good);
    }
    {
        // On a fresh install, a list past the reader's limits is refused with that reason and not kept.
        MemoryFileSystem fresh;
        defaults["ranks_experience"] = "[" + LongList(300000) + "]";
        GameHarness game(fresh, defaults.dump());
        game.Boot();
        game.Run(2.0);
        EXPECT_TRUE(game.Logs().Contains("[Remote Config] Refused key ranks_experience: it holds more than"));
        EXPECT_FALSE(SaveModule::Preferences().HasKey("ranks_experience"));
    }
}

// The preference store's consent flag holds 0 or 1; anything else is mended to 0, its meaning.
TEST(BadDataFilesTest, AConsentFlagOtherThanZeroOrOneIsMendedOnce) {
    MemoryFileSystem fs;
    GameHarness game(fs);
    fs.Put(std::string(GameHarness::DataFolder) + "/preferences.json",
           R"({"version":1,"values":{"user_consent":{"type":"int32","value":7}}})");
    game.Boot();
    game.Run(2.0);
    EXPECT_EQ(game.Logs().Count("\"user_consent\" is 7, not 0 or 1; using 0"), 1);
    EXPECT_EQ(SaveModule::Preferences().GetInt("user_consent", -1), 0);
}

}  // namespace
}  // namespace pv
