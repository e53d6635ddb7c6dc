#pragma once

namespace pv {

// Registers the builders and level fields of the rank-up window, the unlock celebration and the
// rating card ("RankUpWindow", "UnlockStageWindow", "RatingCard"). Safe to call more than once.
void RegisterRankUpComponents();

// Forgets the rank-up window's class-wide references, as a new process would.
void ResetRankUpStatics();

}  // namespace pv
