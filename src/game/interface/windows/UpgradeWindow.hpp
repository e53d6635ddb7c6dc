#pragma once

#include "game/interface/windows/UpgradeWindowBase.hpp"

namespace pv {

// An upgrade window over one kind of math, so its rows can read that math's own values by level.
template <class T>
class UpgradeWindow : public UpgradeWindowBase {
public:
    virtual T* MathParams() const = 0;
    UpgradableElementMath* Math() const override { return MathParams(); }
};

}  // namespace pv
