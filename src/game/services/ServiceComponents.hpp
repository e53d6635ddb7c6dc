#pragma once

namespace pv {

// The level data's builders for the services: "AudioModule" (the music and the thirteen effects).
void RegisterServiceComponents();

}  // namespace pv
