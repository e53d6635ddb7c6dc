#pragma once

namespace pv {

// What the offline earnings need of the rank keeper: the threshold of the rank a location has now.
class IRankThresholds {
public:
    virtual ~IRankThresholds() = default;
    virtual double GetNLocationRankThreshold(int index) const = 0;
};

}  // namespace pv
