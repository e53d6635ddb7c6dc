/*
 * Keeps the one audio output the process plays through and falls back to a silent one when none is
 * installed or the installed one has died.
 */
#include "engine/AudioOutput.hpp"

#include "engine/SilentAudioOutput.hpp"

namespace pv {
namespace {

struct Installed {
    AudioOutput* output = nullptr;
    LifetimeRef life;
};

Installed& Slot() {
    static Installed installed;
    return installed;
}

}  // namespace

AudioOutput& AudioOutput::Current() {
    static SilentAudioOutput silent;
    Installed& slot = Slot();
    // The lifetime is checked before the pointer is followed, since it may dangle.
    if (slot.output != nullptr && slot.life.Alive()) return *slot.output;
    slot.output = nullptr;
    return silent;
}

void AudioOutput::Install(AudioOutput* output) {
    Installed& slot = Slot();
    slot.output = output;
    slot.life = output != nullptr ? output->Life() : LifetimeRef();
}

}  // namespace pv
