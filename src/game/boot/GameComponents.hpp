#pragma once

namespace pv {

// Registers the builders of every game layer (the world's parts, and the interface's buttons, rings,
// coin bursts and scroll that the world reaches through its seams) with the component factory, so the
// level data can make them. Safe to call more than once.
void RegisterGameComponents();

// Forgets every layer's class-wide state, as a new process would (tests; a new run in one process).
void ResetComponentStatics();

}  // namespace pv
