#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AudioOutput.hpp"
#include "engine/BrowserOpener.hpp"
#include "engine/GameObject.hpp"
#include "engine/Haptics.hpp"
#include "engine/Rect.hpp"
#include "engine/Screen.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/core/SaveModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/PrivacyCard.hpp"
#include "game/interface/windows/SettingsWindow.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/AudioModule.hpp"
#include "game/services/SDKManager.hpp"
#include "game/services/VibrationsModule.hpp"
#include "game/world/GameScenario.hpp"

namespace pv::test {
namespace {

// Every sound the game hands to the output, whether the output would play it or not.
class CountingOutput : public AudioOutput {
public:
    void PlayEffect(std::string_view sound, float) override { effects.emplace_back(sound); }
    void PlayMusic(std::string_view, float) override {
        ++musicStarts;
        playing = enabled;
    }
    void StopMusic() override { playing = false; }
    bool MusicPlaying() const override { return playing; }
    void SetMusicVolume(float) override {}
    void SetEnabled(bool on) override {
        enabled = on;
        if (!on) playing = false;
    }
    bool Enabled() const override { return enabled; }

    std::vector<std::string> effects;
    int musicStarts = 0;
    bool playing = false, enabled = true;
};

class CountingHaptics : public Haptics {
public:
    void Pulse() override { ++pulses; }
    int pulses = 0;
};

// A browser that keeps the addresses, and may refuse to start.
class StandInBrowser : public BrowserOpener {
public:
    std::vector<std::string> opened;
    bool starts = true;

protected:
    bool Launch(const std::string& url) override {
        opened.push_back(url);
        return starts;
    }
    const char* Name() const override { return "stand-in"; }
};

// The shipped game for a returning player, the settings reached only by taps on the HUD's gear and
// the window's parts, with the platform's sound, haptics and browser replaced by ones the test reads.
class SettingsWindowTest : public GameScenario {
protected:
    SettingsWindowTest() {
        AudioOutput::Install(&output);
        Haptics::Install(&haptics);
        BrowserOpener::Install(&browser);
    }
    ~SettingsWindowTest() override {
        AudioOutput::Install(nullptr);
        Haptics::Install(nullptr);
        BrowserOpener::Install(nullptr);
    }

    void Start() {
        ASSERT_NO_FATAL_FAILURE(BootToReady());
        SkipTutorial();
        Run(2.0);  // past the loading screen
    }
    void Restart() {
        game->Quit();
        game.reset();
        game = std::make_unique<GameHarness>(fs);
        ASSERT_NO_FATAL_FAILURE(BootToReady());
        Run(2.0);
    }

    SettingsWindow& Settings() { return *Windows().Get<SettingsWindow>(); }
    GameObject& Part(const std::string& path) {
        GameObject* part = Settings().GetGameObject().FindChild(path);
        if (part == nullptr) throw std::runtime_error("no settings part " + path);
        return *part;
    }
    GameObject& Gear() {
        GameObject* gear = Windows().GetGameObject().FindChild("HUD/Settings Button");
        if (gear == nullptr) throw std::runtime_error("no settings gear on the HUD");
        return *gear;
    }
    void TapPart(GameObject& part) {
        ASSERT_TRUE(Reaches(part)) << part.Name();
        Tap(part);
    }
    void OpenSettings() {
        ASSERT_NO_FATAL_FAILURE(TapPart(Gear()));
        ASSERT_TRUE(Settings().IsVisible());
        Run(InterfaceWindow::AnimTime + 0.05);
    }
    void CloseSettings() {
        ASSERT_NO_FATAL_FAILURE(TapPart(Part("Close Button")));
        ASSERT_GE(RunUntil([&] { return !Settings().IsOpen(); }, 2), 0);
    }
    std::string SpriteOf(const std::string& path) {
        return Part(path).GetComponent<SpriteRenderer>()->Sprite();
    }

