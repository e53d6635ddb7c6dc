#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "game/sdk/MVXRateUs.hpp"

namespace pv {

class ActionButton;

// The local SDK's rating prompt, drawn by the game over everything: five stars to pick from and a
// "Not now". A star answers with its count, "Not now" (or the close button) dismisses. It registers
// itself as the local SDK's card while it lives.
class RatingCard : public Component {
public:
    // Level data: the stars in order, one to five.
    std::vector<Handle<ActionButton>> stars;
    Handle<ActionButton> dismissButton;
    Handle<ActionButton> closeButton;

    void Awake() override;
    void OnDestroy() override;

    void Present(MVXRateUs::Answer answer);
    bool IsShowing() const { return static_cast<bool>(_answer); }
    // The card on screen now, if any: the back key dismisses it before any window beneath.
    static RatingCard* Showing();
    void Answer(int stars);

private:
    void Wire();

    MVXRateUs::Answer _answer;
    std::vector<Subscription> _taps;
    bool _wired = false;
};

}  // namespace pv
