#pragma once

#include <optional>

#include "app/AppHost.hpp"
#include "app/CommandLine.hpp"
#include "app/InputScript.hpp"

namespace pv {

// The run with the desktop backend: a window paced by the display, or a headless run that draws only
// its screenshots into a picture in memory. Returns the exit code.
int RunDesktop(const Options& options, AppHost::Platform platform, std::optional<InputScript> script);

}  // namespace pv
