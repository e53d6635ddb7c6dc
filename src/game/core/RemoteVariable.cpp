/*
 * Provides the case-insensitive name matching that variable keys and record fields rely on.
 */
#include "game/core/RemoteVariable.hpp"

#include <cctype>

namespace pv {

std::string ToLowerInvariant(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const nlohmann::json* FindMemberIgnoreCase(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    std::string wanted = ToLowerInvariant(name);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (ToLowerInvariant(it.key()) == wanted) return &it.value();
    return nullptr;
}

}  // namespace pv
