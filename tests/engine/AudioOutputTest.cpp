/*
 * Checks which output AudioOutput::Current hands out as outputs are installed, destroyed or
 * replaced by null, and how the silent output tracks music, effects and the enabled switch.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/AudioOutput.hpp"
#include "engine/SilentAudioOutput.hpp"

namespace pv {
namespace {

TEST(AudioOutput, TheInstalledOutputServesUntilItGoes) {
    // Taken before the first install, so that its address can be compared after each removal.
    AudioOutput& fallback = AudioOutput::Current();
    auto output = std::make_unique<SilentAudioOutput>();
    AudioOutput::Install(output.get());
    EXPECT_EQ(&AudioOutput::Current(), output.get());
    output.reset();
    EXPECT_EQ(&AudioOutput::Current(), &fallback) << "a destroyed output is never called";

    auto again = std::make_unique<SilentAudioOutput>();
    AudioOutput::Install(again.get());
    AudioOutput::Install(nullptr);
    EXPECT_EQ(&AudioOutput::Current(), &fallback);
}

TEST(AudioOutput, TheSilentOutputKeepsTheStateOfARealOne) {
    SilentAudioOutput out;
    out.PlayMusic("music", 0.5f);
    out.PlayEffect("click", 1.0f);
    EXPECT_TRUE(out.MusicPlaying());
    EXPECT_EQ(out.EffectsPlayed(), 1);
    // Disabling stops the music and turns later plays into no-ops, so the effect count stays at 1.
    out.SetEnabled(false);
    EXPECT_FALSE(out.MusicPlaying());
    out.PlayEffect("click", 1.0f);
    out.PlayMusic("music", 0.5f);
    EXPECT_EQ(out.EffectsPlayed(), 1);
    EXPECT_FALSE(out.MusicPlaying());
    out.SetEnabled(true);
    EXPECT_FALSE(out.MusicPlaying()) << "on does not restart the music";
}

}  // namespace
}  // namespace pv
