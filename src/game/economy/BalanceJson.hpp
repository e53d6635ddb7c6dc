#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/RemoteVariable.hpp"

namespace pv {

// Strict readers for the members of balance records. Member names match without regard to case; an
// absent member leaves the field at its default; a present member of the wrong type throws
// nlohmann::json::type_error (true is not a number, 2.5 is not an int), so the whole variable is
// reported as unparsable instead of being half read.
class BalanceJson {
public:
    static void ReadNumber(const nlohmann::json& record, std::string_view name, double& out);
    static void ReadNumber(const nlohmann::json& record, std::string_view name, float& out);
    static void ReadNumber(const nlohmann::json& record, std::string_view name, int& out);
    static void ReadNumberList(const nlohmann::json& record, std::string_view name, std::vector<double>& out);

    // A map keyed by level: a JSON object whose member names are integers in decimal.
    template <class T>
    static void ReadLevelMap(const nlohmann::json& record, std::string_view name, std::map<int, T>& out) {
        RequireObject(record);
        const nlohmann::json* member = FindMemberIgnoreCase(record, name);
        if (!member) return;
        if (!member->is_object()) Fail(*member, name, "must be an object keyed by level");
        std::map<int, T> levels;
        for (auto it = member->begin(); it != member->end(); ++it) {
            int level = ParseLevelKey(it.key(), *member);
            if (!levels.emplace(level, it.value().template get<T>()).second)
                Fail(*member, name, "names level " + it.key() + " twice");
        }
        out = std::move(levels);
    }

    static double AsNumber(const nlohmann::json& value, std::string_view what);
    static void RequireObject(const nlohmann::json& record);

private:
    static int ParseLevelKey(const std::string& key, const nlohmann::json& context);
    [[noreturn]] static void Fail(const nlohmann::json& context, std::string_view name,
                                  const std::string& why);
};

}  // namespace pv
