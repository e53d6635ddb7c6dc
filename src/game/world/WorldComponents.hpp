#pragma once

namespace pv {

// Registers the builders of the world's game components ("Stage", "Nest", "Reception", ...) with the
// component factory, so level data can make them. Safe to call more than once.
void RegisterWorldComponents();

// Forgets the world's class-wide state: remote variables, module references and seams (tests; a new
// run in the same process).
void ResetWorldStatics();

}  // namespace pv