    CountingOutput output;
    CountingHaptics haptics;
    StandInBrowser browser;
};

TEST_F(SettingsWindowTest, TheSwitchesShowTheirStateAndTwoTapsBringTheFirstLookBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    const std::string soundOn = SpriteOf("Sound"), vibrationOn = SpriteOf("Vibration");
    EXPECT_EQ(soundOn, Settings().audioButtonSprites.at(true));
    EXPECT_EQ(vibrationOn, Settings().vibrationButtonSprites.at(true));

    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Sound")));
    EXPECT_FALSE(AudioModule::IsEnabled());
    EXPECT_EQ(SpriteOf("Sound"), Settings().audioButtonSprites.at(false));
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Vibration")));
    EXPECT_FALSE(SettingsWindow::_vibrationsModule->IsEnabled());
    EXPECT_EQ(SpriteOf("Vibration"), Settings().vibrationButtonSprites.at(false));
    // Each switch is its own: the sound's look did not follow the vibration.
    EXPECT_EQ(SpriteOf("Sound"), Settings().audioButtonSprites.at(false));

    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Sound")));
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Vibration")));
    EXPECT_TRUE(AudioModule::IsEnabled());
    EXPECT_TRUE(SettingsWindow::_vibrationsModule->IsEnabled());
    EXPECT_EQ(SpriteOf("Sound"), soundOn);
    EXPECT_EQ(SpriteOf("Vibration"), vibrationOn);

    ASSERT_NO_FATAL_FAILURE(CloseSettings());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Sound off is kept by the save: after a restart nothing is handed to the output (no music, no click),
// the switch shows off, and switching it on starts the music again.
TEST_F(SettingsWindowTest, SoundOffSurvivesARestartAndNothingReachesTheOutput) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_GT(output.musicStarts, 0) << "the shipped game plays music";
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Sound")));
    ASSERT_FALSE(output.Enabled());
    output.effects.clear();
    ASSERT_NO_FATAL_FAILURE(CloseSettings());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());  // a click, were the sound on
    EXPECT_TRUE(output.effects.empty()) << output.effects.front();

    ASSERT_NO_FATAL_FAILURE(Restart());
    output.musicStarts = 0;
    output.effects.clear();
    EXPECT_FALSE(SaveModule::LoadGlobalValue<bool>(AudioModule::EnabledKey, true));
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_EQ(SpriteOf("Sound"), Settings().audioButtonSprites.at(false));
    Run(3);
    EXPECT_FALSE(output.Enabled());
    EXPECT_FALSE(output.MusicPlaying());
    EXPECT_EQ(output.musicStarts, 0);
    EXPECT_TRUE(output.effects.empty()) << output.effects.front();

    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Sound")));
    EXPECT_TRUE(output.Enabled());
    EXPECT_TRUE(output.MusicPlaying());
    ASSERT_NO_FATAL_FAILURE(CloseSettings());
    EXPECT_FALSE(output.effects.empty()) << "the close button clicks again";
}

// Vibration off: taps on buttons ask the platform for no pulse, and that holds after a restart.
TEST_F(SettingsWindowTest, VibrationOffMeansNoHapticPulseAtAnyTap) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_GT(haptics.pulses, 0) << "the gear's tap pulses while vibration is on";
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Vibration")));
    const int before = haptics.pulses;
    ASSERT_NO_FATAL_FAILURE(CloseSettings());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Terms Of Use")));
    EXPECT_EQ(haptics.pulses, before);

    ASSERT_NO_FATAL_FAILURE(CloseSettings());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_EQ(haptics.pulses, before);
    EXPECT_FALSE(SaveModule::LoadGlobalValue<bool>(VibrationsModule::EnabledKey, true));
    EXPECT_EQ(SpriteOf("Vibration"), Settings().vibrationButtonSprites.at(false));

    // Switched on again, one pulse says so, and taps pulse again.
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Vibration")));
    EXPECT_EQ(haptics.pulses, before + 1);
    ASSERT_NO_FATAL_FAILURE(CloseSettings());
    EXPECT_EQ(haptics.pulses, before + 2);
}

// The row with the privacy-settings button stands exactly where the player has a consent choice;
// the state is read at each opening.
TEST_F(SettingsWindowTest, ThePrivacyRowIsOfferedOnlyWithAConsentChoice) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const struct {
        ConsentState consent;
        bool offered;
    } cases[] = {{ConsentState::NE, false},
                 {ConsentState::PA, true},
                 {ConsentState::UA, false},
                 {ConsentState::NPA, true},
                 {ConsentState::UNKNOWN, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ConsentStateName(c.consent));
        MVXPrivacySettings::SetConsent(c.consent);
        ASSERT_NO_FATAL_FAILURE(OpenSettings());
        EXPECT_EQ(Settings().gdpr->ActiveSelf(), c.offered);
        EXPECT_EQ(Settings().nonGdpr->ActiveSelf(), !c.offered);
        EXPECT_EQ(Part("Privacy Row/Privacy Settings").ActiveInHierarchy(), c.offered);
        ASSERT_NO_FATAL_FAILURE(CloseSettings());
    }
}

