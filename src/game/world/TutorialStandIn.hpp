#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace pv {

// The game has no first-time tutorial yet, yet the world waits for its steps (the desk's second
// parent, the later stages' faces, the second nest's button): without them a new school would get one
// parent per desk. Until the tutorial lands, this marks each step done, in the tutorial's order, once
// the player has done what the step asks, saving the same flag the tutorial will save. The game root
// carries it only while the level has no tutorial module.
class TutorialStandIn : public Component {
public:
    TutorialStandIn();

    // Marks every step whose goal is now met, in order; the number marked.
    int Refresh();
    // The first step not yet done; empty when all are.
    std::string Pending() const;

    void Update(float dt) override;

private:
    struct Step {
        std::string key;
        std::function<bool()> done;
    };

    std::vector<Step> _steps;
    float _sinceCheck = 0;
};

}  // namespace pv
