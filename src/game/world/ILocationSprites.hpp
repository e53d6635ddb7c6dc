#pragma once

#include <string>

namespace pv {

// The pictures that dress a stage in the look of the loaded location (the location module provides
// them).
class ILocationSprites {
public:
    virtual ~ILocationSprites() = default;
    virtual std::string ReceptionGroundSprite() const = 0;
    virtual std::string TreesSprite() const = 0;
    virtual std::string BusStopSprite() const = 0;
};

}  // namespace pv
