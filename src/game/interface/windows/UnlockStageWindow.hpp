#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/Subscription.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {

class ActionButton;
class Animator;

// The celebration of something new: a closed pack on a dimmed screen, which bursts open at a tap to show
// what it held, then goes by itself after a few seconds (a tap skips it). Not a window: it stands over
// everything, off the window stack. A location bought on the map starts it with that school's name and
// picture. Nothing waits on OnAnimationFinish, which a skip does not raise.
class UnlockStageWindow : public Component {
public:
    static constexpr const char* AnimationId = "unlock_animation";
    static constexpr const char* BoomTrigger = "Boom";
    static constexpr const char* RestTrigger = "Rest";
    static constexpr float DimAlpha = 0.4f;
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float BurstSeconds = 0.3f;
    static constexpr float HoldSeconds = 3.2f;

    // Level data.
    Handle<TextRenderer> vegetableName;
    Handle<SpriteRenderer> vegetableIcon;
    Handle<SpriteRenderer> background;
    Handle<ActionButton> vegetableToUnlock;
    Handle<GameObject> vegetableUnlocked;
    Handle<ActionButton> skipHandler;
    // By location index: the picture the pack reveals when that school is bought.
    std::vector<std::string> locationIcons;

    Event<> OnAnimationFinish;

    void Awake() override;

    // The pack for a location just bought.
    void ShowLocation(int index);
    void StartVegetableUnlock();
    void OnPackTap();
    void ShowUnlock();
    void SkipAnimation();

    bool IsActive() const { return GetGameObject().ActiveSelf(); }
    bool CanSkip() const { return _canSkip; }
    bool IsTapLocked() const { return _lockTap; }

private:
    Animator* PackAnimator() const;

    bool _canSkip = false;
    bool _lockTap = true;
    bool _wired = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace pv
