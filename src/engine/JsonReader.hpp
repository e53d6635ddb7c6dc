#pragma once

#include <cstddef>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pv {

// Every JSON text the game reads (save, preferences, balance, level) goes through here, so a damaged
// or hostile file is refused with a reason instead of exhausting the stack, the memory or the clock.
class JsonReader {
public:
    struct Limits {
        size_t maxBytes;
        // Arrays and objects inside each other; the walkers of the documents recurse that deep.
        size_t maxDepth;
        // Values in all arrays and objects together: bounds every list length and object count.
        size_t maxItems;
    };

    // Why the text breaks a limit, or empty. One pass over the bytes, strings skipped.
    static std::string CheckShape(std::string_view text, const Limits& limits);

    // Parses within the limits; false with the reason in `why` (the document is then left as it was).
    template <class Json = nlohmann::json>
    static bool Parse(std::string_view text, const Limits& limits, Json& out, std::string& why) {
        why = CheckShape(text, limits);
        if (!why.empty()) return false;
        try {
            out = Json::parse(text.begin(), text.end());
        } catch (const std::exception& e) {
            why =
                text.empty() ? std::string("the text is empty") : std::string("not valid JSON: ") + e.what();
            return false;
        }
        return true;
    }
};

}  // namespace pv
