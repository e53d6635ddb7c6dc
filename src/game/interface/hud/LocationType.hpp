#pragma once

namespace pv {

// The screen anchor of an interface element: one horizontal flag and one vertical flag.
enum class LocationType : int {
    Left = 1,
    HorMiddle = 2,
    Right = 4,
    Top = 8,
    VerMiddle = 16,
    Bottom = 32,
    LeftTop = 9,
    MiddleTop = 10,
    RightTop = 12,
    LeftMiddle = 17,
    Center = 18,
    RightMiddle = 20,
    LeftBottom = 33,
    MiddleBottom = 34,
    RightBottom = 36,
};

inline bool HasFlag(LocationType value, LocationType flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

// The name as the level writes it ("RightTop"), or false for none of them.
bool ParseLocationType(const char* name, LocationType& out);

}  // namespace pv
