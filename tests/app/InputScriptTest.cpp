/*
 * Gives InputScript::Parse whole scripts as strings and checks the commands and errors that come
 * back. Good lines become commands sorted by time, each remembering its line in the text. A bad
 * line adds an error that starts with its line number, and parsing goes on with the next line.
 */
#include <gtest/gtest.h>

#include "app/InputScript.hpp"

namespace pv {
namespace {

TEST(InputScript, ReadsEveryCommand) {
    const auto parsed = InputScript::Parse(
        "# a demo\n"
        "at 3.5 tap 540 960\n"
        "\n"
        "at 4 tap-object \"World/Stages/Stage 0/Reception\"   # quoted: the path has blanks\n"
        "at 5 drag 100 900 100.5 300 0.5\n"
        "at 5.5 drag 1 2 3 4\n"
        "  at 6 back\n"
        "at 7 pause\n"
        "at 8 resume\n"
        "at 9 clock +86400\n"
        "at 9.5 clock -60\n"
        "at 10 tap-object Hud/Coins\n");
    ASSERT_TRUE(parsed.Ok()) << parsed.errors.front();
    const auto& c = parsed.script.Commands();
    // Twelve lines give ten commands: the comment and the blank line yield none.
    ASSERT_EQ(c.size(), 10u);

    EXPECT_EQ(c[0].action, ScriptAction::Tap);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[0].at, 3.5);
    EXPECT_FLOAT_EQ(c[0].from.x, 540);
    EXPECT_FLOAT_EQ(c[0].from.y, 960);

    EXPECT_EQ(c[1].action, ScriptAction::TapObject);
    EXPECT_EQ(c[1].path, "World/Stages/Stage 0/Reception");

    EXPECT_EQ(c[2].action, ScriptAction::Drag);
    EXPECT_FLOAT_EQ(c[2].to.x, 100.5f);
    EXPECT_FLOAT_EQ(c[2].to.y, 300);
    EXPECT_DOUBLE_EQ(c[2].seconds, 0.5);
    // The second drag gives only the four numbers of its two points, so the default duration
    // applies.
    EXPECT_DOUBLE_EQ(c[3].seconds, InputScript::DefaultDragSeconds);

    EXPECT_EQ(c[4].action, ScriptAction::Back);
    EXPECT_EQ(c[5].action, ScriptAction::Pause);
    EXPECT_EQ(c[6].action, ScriptAction::Resume);
    EXPECT_EQ(c[7].action, ScriptAction::Clock);
    // For a clock command seconds holds a signed amount, here +86400 and below -60, whereas for a
    // drag it is the duration.
    EXPECT_DOUBLE_EQ(c[7].seconds, 86400);
    EXPECT_DOUBLE_EQ(c[8].seconds, -60);
    EXPECT_EQ(c[9].path, "Hud/Coins");
}

TEST(InputScript, KeepsTimeOrderAndFileOrderForTies) {
    const auto parsed = InputScript::Parse("at 5 back\nat 1 pause\nat 5 resume\nat 0 tap 1 1");
    ASSERT_TRUE(parsed.Ok());
    const auto& c = parsed.script.Commands();
    ASSERT_EQ(c.size(), 4u);
    // Sorted by time the lines run 4 (at 0), 2 (at 1), then 1 and 3, both at 5. A sort that
    // doesn't keep ties in file order could put resume before back.
    EXPECT_EQ(c[0].line, 4);
    EXPECT_EQ(c[1].line, 2);
    EXPECT_EQ(c[2].line, 1) << "two commands at 5: the file's order";
    EXPECT_EQ(c[3].line, 3);
}

TEST(InputScript, EmptyAndCommentOnlyScriptsAreFine) {
    // The last text holds only a Windows line end: its carriage return has to count as blank, not
    // as a command.
    for (const char* text : {"", "\n\n", "# nothing yet\n   # still nothing", "\r\n"}) {
        const auto parsed = InputScript::Parse(text);
        EXPECT_TRUE(parsed.Ok()) << text;
        EXPECT_TRUE(parsed.script.Commands().empty());
    }
}

TEST(InputScript, BadLinesNameTheLineAndTheProblem) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    const Case cases[] = {
        {"tap 1 2", "starts with 'at TIME'"},
        {"at", "needs a time"},
        {"at soon tap 1 2", "not 'soon'"},
        {"at -1 tap 1 2", "at least 0"},
        {"at nan back", "not 'nan'"},
        {"at 0x10 back", "not '0x10'"},
        {"at 3", "nothing to do"},
        {"at 3 fly", "unknown command 'fly'"},
        {"at 3 \"tap\" 1 2", "unknown command 'tap'"},
        {"at 3 tap 1", "takes 2 values"},
        {"at 3 tap 1 2 3", "not 3"},
        {"at 3 tap left 2", "'left' is not a number"},
        {"at 3 tap -5 2", "start at 0"},
        {"at 3 tap-object", "takes 1 value"},
        {"at 3 tap-object \"\"", "needs the object's path"},
        {"at 3 tap-object \"World/Stage", "never closed"},
        {"at 3 drag 1 2 3", "4 or 5 values"},
        {"at 3 drag 1 2 3 4 0", "above 0"},
        {"at 3 drag 1 2 3 4 slow", "not 'slow'"},
        {"at 3 back now", "takes 0 values"},
        {"at 3 clock", "takes 1 value"},
        {"at 3 clock tomorrow", "not 'tomorrow'"},
    };
    for (const Case& c : cases) {
        const auto parsed = InputScript::Parse(std::string("at 1 back\n") + c.line + "\n");
        ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
        EXPECT_EQ(parsed.errors[0].rfind("line 2: ", 0), 0u) << parsed.errors[0];
        EXPECT_NE(parsed.errors[0].find(c.fragment), std::string::npos)
            << c.line << " -> " << parsed.errors[0];
    }
}

TEST(InputScript, EveryBadLineIsReported) {
    const auto parsed = InputScript::Parse("at 1 fly\nat 2 back\nat x tap 1 2\n");
    // The good line between the two bad ones adds no error, and the reports come in the file's
    // order.
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_EQ(parsed.errors[0].rfind("line 1:", 0), 0u);
    EXPECT_EQ(parsed.errors[1].rfind("line 3:", 0), 0u);
}

}  // namespace
}  // namespace pv
