/*
 * Looks a balance file over in stages and collects what it finds as messages. Of first parses the
 * whole text and stops with `readable` false when it is not a JSON object. It then goes key by
 * key: each name is compared with the shipped balance, JSON text inside a string is parsed, and
 * Walk goes down the value to its numbers. Where turns a parser's exception into a line and column
 * for the message. The one list of problems is handed down by reference.
 */
#include "app/BalanceCheck.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace pv {
namespace {

using nlohmann::json;

std::string LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A profit field (baseServiceProfit, baseSchoolProfit) of 0 pays nothing: the economy cannot start.
bool IsProfit(const std::string& field) { return field.find("Profit") != std::string::npos; }

// A price no run can ever earn (the dearest shipped price is below 1e13).
constexpr double OutOfReach = 1e30;
bool IsPrice(const std::string& field) {
    return field.find("rice") != std::string::npos || field.find("price") != std::string::npos;
}

// Where a parser's complaint lies in the text: the byte it stopped at, or the number it could not hold.
std::string Where(const std::string& text, const json::exception& e) {
    if (const auto* parse = dynamic_cast<const json::parse_error*>(&e))
        // The parser counts bytes from 1.
        return " at " + LineAndColumn(text, parse->byte > 0 ? parse->byte - 1 : 0);
    // A number too large for a double, such as 1e999, raises an exception that carries no byte but
    // quotes the number, so its first occurrence in the text is taken as the place.
    const std::string what = e.what();
    const size_t open = what.find('\''), close = what.rfind('\'');
    if (open != std::string::npos && close > open) {
        const size_t at = text.find(what.substr(open + 1, close - open - 1));
        if (at != std::string::npos) return " at " + LineAndColumn(text, at);
    }
    return "";
}

// `path` grows on the way down and `field` is the nearest object name; list items keep their
// list's. A 1e31 in [{"price": 1e31}] under the key items is reported as "key items at /0/price"
// and judged as a price.
void Walk(const json& value, const std::string& key, const std::string& path, const std::string& field,
          std::vector<std::string>& problems) {
    // Once the list holds 40 problems no further value is looked at; Of adds its messages about
    // keys without this limit.
    if (problems.size() >= 40) return;
    const std::string where = "key " + key + (path.empty() ? "" : " at " + path);
    if (value.is_number()) {
        const double v = value.get<double>();
        if (!std::isfinite(v))
            problems.push_back(where + ": " + value.dump() + " is not a finite number");
        else if (v < 0)
            problems.push_back(where + ": " + value.dump() + " is below 0");
        else if (v == 0 && IsProfit(field))
            problems.push_back(where + ": a profit of 0 earns nothing");
        else if (v >= OutOfReach && IsPrice(field))
            problems.push_back(where + ": a price of " + value.dump() + " is out of any player's reach");
        return;
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            Walk(it.value(), key, path + "/" + it.key(), it.key(), problems);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            Walk(value[i], key, path + "/" + std::to_string(i), field, problems);
    }
}

}  // namespace

BalanceCheck BalanceCheck::Of(const std::string& file, const std::string& text, const std::string& shipped) {
    BalanceCheck check;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        check.problems.push_back(file + " is not valid JSON" + Where(text, e) + ": " + e.what());
        return check;
    }
    if (!doc.is_object()) {
        check.problems.push_back(file + " holds " + std::string(doc.type_name()) +
                                 ", not an object of balance keys");
        return check;
    }
    // Set before the values are looked at: a file with bad values still counts as readable.
    check.readable = true;
    json known = json::object();
    try {
        known = json::parse(shipped);
    } catch (const json::exception&) {
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (known.is_object() && !known.contains(key))
            check.problems.push_back("key " + key + " is not a balance key the game knows; it is ignored");
        json value = it.value();
        // Lists and records are JSON text inside a string.
        if (value.is_string()) {
            const std::string inner = value.get<std::string>();
            const size_t first = inner.find_first_not_of(" \t\r\n");
            // Blank text, or text that opens with neither [ nor {, is an ordinary string and is
            // not parsed.
            if (first == std::string::npos || (inner[first] != '[' && inner[first] != '{')) continue;
            try {
                value = json::parse(inner);
            } catch (const json::exception& e) {
                // The place is counted in the string after its escapes are resolved, not in the
                // file.
                check.problems.push_back("key " + key + " holds JSON text that does not parse" +
                                         Where(inner, e) + " of its string: " + e.what());
                continue;
            }
        }
        Walk(value, key, "", key, check.problems);
    }
    if (known.is_object())
        for (auto it = known.begin(); it != known.end(); ++it)
            if (!doc.contains(it.key()))
                check.problems.push_back("key " + it.key() + " is missing; the game plays its shipped value");
    return check;
}

}  // namespace pv
