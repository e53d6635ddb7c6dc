#pragma once

namespace pv {

// Registers the builders and level fields of the booster and missions windows ("BoosterWindow",
// "MissionsWindow"). Safe to call more than once.
void RegisterMissionsWindowComponents();

// Forgets their class-wide references, as a new process would.
void ResetMissionsWindowStatics();

}  // namespace pv
