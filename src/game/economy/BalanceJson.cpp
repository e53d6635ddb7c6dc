/*
 * Turns members of a parsed JSON record into typed fields, and throws at the first value that does
 * not fit. Each reader first insists that the record is an object, then looks the member up and
 * returns early when there is none. The value is converted and checked in full before the output
 * is assigned, so a throw leaves that output as it was. Every check made here ends in Fail.
 */
#include "game/economy/BalanceJson.hpp"

#include <cmath>
#include <limits>

namespace pv {

// The id 302 is the one the JSON library uses for its own wrong-type errors, so a handler sees
// both kinds alike.
void BalanceJson::Fail(const nlohmann::json& context, std::string_view name, const std::string& why) {
    throw nlohmann::json::type_error::create(302, std::string(name) + " " + why, &context);
}

void BalanceJson::RequireObject(const nlohmann::json& record) {
    if (!record.is_object()) Fail(record, "a balance record", "must be a JSON object");
}

double BalanceJson::AsNumber(const nlohmann::json& value, std::string_view what) {
    if (!value.is_number()) Fail(value, what, "must be a number");
    return value.get<double>();
}

void BalanceJson::ReadNumber(const nlohmann::json& record, std::string_view name, double& out) {
    RequireObject(record);
    if (const nlohmann::json* member = FindMemberIgnoreCase(record, name)) out = AsNumber(*member, name);
}

void BalanceJson::ReadNumber(const nlohmann::json& record, std::string_view name, float& out) {
    RequireObject(record);
    if (const nlohmann::json* member = FindMemberIgnoreCase(record, name))
        out = static_cast<float>(AsNumber(*member, name));
}

void BalanceJson::ReadNumber(const nlohmann::json& record, std::string_view name, int& out) {
    RequireObject(record);
    const nlohmann::json* member = FindMemberIgnoreCase(record, name);
    if (!member) return;
    double value = AsNumber(*member, name);
    // 3.0 is accepted as 3; 2.5 and values past the int range are not.
    if (std::floor(value) != value || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        Fail(*member, name, "must be a whole number within the int range");
    // The range check has to come first: converting a double outside the int range is undefined
    // behaviour.
    out = static_cast<int>(value);
}

void BalanceJson::ReadNumberList(const nlohmann::json& record, std::string_view name,
                                 std::vector<double>& out) {
    RequireObject(record);
    const nlohmann::json* member = FindMemberIgnoreCase(record, name);
    if (!member) return;
    if (!member->is_array()) Fail(*member, name, "must be a list of numbers");
    // Collected aside, so a bad item late in the list does not leave `out` half replaced.
    std::vector<double> values;
    values.reserve(member->size());
    for (const auto& item : *member) values.push_back(AsNumber(item, name));
    out = std::move(values);
}

// Reads an optional sign, then digits only: "-12" gives -12, while "" and "-" fail. "5", "+5" and
// "05" all give 5, which is how distinct member names can collide in ReadLevelMap.
int BalanceJson::ParseLevelKey(const std::string& key, const nlohmann::json& context) {
    size_t i = 0;
    bool negative = false;
    if (i < key.size() && (key[i] == '-' || key[i] == '+')) negative = key[i++] == '-';
    if (i == key.size()) Fail(context, "level key \"" + key + "\"", "is not a whole number");
    long long value = 0;
    for (; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') Fail(context, "level key \"" + key + "\"", "is not a whole number");
        // The limit is tested after each digit, so a key of any length fails long before the long
        // long could overflow.
        value = value * 10 + (key[i] - '0');
        if (value > std::numeric_limits<int>::max())
            Fail(context, "level key \"" + key + "\"", "is too large");
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace pv
