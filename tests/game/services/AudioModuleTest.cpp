/*
 * Drives the audio and vibration modules and compares what they ask for with what was expected,
 * using a sound output that records requests instead of playing them. The audio fixture builds one
 * module with two clips, while the last test boots the whole game and taps its buttons. The output
 * is installed through a static hook before the module or the game starts, and is removed when the
 * test ends. The on/off switches live in the save, so the tests read them back from there as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AudioOutput.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/AudioModule.hpp"
#include "game/services/VibrationsModule.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageView.hpp"

namespace pv {
namespace {

// What the game asked the sound output for.
class RecordingOutput : public AudioOutput {
public:
    // Requests made while disabled are dropped, as in PlayMusic, so the lists hold only sounds
    // that would have been heard.
    void PlayEffect(std::string_view sound, float volume) override {
        if (!enabled) return;
        effects.emplace_back(sound);
        volumes.push_back(volume);
    }
    void PlayMusic(std::string_view sound, float volume) override {
        if (!enabled) return;
        music = sound;
        musicVolume = volume;
        playing = true;
        ++musicStarts;
    }
    void StopMusic() override { playing = false; }
    bool MusicPlaying() const override { return playing; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    // Turning the output off stops the music, but turning it on does not bring it back:
    // MusicPlaying stays false until PlayMusic is called again.
    void SetEnabled(bool on) override {
        enabled = on;
        if (!on) playing = false;
    }
    bool Enabled() const override { return enabled; }

    std::vector<std::string> effects;
    std::vector<float> volumes;
    std::string music;
    float musicVolume = 0;
    int musicStarts = 0;
    bool playing = false, enabled = true;
};

// An audio module with two sounds configured, on an in-memory save.
class AudioModuleTest : public ::testing::Test {
protected:
    // The save is configured first because the module's switch is stored in it, and the output is
    // in place before the module exists.
    void SetUp() override {
        SaveModule::Configure(files, "/data");
        AudioOutput::Install(&output);
        audio = &engine.GetWorld().CreateObject("Audio").AddComponent<AudioModule>();
        audio->music = {"sounds/music", 0.5f};
        audio->button = {"sounds/button", 0.5f};
        audio->sfxVolume = 0.8f;
    }
    // The hook was given the address of a fixture member, so it is cleared before the fixture is
    // destroyed.
    void TearDown() override {
        AudioOutput::Install(nullptr);
        SaveModule::Reset();
    }

    LogCapture logs;
    Engine engine{1};
    MemoryFileSystem files;
    RecordingOutput output;
    AudioModule* audio = nullptr;
};

TEST_F(AudioModuleTest, OneSwitchSilencesMusicAndEffectsAndIsKept) {
    audio->Initialize();
    EXPECT_EQ(output.music, "sounds/music");
    EXPECT_FLOAT_EQ(output.musicVolume, 0.5f) << "music volume times the clip's multiplier";
    audio->PlaySfx("button");
    ASSERT_EQ(output.effects, std::vector<std::string>{"sounds/button"});
    // With a clip multiplier of 0.5 and an sfxVolume of 0.8 the expected volume is 0.32, not 0.4:
    // a factor of 0.8 goes in twice.
    EXPECT_FLOAT_EQ(output.volumes[0], 0.5f * 0.8f * 0.8f);

    audio->Toggle();
    EXPECT_FALSE(AudioModule::IsEnabled());
    // The fallback is true, so a false result can only come from a stored value.
    EXPECT_FALSE(SaveModule::LoadGlobalValue<bool>("audio_enabled", true)) << "stored in the save";
    EXPECT_FALSE(output.MusicPlaying());
    audio->PlaySfx("button");
    EXPECT_EQ(output.effects.size(), 1u) << "nothing plays while off";

    audio->Toggle();
    EXPECT_TRUE(output.MusicPlaying());
    // One start came from Initialize and one from the second Toggle. The recorder ignores
    // PlayMusic while disabled, so the count reaches 2 only if the output is enabled before the
    // music is started.
    EXPECT_EQ(output.musicStarts, 2) << "the music starts again from its beginning";

    // Not configured, or no such cue: silent, and the unknown cue is named once.
    audio->PlaySfx("chest");
    audio->PlaySfx("trumpet");
    audio->PlaySfx("trumpet");
    EXPECT_EQ(output.effects.size(), 1u);
    EXPECT_EQ(logs.Count("No effect is configured for the cue \"trumpet\""), 1);
}

// Full-screen adverts silence the game and give back the switch as it was before the first of them.
TEST_F(AudioModuleTest, AdvertsSilenceTheGameAndRestoreTheSwitch) {
    // Each row gives the switch before the adverts, the pause signals in order (true for a start,
    // false for an end) and the switch expected afterwards. In the last row a single end follows
    // two starts, and the switch is expected to stay off although it began on.
    const struct {
        const char* what;
        bool before;
        std::vector<bool> signals;
        bool after;
    } cases[] = {
        {"on before the advert", true, {true, false}, true},
        {"off before the advert", false, {true, false}, false},
        {"two starts before one end", true, {true, true, false}, false},
    };
    // Called once for all the rows; this test does not go through Initialize.
    audio->SetAudioEvent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two of the rows end with the switch off, so every row sets its own starting value, then
        // has the sources follow it before the first signal.
        AudioModule::SetIsEnabled(c.before);
        audio->SetAudioSources();
        for (bool start : c.signals) {
            MVXCore::PauseGameMusicEvent().Invoke(start);
            if (start) {
                EXPECT_FALSE(AudioModule::IsEnabled());
                EXPECT_FALSE(output.MusicPlaying());
            }
        }
        EXPECT_EQ(AudioModule::IsEnabled(), c.after);
        EXPECT_EQ(output.MusicPlaying(), c.after);
    }
}

TEST(VibrationsModuleTest, TheSwitchGatesThePulseAndIsKept) {
    MemoryFileSystem files;
    SaveModule::Configure(files, "/data");
    VibrationsModule vibrations;
    int changes = 0;
    Subscription s = vibrations.OnEnabledChange.Subscribe([&] { ++changes; });
    EXPECT_TRUE(vibrations.IsEnabled()) << "on for a new player";
    vibrations.Vibrate();
    vibrations.SetIsEnabled(false);
    vibrations.Vibrate();
    // Of the two Vibrate calls only the one made while enabled counts. The single change comes
    // from SetIsEnabled, so pulses do not raise the event.
    EXPECT_EQ(vibrations.Pulses(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(SaveModule::LoadGlobalValue<bool>("vibrations_enabled", true));
    SaveModule::Reset();
}

}  // namespace

namespace test {
namespace {

// The shipped game with its own audio module: which cues a person's taps raise.
class SoundCueTest : public GameScenario {
protected:
    // Installed before the game boots, so that the music started during the boot is recorded too.
    void SetUp() override { AudioOutput::Install(&output); }
    // The game is held by the base class and outlives the output member, so the hook must be
    // cleared here.
    void TearDown() override { AudioOutput::Install(nullptr); }
    // Clears the earlier effects first, so the result holds only what was raised while act ran.
    // Volumes and music are left as they are.
    std::vector<std::string> EffectsOf(const std::function<void()>& act) {
        output.effects.clear();
        act();
        return output.effects;
    }
    // Needs a booted game, since the module is looked up by name and used at once. The count is a
    // running total, so callers compare it with an earlier reading.
    int Pulses() {
        return dynamic_cast<VibrationsModule*>(GameCore::FindModule("VibrationsModule"))->Pulses();
    }
    RecordingOutput output;
};

TEST_F(SoundCueTest, TapsPurchasesAndRefusalsRaiseTheirCues) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    EXPECT_EQ(output.music, "sounds/music") << "the music loop starts with the game";
    GameObject* buy = stage(0).View()->coinsPurchaseButton.Object();
    ASSERT_NE(buy, nullptr);
    GameObject* pilotButton =
        game->GetEngine().GetWorld().FindObject("World/FlyingSchool/Top/Pilot/Open Button");
    ASSERT_NE(pilotButton, nullptr);

    const int pulses = Pulses();
    // An empty wallet makes the first tap a refusal; below, the wallet gets exactly the price,
    // which shows that the exact amount is enough.
    Wallet().Coins().SetCurrent(0);
    EXPECT_EQ(EffectsOf([&] { Tap(*buy); }), std::vector<std::string>{"sounds/insufficientCoins"})
        << "refused: the shortfall, and no click";
    EXPECT_FALSE(stage(0).IsUnlocked());
    Wallet().Coins().SetCurrent(stage(0).BalanceParams().coinsPrice);
    EXPECT_EQ(EffectsOf([&] { Tap(*buy); }), std::vector<std::string>{"sounds/purchaseButton"});
    EXPECT_TRUE(stage(0).IsUnlocked());
    EXPECT_EQ(Pulses(), pulses + 1) << "every confirmed tap asks for a pulse; a refused one does not";
    // The stage's bird comes first: its draw covers the screen until it is taken.
    ASSERT_FALSE(DrawKind(desk()).empty());
    // Read afresh because taking the draw can add pulses of its own; the button's tap must then
    // add exactly one.
    const int drawn = Pulses();
    EXPECT_EQ(EffectsOf([&] { Tap(*pilotButton); }), std::vector<std::string>{"sounds/button"});
    EXPECT_EQ(Pulses(), drawn + 1);
}

}  // namespace
}  // namespace test
}  // namespace pv
