/*
 * Pins the one-line text form of a bot run's summary in both directions. A filled summary must
 * print as an exact line and parse back to an equal value, while a line with a missing, repeated,
 * unknown or malformed field must give no summary at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/bot/BotSummary.hpp"

namespace pv {
namespace {

TEST(BotSummary, TheLineReadsBackFieldForField) {
    BotSummary s;
    s.seconds = 3600;
    s.coins = 9007199254740993;  // past a double's whole numbers: printed as an integer, not rounded
    s.rank = 9;
    s.location = 1;
    s.stages = 5;
    s.served = 812;
    s.graduates = 790;
    s.onRoad = 22;
    s.missions = 4;
    s.earned = 150000;
    const std::string line = s.Line();
    // The whole text is compared, so renaming or reordering a field fails here even if Line and
    // Parse still agree with each other.
    EXPECT_EQ(line,
              "summary: seconds=3600 coins=9007199254740993 rank=9 location=1 stages=5 served=812 "
              "graduates=790 on_road=22 missions=4 earned=150000");
    // Parse gives an empty result on failure, so this must stop the test before the next line
    // dereferences it.
    ASSERT_TRUE(BotSummary::Parse(line));
    EXPECT_EQ(*BotSummary::Parse(line), s);
}

TEST(BotSummary, AnythingElseIsNotASummary) {
    // Most entries break one thing in an otherwise good line. The one with on_road twice has no
    // earned, so it still holds ten fields like a good line: a parser that only counted fields
    // would accept it.
    const char* const
        bad[] =
            {
                "",
                "run: session=1 game_seconds=1.0",
                "summary: seconds=1 coins=2 rank=1 location=0 stages=1 served=0 graduates=0 missions=0 "
                "earned=0",  // no on_road
                "summary: seconds=1 coins=2 rank=1 location=0 stages=1 served=0 graduates=0 on_road=0 "
                "earned=0",  // no missions
                "summary: seconds=1 coins=2 rank=1 location=0 stages=1 served=0 graduates=0 on_road=0 "
                "missions=0",  // no earned
                "summary: seconds=1 coins=2.5 rank=1 location=0 stages=1 served=0 graduates=0 on_road=0 "
                "missions=0 earned=0",
                "summary: seconds=1 coins=2 rank=1 location=0 stages=1 served=0 graduates=0 on_road=0 "
                "on_road=1 missions=0",
                "summary: seconds=1 coins=2 rank=1 location=0 stages=1 served=0 graduates=0 on_road=0 "
                "missions=0 earned=0 laps=3",
                "summary: seconds=1 coins= rank=1 location=0 stages=1 served=0 graduates=0 on_road=0 "
                "missions=0 earned=0",
                "summary: seconds=1 coins 2 rank=1 location=0 stages=1 served=0 graduates=0 on_road=0 "
                "missions=0 earned=0",
            };
    for (const char* line : bad) EXPECT_FALSE(BotSummary::Parse(line)) << line;
}

}  // namespace
}  // namespace pv
