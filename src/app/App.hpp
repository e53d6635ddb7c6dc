#pragma once

#include <string>

#include "app/CommandLine.hpp"

namespace pv {

// Runs the game as the options say and returns the process's exit code.
int RunApp(const Options& options);

// The data folder the options point at: --data-dir, else the user's data folder.
std::string ResolveDataFolder(const Options& options);

// The folder of the shipped data (rcDefault.json, level.json).
std::string FindShippedData(const std::string& executablePath);

// The art and sounds: $PLUMVANE_ASSETS, else the assets folder beside the shipped data folder.
std::string FindAssets(const std::string& shippedData);

}  // namespace pv
