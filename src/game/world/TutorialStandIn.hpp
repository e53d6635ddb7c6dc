#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Scheduler.hpp"

namespace pv {

// The game has no first-time tutorial yet, yet the world waits for its steps (the desk's second
// parent, the later stages' faces, the second nest's button): without them a new school would get one
// parent per desk. Until the tutorial lands, this marks each step done, in the tutorial's order, once
// the player has done what the step asks, saving the same flag the tutorial will save. A step that the
// world waits on but that no guide can lead the player through takes its own turn, so that nothing a
// player can reach waits on a purchase nobody asked for. The game root carries it only while the
// level has no tutorial module.
class TutorialStandIn : public Component {
public:
    TutorialStandIn();

    // Marks every step whose goal is now met, in order; the number marked.
    int Refresh();
    // The first step not yet done; empty when all are.
    std::string Pending() const;

    void Start() override;

private:
    // InOrder: marked only after every earlier InOrder step. Own: marked whenever it is done.
    enum class Turn { InOrder, Own };
    struct Step {
        std::string key;
        std::function<bool()> done;
        Turn turn = Turn::InOrder;
    };

    std::vector<Step> _steps;
    TimerId _check = 0;
};

}  // namespace pv
