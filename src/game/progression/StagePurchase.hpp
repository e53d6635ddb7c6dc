#pragma once

#include <vector>

#include "game/progression/TutorialStep.hpp"

namespace pv {

class BirdCardDisplay;
class Stage;

// Step 1: buy the first stage, then draw its first bird.
class StagePurchase : public TutorialStep {
public:
    static constexpr const char* Text =
        "I'm glad you're here! We need to open a new school. Buy an egg to unlock the first bird.";

    Handle<GameObject> purchaseButton;
    Handle<Stage> stage;
    Handle<GameObject> eggButton;
    Handle<GameObject> crackedEgg;
    std::vector<Handle<BirdCardDisplay>> cards;

    std::string SaveKey() const override { return "stage_purchase"; }
    Task HandleStep() override;
    std::string MissingReference() const override;

    // The bird draw led by the hand: the egg until it is cracked, a card until one is chosen, then the
    // chosen card while it shows. Step 7 leads its draw the same way.
    static Task GuideDraw(TutorialModule& tutorial, GameObject* eggButton, GameObject* crackedEgg,
                          std::vector<Handle<BirdCardDisplay>> cards);
};

}  // namespace pv
