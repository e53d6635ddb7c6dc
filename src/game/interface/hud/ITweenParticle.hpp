#pragma once

namespace pv {

class Sequence;

// A floating label: Play() starts it from the beginning and returns its animation (null when it
// cannot play).
class ITweenParticle {
public:
    virtual ~ITweenParticle() = default;
    virtual Sequence* Play() = 0;
};

}  // namespace pv
