/*
 * Hands callers the installed haptics backend, or a built-in fallback that only counts pulses when
 * none is available.
 */
#include "engine/Haptics.hpp"

#include "engine/InstalledSlot.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

std::int64_t unfelt = 0;

class NoHaptics : public Haptics {
public:
    void Pulse() override {
        // The test sees the count before it grows: pulse 1 reads 0 and logs, pulse 2 reads 1 and
        // stays quiet.
        if (unfelt++ == 0)
            Log::Info("[Haptics] No haptics on this device: taps ask for a pulse that is not felt");
    }
};

InstalledSlot<Haptics>& Slot() {
    static InstalledSlot<Haptics> slot;
    return slot;
}

}  // namespace

Haptics& Haptics::Current() {
    static NoHaptics none;
    Haptics* installed = Slot().Get();
    return installed != nullptr ? *installed : none;
}

void Haptics::Install(Haptics* haptics) { Slot().Set(haptics); }

std::int64_t Haptics::UnfeltPulses() { return unfelt; }

}  // namespace pv
