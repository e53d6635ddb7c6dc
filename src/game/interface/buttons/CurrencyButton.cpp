/*
 * Runs a purchase from the tap to the report: an enabled tap announces the attempt, spends the
 * price and then raises either the success or the failure event. The currency is found late,
 * because the wallet may arrive after the button: Start, a new price, a change of the disabled
 * flag and a tap each try again through EnsureCurrency.
 */
#include "game/interface/buttons/CurrencyButton.hpp"

#include <cmath>
#include <string>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/DoubleExtensions.hpp"

namespace pv {

void CurrencyButton::Start() { EnsureCurrency(); }

bool CurrencyButton::EnsureCurrency() {
    if (_currency != nullptr) return true;
    // A missing module can still arrive, so that case is tried again; a currency found missing is
    // final, which keeps the error below to one log line per button.
    if (_currencyModule == nullptr || _currencyMissing) return false;
    _currency = SetCurrency();
    if (_currency == nullptr) {
        _currencyMissing = true;
        Log::Error("[Button] " + GetGameObject().Name() +
                   " has no currency to pay with; its taps do nothing");
        return false;
    }
    _currency->OnCurrentAmountChange.Subscribe(Life(), [this] { UpdateAffordability(); });
    // The price may have been set before the currency was there, and its text is first written
    // here.
    UpdateAvailability();
    return true;
}

void CurrencyButton::SetPurchasePrice(double price) {
    // NaN compares false with everything, so the test for a negative price alone would let it
    // through.
    if (!std::isfinite(price) || price < 0) {
        Log::Warning("[Button] " + GetGameObject().Name() + " was given the price " + std::to_string(price) +
                     "; it reads 0 and cannot be bought");
        price = 0;
    }
    _purchasePrice = price;
    // EnsureCurrency refreshes by itself when it finds the currency, so neither branch writes the
    // text twice.
    if (_currency != nullptr)
        UpdateAvailability();
    else
        EnsureCurrency();
}

void CurrencyButton::SetIsDisabled(bool disabled) {
    _isDisabled = disabled;
    if (_currency != nullptr)
        UpdateAvailability();
    else
        EnsureCurrency();
}

void CurrencyButton::UpdateAvailability() {
    if (TextRenderer* text = upgradePriceText.Get())
        text->SetText("<sprite=0>" + ToCurrencyFormat(_purchasePrice));
}

void CurrencyButton::OnTap() {
    if (_isDisabled) return;
    OnPurchaseAttempt.Invoke();
    // The spend is also the check, so the click and the bounce play only for a tap that was paid.
    if (EnsureCurrency() && _currency->Spend(_purchasePrice)) {
        Button2D::OnTap();
        OnSuccessfulPurchase.Invoke();
    } else {
        OnFailedPurchase.Invoke();
    }
}

void CurrencyButton::InsufficientFundsAnimation() {
    if (disableTapAnimation) return;
    TweenManager& tweens = Engine::Current().Tweens();
    // Played to their end, so a cut-off shake leaves its button at rest, not 0.4 to one side.
    tweens.KillById(ShakeId, true);
    // At rest now: where the button's owner may have moved it since it was created.
    originalLocalPos = GetTransform().LocalPosition();
    const float x = originalLocalPos.x;
    GameObject& self = GetGameObject();
    Sequence& shake = tweens.CreateSequence(Life());
    // From x = 2 the button goes to 1.6, then 2.4, then back to 2, in 0.2 seconds.
    shake.Append(MoveXTo(self, x - ShakeOffset, 0.05f, Space::Local))
        .Append(MoveXTo(self, x + ShakeOffset, 0.1f, Space::Local))
        .Append(MoveXTo(self, x, 0.05f, Space::Local))
        .SetId(std::string(ShakeId));
}

}  // namespace pv
