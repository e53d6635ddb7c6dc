#pragma once

#include <cstdint>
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

// One declared remote variable: a class-wide field filled from the defaults' value text.
struct RemoteVariableInfo {
    std::string key;  // always lower case
    bool savePersistent = false;
    std::string className;  // full name of the declaring class, e.g. "pv::NestsMath"
    std::string fieldName;
    bool isStatic = true;
    // Parses the value text into the field; false (field untouched) when the text does not fit.
    std::function<bool(const std::string& text)> assign;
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

template <class T>
RemoteVariableInfo RemoteVar(std::string_view key, T* field, std::string className, std::string fieldName,
                             bool savePersistent = false) {
    RemoteVariableInfo info;
    info.key = ToLowerInvariant(key);
    info.savePersistent = savePersistent;
    info.className = std::move(className);
    info.fieldName = std::move(fieldName);
    info.assign = [field](const std::string& text) -> bool {
        if constexpr (std::is_same_v<T, std::string>) {
            *field = text;
            return true;
        } else {
            try {
                nlohmann::json parsed;
                std::string why;
                if (!JsonReader::Parse(text, kBalanceValueLimits, parsed, why)) return false;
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
