/*
 * Appends through stdio; fclose stands first in its check, so the file is closed even when the
 * write failed.
 */
#include "backends/posix/AppendFile.hpp"

#include <cstdio>

namespace pv {

bool AppendLine(const std::string& path, std::string_view line) {
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return false;
    bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace pv
