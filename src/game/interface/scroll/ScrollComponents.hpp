#pragma once

namespace pv {

// Registers the builders of the scrolls with the component factory (and their fields with the
// level's schema): "StageScroll", "VerticalElementScroll", "HorizontalElementScroll",
// "FingerEventBinding" and "MapScroll". Safe to call more than once.
void RegisterScrollComponents();

// Forgets the scrolls' module references (tests; a new run in the same process).
void ResetScrollStatics();

}  // namespace pv
