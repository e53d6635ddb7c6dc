#pragma once

namespace pv {

// An offer of the upgrade math: how many levels, for how much in total.
struct UpgradeInfo {
    int levels = 0;
    double price = 0;

    friend bool operator==(const UpgradeInfo&, const UpgradeInfo&) = default;
};

}  // namespace pv
