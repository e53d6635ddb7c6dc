/*
 * Ties the two method buttons to the upgrade method kept by the bound math. The first
 * SetMathParams subscribes to the buttons, and every call with a math places the indicator without
 * animation. A tap goes through SetMethod, which writes the method to the math and then slides the
 * indicator; with no math bound it does nothing.
 */
#include "game/interface/windows/UpgradeMethodSwitch.hpp"

#include "engine/Engine.hpp"
#include "engine/Transform.hpp"
#include "engine/TransformExtensions.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/economy/UpgradableElementMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"

namespace pv {

std::map<UpgradeMethod, Handle<ActionButton>> UpgradeMethodSwitch::Buttons() const {
    return {{UpgradeMethod::One, oneButton}, {UpgradeMethod::Max, maxButton}};
}

void UpgradeMethodSwitch::SetMathParams(UpgradableElementMath* math) {
    _mathParams = math;
    const auto buttons = Buttons();
    if (!_bound) {
        // One listener per button however often the switch is bound again: it reads the math current
        // at the tap.
        _bound = true;
        for (auto& [method, handle] : buttons) {
            ActionButton* button = handle.Get();
            if (button == nullptr) continue;
            const UpgradeMethod m = method;
            // The listener keeps a handle, not the raw pointer, so a button that is gone by the
            // time of the call is noticed.
            Handle<ActionButton> target(*button);
            button->OnTapAction.Subscribe(Life(), [this, m, target] {
                if (ActionButton* b = target.Get()) SetMethod(m, *b);
            });
        }
    }
    if (_mathParams == nullptr) return;
    const auto current = buttons.find(_mathParams->UpgradeMethod());
    if (current != buttons.end() && current->second) MoveIndicator(*current->second.Get(), false);
}

void UpgradeMethodSwitch::SetMethod(UpgradeMethod method, ActionButton& button) {
    if (_mathParams == nullptr) return;
    _mathParams->SetUpgradeMethod(method);
    MoveIndicator(button, true);
}

void UpgradeMethodSwitch::MoveIndicator(const ActionButton& button, bool animated) {
    GameObject* indicator = activeSelectionIndicator.Get();
    if (indicator == nullptr) return;
    // Only the local x is copied, so the buttons and the indicator must share the same parent
    // space to line up.
    const float x = button.GetTransform().LocalPosition().x;
    // Ends the previous slide first; otherwise two quick taps would leave two tweens pulling the
    // indicator to different places.
    _slide.Kill();
    if (!animated) {
        TransformExtensions::SetLocalPosition(indicator->GetTransform(), x);
        return;
    }
    Sequence& slide = Engine::Current().Tweens().CreateSequence(Life());
    slide.Append(MoveXTo(*indicator, x, IndicatorSeconds, Space::Local));
    _slide = slide;
}

}  // namespace pv
