/*
 * Binds lazily to one currency and rewrites the label whenever its displayed amount changes.
 */
#include "game/interface/hud/CurrencyDisplay.hpp"

#include "engine/TextRenderer.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"

namespace pv {

void CurrencyDisplay::Start() { Bind(); }

void CurrencyDisplay::Bind() {
    if (_currency != nullptr || _currencyModule == nullptr) return;
    _currency = _currencyModule->Find(currency);
    if (_currency == nullptr) return;
    _displayed = _currency->OnDisplayedAmountChange.Subscribe([this] { Refresh(); });
    Refresh();
}

void CurrencyDisplay::Refresh() {
    // Retries the lookup when Start came too early. Once _currency is set Bind returns at once, so
    // the two methods calling each other cannot loop.
    Bind();
    if (_currency == nullptr) return;
    if (TextRenderer* label = amount.Get()) label->SetText(ToCurrencyFormat(_currency->Displayed()));
}

}  // namespace pv
