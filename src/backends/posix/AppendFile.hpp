#pragma once

#include <string>
#include <string_view>

namespace pv {

// Appends one line to a log file (created if absent). False when it cannot be written.
bool AppendLine(const std::string& path, std::string_view line);

}  // namespace pv