// The privacy button opens the local SDK's screen; a pick is stored and ends the SDK call, a close
// keeps the choice; either way the settings are in front again.
TEST_F(SettingsWindowTest, ThePrivacyScreenStoresAPickAndACloseKeepsTheChoice) {
    ASSERT_NO_FATAL_FAILURE(Start());
    MVXPrivacySettings::SetConsent(ConsentState::PA);
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    const std::vector<PrivacyCard*> cards = game->GetEngine().GetWorld().FindAllObjectsOfType<PrivacyCard>();
    ASSERT_EQ(cards.size(), 1u);
    PrivacyCard* card = cards.front();

    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Privacy Row/Privacy Settings")));
    ASSERT_TRUE(card->IsShowing());
    EXPECT_EQ(card->currentChoice->Text(), "Now: personalised ads");
    ASSERT_NO_FATAL_FAILURE(TapPart(card->nonPersonalisedButton->GetGameObject()));
    EXPECT_FALSE(card->IsShowing());
    EXPECT_EQ(MVXPrivacySettings::CustomConsentGetConsent(), ConsentState::NPA);
    EXPECT_EQ(game->Logs().Count("MV_DEBUG:: ShowPrivacySettings -> action onComplete "), 1);

    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Privacy Row/Privacy Settings")));
    ASSERT_NO_FATAL_FAILURE(TapPart(card->closeButton->GetGameObject()));
    EXPECT_FALSE(card->IsShowing());
    EXPECT_EQ(MVXPrivacySettings::CustomConsentGetConsent(), ConsentState::NPA);
    EXPECT_EQ(game->Logs().Count("MV_DEBUG:: ShowPrivacySettings -> action onComplete "), 2);
    EXPECT_TRUE(Settings().IsVisible());

    // The back key closes the screen first, the choice kept, and then the window.
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Privacy Row/Privacy Settings")));
    PressBack();
    EXPECT_FALSE(card->IsShowing());
    EXPECT_TRUE(Settings().IsVisible());
    EXPECT_EQ(MVXPrivacySettings::CustomConsentGetConsent(), ConsentState::NPA);
    PressBack();
    EXPECT_GE(RunUntil([&] { return !Settings().IsOpen(); }, 2), 0);
}

// The two links hand the publisher's addresses to the browser; a browser that cannot start leaves a
// line and the game goes on.
TEST_F(SettingsWindowTest, TheLinksOpenThePublishersPagesAndABrowserThatFailsIsOnlyLogged) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Terms Of Use")));
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Privacy Policy")));
    EXPECT_EQ(browser.opened,
              (std::vector<std::string>{SDKManager::TermsOfUseURL, SDKManager::PrivacyPolicyURL}));

    browser.starts = false;
    ASSERT_NO_FATAL_FAILURE(TapPart(Part("Privacy Policy")));
    EXPECT_EQ(browser.opened.size(), 3u);
    EXPECT_EQ(game->Logs().Count("[Browser] The desktop's opener could not be started"), 1);
    EXPECT_TRUE(Settings().IsVisible());
    ASSERT_NO_FATAL_FAILURE(CloseSettings());
}

// The picture's box in world units: its four corners carried through the transform chain.
Rect SpriteBox(const SpriteRenderer& sprite) {
    Vector2 corners[4];
    sprite.LocalCorners(corners);
    Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (Vector2 corner : corners) {
        const Vector2 p = sprite.GetGameObject().GetTransform().TransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

// On a phone, a tall phone with room for a banner and a 4:3 tablet the gear stands clear of every
// picture of the counters and the other HUD buttons, and a finger there reaches it.
TEST_F(SettingsWindowTest, TheGearCoversNoOtherPartOfTheHudOnPhonesAndTablets) {
    for (const Screen screen :
         {Screen{720, 1280, 320.0f}, Screen{1080, 2340, 400.0f}, Screen{1536, 2048, 264.0f}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        game.reset();
        ResetGameStatics();
        fs = MemoryFileSystem();
        game = std::make_unique<GameHarness>(fs);
        game->GetEngine().GetScreen() = screen;
        ASSERT_NO_FATAL_FAILURE(Start());
        GameObject& gear = Gear();
        ASSERT_TRUE(Reaches(gear));
        const Rect gearBox = SpriteBox(*gear.GetComponent<SpriteRenderer>());
        std::vector<SpriteRenderer*> others;
        for (const char* part : {"HUD", "Map Button"}) {
            GameObject* root = Windows().GetGameObject().FindChild(part);
            ASSERT_NE(root, nullptr) << part;
            root->GetComponentsInChildren(others, false);
        }
        for (const SpriteRenderer* other : others) {
            if (&other->GetGameObject() == &gear) continue;
            EXPECT_FALSE(Overlap(gearBox, SpriteBox(*other)))
                << other->GetGameObject().Name() << " is under the gear";
        }
        ASSERT_NO_FATAL_FAILURE(OpenSettings());
        ASSERT_NO_FATAL_FAILURE(CloseSettings());
    }
}

}  // namespace
}  // namespace pv::test
