#pragma once

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {

class BoosterModule;
class HorizontalProgressBar;

// The state of the global booster on its button: the time left and how full the booster is; rays
// and sparkles while it runs, a hint of what it gives while it does not.
class BoosterButton : public Component {
public:
    static inline BoosterModule* _boosterModule = nullptr;

    // Level data.
    Handle<TextRenderer> duration;
    Handle<HorizontalProgressBar> progressBar;
    Handle<GameObject> ray;
    Handle<GameObject> boostInfo;
    Handle<GameObject> boostParticle;

    // Hook: from now on, every second and whenever booster time is added.
    void OnGameReady();
    void RefreshState();

private:
    bool _bound = false;
};

}  // namespace pv
