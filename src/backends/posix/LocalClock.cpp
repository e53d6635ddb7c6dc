/*
 * Turns the system clock into local civil time, and picks a data folder from the environment.
 */
#include "backends/posix/LocalClock.hpp"

#include <sys/time.h>
#include <time.h>

#include <cstdlib>

namespace pv {

DateTime LocalNow() {
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    struct tm local {};
    time_t seconds = tv.tv_sec;
    localtime_r(&seconds, &local);
    DateTime::Civil c;
    // struct tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    c.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // leap second
    c.microsecond = static_cast<int>(tv.tv_usec);
    return DateTime::FromCivil(c);
}

std::string DefaultDataFolder() {
    // A relative XDG_DATA_HOME is passed over, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/plumvane";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/share/plumvane";
    return {};
}

}  // namespace pv
