#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RichText.hpp"

namespace pv {
namespace {

// Runs as one line: text in quotes, a colour as its hex before the text, a sprite as [sN].
std::string Describe(const std::vector<RichTextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        if (!out.empty()) out += ' ';
        if (r.sprite >= 0) {
            out += "[s" + std::to_string(r.sprite) + "]";
            continue;
        }
        if (r.hasColor) out += r.color.ToHex();
        out += "'" + r.text + "'";
    }
    return out;
}

TEST(RichText, ParsesColourTagsAndInlineSprites) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "'plain'"},
        {"", ""},
        {"<sprite=0>120", "[s0] '120'"},
        {"Cost <sprite=0>1.5K", "'Cost ' [s0] '1.5K'"},
        {"<color=yellow>+5</color> coins", "#FFFF00FF'+5' ' coins'"},
        {"<color=#FF000080>half</color>", "#FF000080'half'"},
        {"<COLOR=\"red\">q</Color>", "#FF0000FF'q'"},
        {"<color=green>[EVENT]</color> nestPurchase", "#00FF00FF'[EVENT]' ' nestPurchase'"},
        // Nested colours come back to the outer one.
        {"<color=red>a<color=blue>b</color>c</color>d", "#FF0000FF'a' #0000FFFF'b' #FF0000FF'c' 'd'"},
        // An unclosed colour lasts to the end; a sprite inside it does not split the colour's text.
        {"<color=red>a<sprite=2>b", "#FF0000FF'a' [s2] #FF0000FF'b'"},
        // Whatever is not understood stays as written, and plain text around it is one run.
        {"a<b>c</b>", "'a<b>c</b>'"},
        {"<color=nope>x</color>", "'<color=nope>x</color>'"},
        {"x</color>y", "'x</color>y'"},
        {"<sprite=-1><sprite=a><sprite=>", "'<sprite=-1><sprite=a><sprite=>'"},
        {"1 < 2", "'1 < 2'"},
        {"<<sprite=1>", "'<' [s1]"},
        {"a<sprite=1", "'a<sprite=1'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(ParseRichText(c.text)), c.expected) << c.text;
}

TEST(RichText, ReusedListIsClearedFirst) {
    std::vector<RichTextRun> runs;
    ParseRichText("<sprite=0>9", runs);
    ParseRichText("ok", runs);
    EXPECT_EQ(Describe(runs), "'ok'");
}

}  // namespace
}  // namespace pv
