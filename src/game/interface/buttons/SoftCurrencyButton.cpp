#include "game/interface/buttons/SoftCurrencyButton.hpp"

#include "engine/Engine.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/world/ViewHelpers.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {

using view::Show;

void SoftCurrencyButton::Awake() {
    CurrencyButton::Awake();
    OnFailedPurchase.Subscribe(Life(), [this] { InsufficientFundsAnimation(); });
    OnFailedPurchase.Subscribe(Life(), [] { WorldFeedback::PlaySfx(InsufficientCoinsCue); });
}

Currency* SoftCurrencyButton::SetCurrency() { return _currencyModule->Find(currency); }

bool SoftCurrencyButton::IsActive() const {
    const Currency* paying = GetCurrency();
    return paying != nullptr && paying->Current() >= PurchasePrice();
}

void SoftCurrencyButton::UpdateAvailability() {
    CurrencyButton::UpdateAvailability();
    if (IsDisabled()) {
        Show(insufficientFundsBackground, true);
        Show(arrow, false);
        return;
    }
    const bool active = IsActive();
    Show(insufficientFundsBackground, !active);
    Show(arrow, active);
}

void SoftCurrencyButton::InsufficientFundsAnimation() {
    if (disableTapAnimation) return;
    TweenManager& tweens = Engine::Current().Tweens();
    // Played to their end, so a cut-off shake leaves its button at rest, not 0.4 to one side.
    tweens.KillById(ShakeId, true);
    // At rest now: where the button's owner may have moved it since it was created.
    originalLocalPos = GetTransform().LocalPosition();
    const float x = originalLocalPos.x;
    GameObject& self = GetGameObject();
    Sequence& shake = tweens.CreateSequence(Life());
    shake.Append(MoveXTo(self, x - ShakeOffset, 0.05f, Space::Local))
        .Append(MoveXTo(self, x + ShakeOffset, 0.1f, Space::Local))
        .Append(MoveXTo(self, x, 0.05f, Space::Local))
        .SetId(std::string(ShakeId));
}

}  // namespace pv
