/*
 * Feeds argument lists straight to ParseCommandLine, without starting the game, and checks the
 * result it hands back. An accepted list must give Ok() and the options it spelled out. A refused
 * list must give an error text that names the option or the offending value; the last test keeps a
 * table of such lists, each with a fragment its message must contain. The fragments tie the table
 * to the parser's wording, so rewording a message there means changing it here too.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.hpp"

namespace pv {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine(
        {"--headless", "--seconds", "5", "--data-dir", "/tmp/x", "--seed", "42", "--step", "0.1"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    // seconds and seed are dereferenced, so the Ok() assertion above has to stop the test first
    // when parsing failed.
    EXPECT_DOUBLE_EQ(*r.options.seconds, 5.0);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_DOUBLE_EQ(r.options.step, 0.1);
    EXPECT_FALSE(r.options.scratchData) << "a player's saves always wait for the disk";
    EXPECT_TRUE(ParseCommandLine({"--headless", "--scratch-data"}).options.scratchData);
}

TEST(CommandLine, ReadsScriptsScreenshotsAndTheScreen) {
    auto r = ParseCommandLine({"--script", "demo.txt", "--screenshot", "b.png", "--at", "4.5", "--screen",
                               "720x1280", "--screenshot", "a.png", "--at", "0"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.script, "demo.txt");
    ASSERT_EQ(r.options.screenshots.size(), 2u);
    // Each --at belongs to the --screenshot just before it, and the shots keep the command line's
    // order: b.png stays ahead of a.png, although a.png is asked for at 0.
    EXPECT_EQ(r.options.screenshots[0].file, "b.png");
    EXPECT_DOUBLE_EQ(r.options.screenshots[0].at, 4.5);
    EXPECT_EQ(r.options.screenshots[1].file, "a.png");
    EXPECT_EQ(r.options.screenWidth, 720);
    EXPECT_EQ(r.options.screenHeight, 1280);
    EXPECT_EQ(ParseCommandLine({"--ads", "unavailable"}).options.ads, "unavailable");
}

TEST(CommandLine, ReadsTheSaveCommandsWithTheirFileAndTheDataFolder) {
    auto r = ParseCommandLine({"import-save", "copy.json", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.saveCommand, "import-save");
    EXPECT_EQ(r.options.saveFile, "copy.json");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
}

TEST(CommandLine, RejectsUnknownAndMalformedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Bounds differ by option: --seconds refuses -3 but allows 0, while --step refuses 0 itself. A
    // save command counts only as the first argument, so import-save after --headless is an
    // unknown option.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "abc"}, "not 'abc'"},
        {{"--seconds", "-3"}, "at least 0"},
        {{"--seconds", "inf"}, "not 'inf'"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "not '12x'"},
        {{"--step", "0"}, "above 0"},
        {{"--data-dir", ""}, "needs a folder"},
        {{"--script"}, "--script needs a value"},
        {{"--screenshot", "a.png"}, "needs its time after it: --screenshot a.png --at T"},
        {{"--screenshot", "a.png", "--seed", "1"}, "needs its time after it"},
        {{"--screenshot", "a.png", "--at"}, "--at needs a value"},
        {{"--screenshot", "a.png", "--at", "-1"}, "at least 0, not '-1'"},
        {{"--at", "3"}, "--at belongs after --screenshot FILE"},
        {{"--screen", "720"}, "such as 720x1280, not '720'"},
        {{"--screen", "0x1280"}, "not '0x1280'"},
        {{"--screen", "720x-5"}, "not '720x-5'"},
        {{"--ads", "sometimes"}, "--ads needs placeholder, instant, unavailable or failing, not 'sometimes'"},
        {{"export-save"}, "export-save needs a file"},
        {{"import-save", "--data-dir", "/tmp/x"}, "import-save needs a file"},
        {{"--headless", "import-save", "a.json"}, "unknown option 'import-save'"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace pv
