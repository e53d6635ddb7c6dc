#pragma once

namespace pv {

// Registers the builders of the interface's world pieces ("CircularProgressBar", "CurrencyParticle")
// with the component factory. Safe to call more than once.
void RegisterHudComponents();

}  // namespace pv
