#pragma once

namespace pv {

// The level builders of the tutorial module and its ten steps.
void RegisterTutorialComponents();
void ResetTutorialStatics();

}  // namespace pv
