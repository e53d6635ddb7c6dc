#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Handle.hpp"
#include "engine/Vector2.hpp"
#include "game/bot/BotAction.hpp"

namespace pv {

class Engine;
class GameObject;
class TutorialModule;

// How the built-in player follows the first-time tutorial: while a step shows its pointing hand, it taps
// where the hand points on screen, as a new player would, and while the overlay takes the taps it
// touches nothing else.
class BotTutorial {
public:
    explicit BotTutorial(Engine& engine) : _engine(engine) {}

    // A new player reads the panel and finds the hand before tapping.
    static constexpr double ReadSeconds = 1.0;

    // Where the hand points, through the camera that shows it; nothing when no hand is on screen.
    std::optional<Vector2> HandPoint() const;
    // The same, once the hand has been in sight for ReadSeconds.
    std::optional<Vector2> HandToTap(double now);
    // A step of the tutorial is under way: its lessons lead into the windows.
    bool Running() const;
    // A tap anywhere but on the highlighted object would be eaten now.
    bool HoldsTheScreen() const;
    // The hand of the step running now was tapped.
    void Tapped();
    // What the step the hand led through bought, once that step is done (then once only).
    std::vector<BotAction> LedThrough();
    // What each step has the player buy (the stages with their price; the rest at no stated price).
    static std::vector<BotAction> ActionsOf(const std::string& step);

private:
    TutorialModule* Module() const;

    Engine& _engine;
    mutable Handle<TutorialModule> _module;
    mutable bool _looked = false;
    std::string _ledStep;
    Handle<GameObject> _seenHand;
    double _seenSince = 0;
};

}  // namespace pv
