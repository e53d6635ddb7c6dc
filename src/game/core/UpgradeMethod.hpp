#pragma once

namespace pv {

// How an upgrade button buys: one level, or as many as the balance allows.
enum class UpgradeMethod { One = 0, Max = 1 };

}  // namespace pv
