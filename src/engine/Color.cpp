/*
 * Turns colour text into channel values and back. Parse sends text starting with '#' to FromHex
 * and looks up the rest in a fixed table of names; ToHex writes the eight-digit form, which
 * FromHex reads back. Text that fits neither gives nullopt, so the caller picks the fallback.
 */
#include "engine/Color.hpp"

#include <cctype>
#include <cmath>

namespace pv {
namespace {

// Gives -1 for a character that is no hex digit, which callers detect by its sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

// Lets the table below state channels as whole numbers from 0 to 255.
constexpr float k(int v) { return static_cast<float>(v) / 255.0f; }

// The names texts use in colour tags.
constexpr NamedColor kNamed[] = {
    {"black", {0, 0, 0}},
    {"white", {1, 1, 1}},
    {"red", {1, 0, 0}},
    {"green", {0, 1, 0}},
    {"blue", {0, 0, 1}},
    {"yellow", {1, 1, 0}},
    {"orange", {1, k(165), 0}},
    {"purple", {k(160), k(32), k(240)}},
    {"grey", {k(128), k(128), k(128)}},
    {"gray", {k(128), k(128), k(128)}},
    {"cyan", {0, 1, 1}},
    {"magenta", {1, 0, 1}},
    {"brown", {k(165), k(42), k(42)}},
    {"lime", {k(50), k(205), k(50)}},
    {"clear", {0, 0, 0, 0}},
};

bool EqualsIgnoreCase(std::string_view x, std::string_view y) {
    // Equal lengths let the loop use one index for both texts.
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold,
        // hence the casts.
        if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    }
    return true;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    // Short forms have one digit per channel and long forms two, so 3 and 6 digits both mean three
    // channels.
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha stays 1 when the text has only three channels, so "#F00" is opaque.
    float values[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < channels; ++i) {
        int v;
        if (shortForm) {
            int d = HexDigit(text[i]);
            if (d < 0) return std::nullopt;
            v = d * 17;  // "F" means "FF"
        } else {
            int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
            v = hi * 16 + lo;
        }
        values[i] = static_cast<float>(v) / 255.0f;
    }
    return Color(values[0], values[1], values[2], values[3]);
}

std::optional<Color> Color::Parse(std::string_view text) {
    // Malformed hex ends here with nullopt and is not tried as a name.
    if (!text.empty() && text[0] == '#') return FromHex(text);
    for (const auto& named : kNamed) {
        if (EqualsIgnoreCase(named.name, text)) return named.color;
    }
    return std::nullopt;
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float v : {r, g, b, a}) {
        float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN becomes 0
        // The clamp keeps this within 0..255, so both digit lookups stay inside the table. A
        // channel of 0.5 gives 127.5, which rounds to 128 and is written "80".
        int byte = static_cast<int>(std::lround(clamped * 255.0f));
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

}  // namespace pv
