#pragma once

#include <string>

#include "engine/Component.hpp"

namespace pv {

// The pictures of one location's look: every shared world object that changes with the location
// takes its image from here. A record placed in the level data, one per location.
class LocationSprites : public Component {
public:
    std::string road;
    std::string busStop;
    std::string school;
    std::string topGround;
    std::string background;
    std::string launchPad;
    std::string trees;
    std::string receptionGround;
};

}  // namespace pv
