#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "game/sdk/LocalAdverts.hpp"

namespace pv {

class ActionButton;
class TextRenderer;

// The local SDK's stand-in advert, drawn by the game over everything: the placement, a countdown in
// real seconds, then it closes by itself (a rewarded video counts as watched). The close button ends
// it early, without the reward. It registers itself as the local SDK's card while it lives.
class AdvertPlaceholder : public Component {
public:
    static constexpr double RewardedSeconds = 5.0;
    static constexpr double InterstitialSeconds = 3.0;

    // Level data.
    Handle<TextRenderer> placementLabel;
    Handle<TextRenderer> countdown;
    Handle<ActionButton> closeButton;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    void Present(const std::string& placement, bool rewarded, LocalAdverts::Done done);
    bool IsShowing() const { return static_cast<bool>(_done); }

private:
    void Finish(bool completed);
    void ShowCountdown();

    LocalAdverts::Done _done;
    double _left = 0;
    bool _rewarded = false;
    Subscription _close;
    bool _closeWired = false;
};

}  // namespace pv
