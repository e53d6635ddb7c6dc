#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Subscription.hpp"
#include "game/interface/buttons/Button2D.hpp"
#include "game/world/IRewardedButton.hpp"

namespace pv {

class SpriteRenderer;

// A button that plays a rewarded video. Its window (or stage) tells it the placement and the reward;
// while no video is ready it wears its inactive picture and ignores taps. Each time it comes on
// screen it reports the impression.
class RewardedButton : public Button2D, public IRewardedButton {
public:
    // Level data: the picture while no video is ready.
    std::string inactiveSprite;

    RewardedButton();

    // IRewardedButton.
    void SetCallback(std::string placement, std::function<void()> onSuccess) override;

    void SetRewardedButtonState(bool isRvReady);
    bool CanTap() const { return _canTap; }
    // Its window may make it deaf for a while (as it slides in); it never hears while no video is ready.
    void SetCanTap(bool canTap);
    const std::string& Placement() const { return _placement; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTap() override;

private:
    SpriteRenderer* Renderer();

    std::string _activeSprite;
    bool _activeSpriteTaken = false;
    std::string _placement = "reward";
    std::function<void()> _onSuccessCallback;
    bool _canTap = true;
    SpriteRenderer* _renderer = nullptr;
    std::map<std::string, void (*)(std::function<void()>)> _callbacks;
    Subscription _ready;
};

}  // namespace pv
