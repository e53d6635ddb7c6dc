/*
 * Converts a nest side to and from its exact, case-sensitive text; a value other than Right is
 * written as "Left".
 */
#include "game/world/NestPosition.hpp"

namespace pv {

std::optional<NestPosition> ParseNestPosition(std::string_view text) {
    if (text == "Left") return NestPosition::Left;
    if (text == "Right") return NestPosition::Right;
    return std::nullopt;
}

const char* NestPositionName(NestPosition position) {
    return position == NestPosition::Right ? "Right" : "Left";
}

}  // namespace pv
