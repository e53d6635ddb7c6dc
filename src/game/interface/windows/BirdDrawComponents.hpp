#pragma once

namespace pv {

// Registers the builders and level fields of the bird draw ("BirdDrawWindow", "BirdCardDisplay",
// "Egg"). Safe to call more than once.
void RegisterBirdDrawComponents();

// Forgets the draw's class-wide references, as a new process would.
void ResetBirdDrawStatics();

}  // namespace pv
