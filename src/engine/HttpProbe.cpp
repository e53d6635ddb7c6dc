/*
 * Keeps the installed probe in one function-local static, built on the first Install or Current
 * call.
 */
#include "engine/HttpProbe.hpp"

#include "engine/InstalledSlot.hpp"

namespace pv {
namespace {

InstalledSlot<HttpProbe>& Slot() {
    static InstalledSlot<HttpProbe> slot;
    return slot;
}

}  // namespace

HttpProbe* HttpProbe::Current() { return Slot().Get(); }

void HttpProbe::Install(HttpProbe* probe) { Slot().Set(probe); }

}  // namespace pv
