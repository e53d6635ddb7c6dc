#pragma once

#include <string>

#include "app/AppHost.hpp"
#include "app/CommandLine.hpp"
#include "app/InputScript.hpp"

namespace pv {

// A run with a window, or screenshots: the desktop backend, in the program that links it.
using DesktopRunner = int (*)(const Options&, AppHost::Platform, std::optional<InputScript>);

// Runs the game as the options say and returns the process's exit code. Without a desktop runner,
// a run that needs a window is refused with a message.
int RunApp(const Options& options, DesktopRunner desktop = nullptr);

// The data folder the options point at: --data-dir, else the user's data folder.
std::string ResolveDataFolder(const Options& options);

// The folder of the shipped data (rcDefault.json, level.json).
std::string FindShippedData(const std::string& executablePath);

// The art and sounds: $PLUMVANE_ASSETS, else the assets folder beside the shipped data folder.
std::string FindAssets(const std::string& shippedData);

}  // namespace pv
