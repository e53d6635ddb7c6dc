#pragma once

#include <string_view>

namespace pv {

// Easing curves for tweens and animation keys. Every curve maps 0 to 0 and 1 to 1 exactly, so a move
// always starts and ends where it was told to; Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// "Linear", "OutQuad", ... as written in the enum.
const char* EaseName(Ease ease);
// False (and `out` untouched) for a name that is not an ease.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace pv
