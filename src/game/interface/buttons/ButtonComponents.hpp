#pragma once

namespace pv {

// Registers the builders of the world's buttons ("ActionButton", "SoftCurrencyButton",
// "DiamondsButton") with the component factory. Safe to call more than once.
void RegisterButtonComponents();

// Forgets the buttons' class-wide references, as a new process would.
void ResetButtonStatics();

}  // namespace pv
