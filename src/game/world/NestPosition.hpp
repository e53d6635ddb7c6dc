#pragma once

#include <optional>
#include <string_view>

namespace pv {

// The side of the stage a nest stands on.
enum class NestPosition { Left = 0, Right = 1 };

// "Left" or "Right"; nothing for any other text.
std::optional<NestPosition> ParseNestPosition(std::string_view text);
const char* NestPositionName(NestPosition position);

}  // namespace pv
