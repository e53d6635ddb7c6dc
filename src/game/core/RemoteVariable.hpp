#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/JsonReader.hpp"

namespace pv {

// A value text of the balance (a list per location of lists per stage of records at most).
inline constexpr JsonReader::Limits kBalanceValueLimits{1u << 20, 16, 200000};

// Parses a value text into its field and checks it; false (field untouched) when the text does not
// parse (`why` left empty) or its check refuses the value (`why` says what is wrong).
struct RemoteVariableAssign {
    std::function<bool(const std::string& text, std::string& why)> fn;
    bool operator()(const std::string& text, std::string& why) const { return fn(text, why); }
    bool operator()(const std::string& text) const {
        std::string why;
        return fn(text, why);
    }
    explicit operator bool() const { return static_cast<bool>(fn); }
};

// One declared remote variable: a class-wide field filled from the defaults' value text.
struct RemoteVariableInfo {
    std::string key;  // always lower case
    bool savePersistent = false;
    std::string className;  // full name of the declaring class, e.g. "pv::NestsMath"
    std::string fieldName;
    bool isStatic = true;
    RemoteVariableAssign assign;
};

std::string ToLowerInvariant(std::string_view text);

// A member of a JSON object matched without regard to case, or nullptr.
const nlohmann::json* FindMemberIgnoreCase(const nlohmann::json& object, std::string_view name);

// Reads record field `name` into `out` if present; throws nlohmann::json::exception on a wrong type
// (the remote-config reader turns that into its "Couldn't parse key" line).
template <class T>
void ReadRecordField(const nlohmann::json& object, std::string_view name, T& out) {
    if (!object.is_object())
        throw nlohmann::json::type_error::create(302, "record must be a JSON object", &object);
    if (const nlohmann::json* member = FindMemberIgnoreCase(object, name)) out = member->get<T>();
}

// What a balance value must be beyond its type, by type: numbers finite and not negative (every
// time, price, rate and count of the balance is), lists and records entry by entry, records through
// their own Validate(). The first problem, or empty.
template <class T>
std::string CheckBalanceValue(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!(value >= 0) || value > std::numeric_limits<T>::max()) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
            return std::string("is ") + text + " (must be a finite number, 0 or more)";
        }
        return {};
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (value < 0) return "is " + std::to_string(value) + " (must be 0 or more)";
        return {};
    } else if constexpr (requires { value.Validate(); }) {
        return value.Validate();
    } else if constexpr (requires {
                             value.size();
                             value[0];
                         } &&
                         !std::is_same_v<T, std::string>) {
        for (size_t i = 0; i < value.size(); ++i) {
            std::string problem = CheckBalanceValue(value[i]);
            if (!problem.empty())
                return "[" + std::to_string(i) + "]" + (problem[0] == '[' ? "" : " ") + problem;
        }
        return {};
    } else {
        return {};
    }
}

template <class T>
using BalanceCheck = std::function<std::string(const T&)>;

// `check` replaces the check by type for values whose meaning asks more (a highest level, increasing
// thresholds); it should call CheckBalanceValue itself where that still holds.
template <class T>
RemoteVariableInfo RemoteVar(std::string_view key, T* field, std::string className, std::string fieldName,
                             bool savePersistent = false, BalanceCheck<T> check = {}) {
    RemoteVariableInfo info;
    info.key = ToLowerInvariant(key);
    info.savePersistent = savePersistent;
    info.className = std::move(className);
    info.fieldName = std::move(fieldName);
    info.assign.fn = [field, check, key = info.key](const std::string& text, std::string& why) -> bool {
        why.clear();
        if constexpr (std::is_same_v<T, std::string>) {
            *field = text;
            return true;
        } else {
            try {
                // Past a limit the text is refused with the reason; bad JSON is the plain parse line.
                why = JsonReader::CheckShape(text, kBalanceValueLimits);
                if (!why.empty()) return false;
                nlohmann::json parsed;
                std::string unparsed;
                if (!JsonReader::Parse(text, kBalanceValueLimits, parsed, unparsed)) return false;
                // A number field takes numbers only, and a whole-number field whole numbers only.
                if constexpr (std::is_same_v<T, bool>) {
                    if (!parsed.is_boolean()) return false;
                } else if constexpr (std::is_integral_v<T>) {
                    if (!parsed.is_number_integer()) return false;
                    if (parsed.is_number_unsigned()
                            ? parsed.get<uint64_t>() > uint64_t(std::numeric_limits<T>::max())
                            : parsed.get<int64_t>() < int64_t(std::numeric_limits<T>::min()) ||
                                  parsed.get<int64_t>() > int64_t(std::numeric_limits<T>::max()))
                        return false;
                } else if constexpr (std::is_floating_point_v<T>) {
                    if (!parsed.is_number()) return false;
                }
                T value = parsed.get<T>();
                why = check ? check(value) : CheckBalanceValue(value);
                if (!why.empty()) {
                    // "is -5" and "[0][2] is 0" are said of the key: "bus_cooldown is -5".
                    if (why.rfind("is ", 0) == 0) why = key + " " + why;
                    if (why[0] == '[') why = key + why;
                    return false;
                }
                *field = std::move(value);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        }
    };
    return info;
}

// A field declared per object: the reader rejects it with its "must be static" line.
inline RemoteVariableInfo PerObjectRemoteVar(std::string_view key, std::string className,
                                             std::string fieldName) {
    RemoteVariableInfo info;
    info.key = ToLowerInvariant(key);
    info.className = std::move(className);
    info.fieldName = std::move(fieldName);
    info.isStatic = false;
    return info;
}

}  // namespace pv
