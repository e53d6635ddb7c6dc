#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.hpp"

namespace pv {

// A stretch of text in one colour, or one inline sprite.
struct RichTextRun {
    std::string text;  // empty for a sprite
    Color color;       // only when hasColor; otherwise the renderer's colour applies
    bool hasColor = false;
    int sprite = -1;  // the index of an inline sprite, or -1 for text

    bool operator==(const RichTextRun&) const = default;
};

// Splits a text with tags into runs. Understood, in either case: <color=VALUE> and </color> (nested;
// VALUE a colour name or #hex, quotes allowed) and <sprite=N>. Anything else between angle brackets,
// a colour that does not parse, and a stray </color> stay as literal text; an unclosed colour lasts to
// the end. Neighbouring text in the same colour is one run.
std::vector<RichTextRun> ParseRichText(std::string_view text);
// The same into a list that is cleared first, so its storage can be reused.
void ParseRichText(std::string_view text, std::vector<RichTextRun>& out);

}  // namespace pv
