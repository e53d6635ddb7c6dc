#pragma once

namespace pv {

// Registers the builders and level fields of the windows that pay coins for an advert
// ("AirshipWindow", "OfflineBonusWindow"). Safe to call more than once.
void RegisterRewardWindowComponents();

// Forgets their class-wide references, as a new process would.
void ResetRewardWindowStatics();

}  // namespace pv
