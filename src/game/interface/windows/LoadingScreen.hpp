#pragma once

#include "engine/Component.hpp"
#include "engine/Handle.hpp"

namespace pv {

class GameObject;

// The cover at launch: up from the interface's set-up until the game is ready, and for at least
// MinimumSeconds of real time from the start, so it never just flickers.
class LoadingScreen : public Component {
public:
    static constexpr double MinimumSeconds = 2.0;
    static constexpr float SlideToY = -35.0f;
    static constexpr float SlideSeconds = 0.3f;

    // Level data: the spinner, turned once a second.
    Handle<GameObject> loader;

    void Awake() override;
    // The game-ready hook: slides the cover away once the minimum time is up.
    void OnGameReady();
    // Up, or still sliding away: anything shown over the world would show over it.
    bool IsShowing() const;

private:
    void SlideAway();
};

}  // namespace pv
