/*
 * Turns tagged text into coloured text runs and sprite runs in one left-to-right pass.
 * ParseRichText finds a candidate between '<' and '>', hands the plain text before it to the
 * Builder, then lets ApplyTag act on the body. The Builder keeps the open colours as a stack and
 * stamps the top one on the text it receives. A refused tag needs no repair: its characters stay
 * in the pending plain stretch and are flushed later as text.
 */
#include "engine/RichText.hpp"

#include <cctype>
#include <optional>

namespace pv {
namespace {

// Only the text is lowered, so the prefix must be passed in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Strips one pair of matching quotes; a lone quote or a mismatched pair comes back as it is.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<int> SpriteIndex(std::string_view v) {
    v = Unquote(v);
    // At most six digits keep n at 999999 or below, so it cannot overflow an int; the quotes are
    // already gone and do not count.
    if (v.empty() || v.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

class Builder {
public:
    explicit Builder(std::vector<RichTextRun>& out) : _out(out) {}

    void Text(std::string_view s) {
        if (s.empty()) return;
        const Color* color = _colors.empty() ? nullptr : &_colors.back();
        if (!_out.empty()) {
            RichTextRun& last = _out.back();
            // The last run is extended only if it is text in the same colour state, so an unknown
            // tag between two words ends up in one run with them.
            bool sameColor = color ? (last.hasColor && last.color == *color) : !last.hasColor;
            if (last.sprite < 0 && sameColor) {
                last.text.append(s);
                return;
            }
        }
        RichTextRun run;
        run.text = std::string(s);
        if (color) run.color = *color, run.hasColor = true;
        _out.push_back(std::move(run));
    }
    void Sprite(int index) {
        RichTextRun run;
        run.sprite = index;
        _out.push_back(std::move(run));
    }
    void PushColor(Color c) { _colors.push_back(c); }
    bool PopColor() {
        if (_colors.empty()) return false;
        _colors.pop_back();
        return true;
    }

private:
    std::vector<RichTextRun>& _out;
    std::vector<Color> _colors;
};

// Handles the tag whose body (between the brackets) is given; false leaves it as text.
bool ApplyTag(std::string_view body, Builder& builder) {
    if (StartsWithIgnoreCase(body, "color=")) {
        std::optional<Color> c = Color::Parse(Unquote(body.substr(6)));
        if (!c) return false;
        builder.PushColor(*c);
        return true;
    }
    if (body.size() == 6 && StartsWithIgnoreCase(body, "/color")) return builder.PopColor();
    if (StartsWithIgnoreCase(body, "sprite=")) {
        std::optional<int> index = SpriteIndex(body.substr(7));
        if (!index) return false;
        builder.Sprite(*index);
        return true;
    }
    return false;
}

}  // namespace

void ParseRichText(std::string_view text, std::vector<RichTextRun>& out) {
    out.clear();
    Builder builder(out);
    std::size_t plainStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) break;  // the rest is plain text
        // A '<' inside the candidate starts a new candidate: "<<b>" keeps the first '<' as text.
        std::size_t nested = text.substr(i + 1, close - i - 1).find('<');
        if (nested != std::string_view::npos) {
            i += 1 + nested;
            continue;
        }
        // Flush first: the tag may change the colour of what follows.
        builder.Text(text.substr(plainStart, i - plainStart));
        // The pending stretch now starts at the '<', which keeps a refused tag; an accepted one
        // moves the start past the '>'.
        plainStart = i;
        if (ApplyTag(text.substr(i + 1, close - i - 1), builder)) plainStart = close + 1;
        i = close + 1;
    }
    builder.Text(text.substr(plainStart));
}

std::vector<RichTextRun> ParseRichText(std::string_view text) {
    std::vector<RichTextRun> out;
    ParseRichText(text, out);
    return out;
}

}  // namespace pv
