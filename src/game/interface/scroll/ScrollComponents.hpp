#pragma once

namespace pv {

// Registers the builder of the stage scroll ("StageScroll") with the component factory. Safe to call
// more than once.
void RegisterScrollComponents();

// Forgets the scroll's module references (tests; a new run in the same process).
void ResetScrollStatics();

}  // namespace pv
