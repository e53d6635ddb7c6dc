#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"

namespace pv {

class Currency;
class CurrencyModule;
class TextRenderer;

// A balance counter: follows the displayed amount of its currency (which trails the balance while
// coins fly in), in the short format without decimals.
class CurrencyDisplay : public Component {
public:
    // Level data.
    Handle<TextRenderer> amount;
    // "coins", "diamonds" or "bolts".
    std::string currency = "coins";

    static inline CurrencyModule* _currencyModule = nullptr;

    // The wallet is there once the modules are registered, before the first frame.
    void Start() override;
    // Also the game-ready hook.
    void Refresh();

private:
    void Bind();

    Currency* _currency = nullptr;
    Subscription _displayed;
};

}  // namespace pv
