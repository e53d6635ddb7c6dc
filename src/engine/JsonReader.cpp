/*
 * Scans JSON text for its size, nesting and number of values before the parser builds anything
 * from it, so Parse can turn down costly input early.
 */
#include "engine/JsonReader.hpp"

namespace pv {

std::string JsonReader::CheckShape(std::string_view text, const Limits& limits) {
    if (text.size() > limits.maxBytes)
        return "the text is " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(limits.maxBytes) + " allowed";
    size_t depth = 0;
    size_t items = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limits.maxDepth)
                    return "lists and objects nest more than " + std::to_string(limits.maxDepth) + " deep";
                [[fallthrough]];
            case ',':
                // An opening bracket stands for a possible first value and each comma for one
                // more: [1,2] counts 2, and an empty [] still counts 1.
                if (++items > limits.maxItems)
                    return "it holds more than " + std::to_string(limits.maxItems) + " values";
                break;
            case ']':
            case '}':
                // A stray closer must not wrap the unsigned depth; the parser is left to reject
                // it.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return {};
}

}  // namespace pv
