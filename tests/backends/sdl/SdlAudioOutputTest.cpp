/*
 * Plays generated WAV files through SDL's dummy sound driver and checks what the output reports as
 * playing. The fixture opens the device before each test; a separate test without it covers
 * requests made before opening. Effects and music follow different rules: effects overlap and are
 * dropped when they cannot play, while a music request made before opening is kept. Switching the
 * sound off ends both.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "backends/sdl/SdlAudioOutput.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

namespace fs = std::filesystem;

// Half a second of a 440 Hz tone: 16-bit mono at 22050 Hz.
void WriteWav(const fs::path& path) {
    // 22050 / 2 = 11025 samples, or 22050 bytes at two bytes each.
    const int rate = 22050, count = rate / 2;
    std::vector<std::int16_t> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    // These write a number in the machine's own byte order. WAV fields are little-endian, so the
    // helper expects a little-endian machine.
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    const std::uint32_t bytes = static_cast<std::uint32_t>(count * 2);
    // The RIFF size counts what follows its first 8 bytes: 36 bytes of header plus 22050 of
    // samples, 22086 in all. The format part is 16 bytes long: PCM, one channel, the rate, then
    // 44100 bytes a second, 2 bytes a frame and 16 bits a sample.
    o.write("RIFF", 4), u32(o, 36 + bytes), o.write("WAVEfmt ", 8), u32(o, 16), u16(o, 1), u16(o, 1),
        u32(o, rate);
    u32(o, rate * 2), u16(o, 2), u16(o, 16), o.write("data", 4), u32(o, bytes);
    o.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// SDL's dummy sound driver: the mixer really plays, into nothing.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = fs::temp_directory_path() /
                 ("plumvane-audio-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The folder's name is fixed for each test, so leftovers of a broken run are cleared
        // first.
        fs::remove_all(assets);
        fs::create_directories(assets / "sounds");
        WriteWav(assets / "sounds" / "click.wav");
        WriteWav(assets / "sounds" / "music.wav");
        // SDL picks its driver when the audio starts, so the hint has to be set before Open.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        audio = std::make_unique<SdlAudioOutput>(assets.string());
        if (!audio->Open()) GTEST_SKIP() << "SDL's dummy sound driver did not start";
    }
    void TearDown() override {
        // The output goes before the files it plays from.
        audio.reset();
        fs::remove_all(assets);
    }

    fs::path assets;
    std::unique_ptr<SdlAudioOutput> audio;
};

TEST_F(SdlAudioOutputTest, EffectsOverlapAndTheMusicLoopsUntilSwitchedOff) {
    audio->PlayEffect("sounds/click", 1.0f);
    audio->PlayEffect("sounds/click", 0.5f);
    EXPECT_EQ(audio->EffectsPlaying(), 2) << "a new effect does not cut the one before";
    audio->PlayMusic("sounds/music", 0.5f);
    EXPECT_TRUE(audio->MusicPlaying());
    SDL_Delay(700);  // longer than the tune: it loops
    EXPECT_TRUE(audio->MusicPlaying());

    audio->SetEnabled(false);
    EXPECT_FALSE(audio->MusicPlaying());
    EXPECT_EQ(audio->EffectsPlaying(), 0);
    audio->PlayEffect("sounds/click", 1.0f);
    audio->PlayMusic("sounds/music", 0.5f);
    EXPECT_EQ(audio->EffectsPlaying(), 0) << "off: nothing new plays";
    EXPECT_FALSE(audio->MusicPlaying());

    audio->SetEnabled(true);
    EXPECT_FALSE(audio->MusicPlaying()) << "switching on does not restart the music by itself";
    // The request made while the sound was off was not remembered; music has to be asked for
    // again.
    audio->PlayMusic("sounds/music", 0.5f);
    EXPECT_TRUE(audio->MusicPlaying());
    audio->StopMusic();
    EXPECT_FALSE(audio->MusicPlaying());
}

// Does without the fixture, whose SetUp would already have opened the device.
TEST(SdlAudioOutputOpening, MusicAskedForBeforeTheDeviceOpensStartsWithIt) {
    const fs::path dir = fs::temp_directory_path() / "plumvane-audio-early";
    fs::create_directories(dir);
    WriteWav(dir / "tune.wav");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SdlAudioOutput audio(dir.string());
    audio.PlayMusic("tune", 0.5f);
    audio.PlayEffect("tune", 1.0f);  // nothing to play it on yet: dropped
    EXPECT_TRUE(audio.MusicPlaying()) << "the state is kept meanwhile";
    if (!audio.Open()) GTEST_SKIP() << "SDL's dummy sound driver did not start";
    EXPECT_TRUE(audio.MusicPlaying());
    // Only the music waits for the device; the early effect is not played late.
    EXPECT_EQ(audio.EffectsPlaying(), 0);
    fs::remove_all(dir);
}

TEST_F(SdlAudioOutputTest, AMissingSoundIsSilentAndLoggedOnce) {
    LogCapture log;
    // Each missing name is asked for twice, so the counts of 1 below show that the repeat stays
    // quiet.
    audio->PlayEffect("sounds/nowhere", 1.0f);
    audio->PlayEffect("sounds/nowhere", 1.0f);
    audio->PlayMusic("sounds/gone", 1.0f);
    audio->PlayMusic("sounds/gone", 1.0f);
    EXPECT_EQ(audio->EffectsPlaying(), 0);
    EXPECT_FALSE(audio->MusicPlaying());
    EXPECT_EQ(log.Count("sounds/nowhere"), 1);
    EXPECT_EQ(log.Count("sounds/gone"), 1);
    audio->PlayEffect("sounds/click", 1.0f);
    EXPECT_EQ(audio->EffectsPlaying(), 1) << "the others still play";
}

}  // namespace
}  // namespace pv
