#pragma once

#include <functional>
#include <string>

#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

class ActionButton;
class BoosterModule;
class HorizontalProgressBar;
class RewardedButton;
class TextRenderer;

// The global booster's window, opened from its badge on the HUD: what one more portion gives, the
// time left, a bar of how full the booster is with a lighter bar where one more portion would take
// it, and the advert button that adds the portion. The booster pays only when the advert was
// watched to its end.
class BoosterWindow : public InterfaceWindow {
public:
    static constexpr const char* Placement = "globalBooster";

    static inline BoosterModule* _boosterModule = nullptr;

    // Level data.
    Handle<TextRenderer> description;
    Handle<TextRenderer> boostDuration;
    Handle<TextRenderer> buttonCaption;
    Handle<ActionButton> openButton;
    Handle<ActionButton> closeButton;
    Handle<RewardedButton> enableButton;
    Handle<HorizontalProgressBar> primaryProgressBar;
    Handle<HorizontalProgressBar> secondaryProgressBar;

    // Hook: the buttons, the booster's time-added event and the refresh every second from now on.
    void OnGameReady();
    void OnRewardedWatched();
    using InterfaceWindow::Open;
    void Open(std::function<void()> onAnimationFinished = {}) override;
    // Nothing while the window is not in front.
    void RefreshState();

    // "Increase your earnings x3 for{0} <color=yellow>{1}min", " additional" while time is left.
    static std::string DescriptionText(bool timeLeft, float minutes);
    // "add {0}min".
    static std::string CaptionText(float minutes);

private:
    bool _bound = false;
    Subscription _open;
    Subscription _close;
};

}  // namespace pv
