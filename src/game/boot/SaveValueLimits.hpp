#pragma once

namespace pv {

// Gives the save's value checks the bounds that the level and the balance set: how many locations,
// stages' nests and ranks there are, and the highest levels and longest boosters.
void InstallSaveValueLimits();

}  // namespace pv
