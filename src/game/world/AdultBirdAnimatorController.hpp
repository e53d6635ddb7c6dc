#pragma once

#include "engine/Component.hpp"
#include "engine/Handle.hpp"

namespace pv {

class Bird;

// On a bird's adult body: the jump animation's "MoveToBusStop" event, raised by the body's animator
// at the moment the bird leaves the nest, sends the bird on to the bus stop.
class AdultBirdAnimatorController : public Component {
public:
    static constexpr const char* MoveToBusStopEvent = "MoveToBusStop";

    // Level data.
    Handle<Bird> bird;

    // Listens to the animator on the same object; runs once, when the template has been built.
    void Setup();
    void MoveToBusStop();
    void Start() override { Setup(); }

private:
    bool _setUp = false;
};

}  // namespace pv
