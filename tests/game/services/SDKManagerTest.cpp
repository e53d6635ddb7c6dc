#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/BrowserOpener.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/core/SaveModule.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/SDKManager.hpp"

namespace pv {
namespace {

class SDKManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalSdk::ResetForTests();
        SaveModule::Configure(files, "/save");
    }
    void TearDown() override {
        SaveModule::Reset();
        LocalSdk::ResetForTests();
    }
    // The last analytics event: its name and parameters.
    static nlohmann::json LastEvent() {
        // Searches from the newest call backwards and skips other operations, so calls recorded
        // after the event do not hide it.
        for (auto it = LocalSdk::Calls().rbegin(); it != LocalSdk::Calls().rend(); ++it)
            if (it->operation == "MVXAnalytics.LogEvent") {
                nlohmann::json line = nlohmann::json::parse(it->detail);
                // Checked here and then left out of the result, so the expected events need not
                // repeat it.
                EXPECT_EQ(line["target"], 4);
                return {{"event", line["event"]}, {"parameters", line["parameters"]}};
            }
        // A JSON null equals none of the expected objects, so a missing event fails the comparison
        // instead of ending the test with an exception.
        return nullptr;
    }

    LogCapture logs;
    Engine engine{1};
    MemoryFileSystem files;
};

TEST_F(SDKManagerTest, ProgressionEventsCarryTheirDesignTextAndParameters) {
    // Mission types pass through unchanged, as rank_up does, while a tutorial step is turned into
    // Pascal case in both the design text and the parameter. Events without parameters still carry
    // an empty object, not null.
    const struct {
        std::function<void()> report;
        const char* design;
        nlohmann::json event;
    } cases[] = {
        {[] { SDKManager::GlobalBoosterActivate(); },
         "GlobalBoosterActivate",
         {{"event", "globalBoosterActivate"}, {"parameters", nlohmann::json::object()}}},
        {[] { SDKManager::GameMissionStarted("rank_up"); },
         "GameMissionStarted -> rank_up",
         {{"event", "gameMissionStarted"}, {"parameters", {{"type", "rank_up"}}}}},
        {[] { SDKManager::GameMissionCompleted("stages_unlock"); },
         "GameMissionCompleted -> stages_unlock",
         {{"event", "gameMissionCompleted"}, {"parameters", {{"type", "stages_unlock"}}}}},
        {[] { SDKManager::TutorialStepComplete("second_nest_purchase"); },
         "Tutorial -> SecondNestPurchase",
         {{"event", "tutorialStep"}, {"parameters", {{"step", "SecondNestPurchase"}}}}},
        {[] { SDKManager::TutorialComplete(); },
         "Tutorial -> Complete",
         {{"event", "tutorialComplete"}, {"parameters", nlohmann::json::object()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design);
        // The report must come right before the checks: LastEvent looks only at the newest event,
        // and the recorded calls are not cleared between rows.
        c.report();
        EXPECT_TRUE(logs.Contains(std::string("<color=green>[EVENT]</color> ") + c.design));
        EXPECT_EQ(LastEvent(), c.event);
    }
}

TEST(SDKManagerNames, PascalCaseSplitsAtAnythingButLettersAndDigits) {
    // A run of separators counts as one break and those at the ends add nothing, so "__STAGE__2_"
    // gives "Stage2". Letters after the first of a word are lowered, so a capital inside a word
    // does not start a new one: "mIxEd" gives "Mixed".
    const std::pair<const char*, const char*> cases[] = {
        {"second_nest_purchase", "SecondNestPurchase"},
        {"core_loop", "CoreLoop"},
        {"draw new-bird", "DrawNewBird"},
        {"__STAGE__2_", "Stage2"},
        {"", ""},
        {"mIxEd", "Mixed"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SDKManager::ToPascalCase(in), out) << in;
}

// The privacy button is offered only where the player made a choice the SDK can show again.
TEST_F(SDKManagerTest, PrivacySettingsFollowTheConsentState) {
    const std::pair<ConsentState, bool> cases[] = {{ConsentState::UA, false},
                                                   {ConsentState::NPA, true},
                                                   {ConsentState::PA, true},
                                                   {ConsentState::NE, false},
                                                   {ConsentState::UNKNOWN, false}};
    for (const auto& [state, shown] : cases) {
        SCOPED_TRACE(ConsentStateName(state));
        MVXPrivacySettings::SetConsent(state);
        EXPECT_EQ(SDKManager::ShouldShowPrivacySettings(), shown);
        EXPECT_TRUE(logs.Contains(std::string("MV_DEBUG::ShouldShowPrivacySettings -> consent = ") +
                                  ConsentStateName(state)));
    }
    // The last row left the consent at UNKNOWN, where the button is not offered, yet the click
    // still reaches the SDK: the handler does not check the state itself.
    SDKManager::OnPrivacySettingsButtonClick();
    EXPECT_EQ(LocalSdk::Calls().back().operation, "MVXPrivacySettings.ShowPrivacySettings");
    EXPECT_TRUE(logs.Contains("MV_DEBUG:: ShowPrivacySettings -> action onComplete "));
}

// Addresses go to the desktop's opener whole, as one argument; anything that is not a web address is
// refused before it gets there.
TEST_F(SDKManagerTest, OpenBrowserHandsOnlyWebAddressesToTheOpener) {
    class Recording : public BrowserOpener {
    public:
        std::vector<std::string> opened;

    protected:
        // Reached only by addresses that were accepted, so the opened list shows what got past the
        // check. Returning true reports a successful launch.
        bool Launch(const std::string& url) override {
            opened.push_back(url);
            return true;
        }
        const char* Name() const override { return "test"; }
    } opener;
    BrowserOpener::Install(&opener);
    SDKManager::OpenBrowser(SDKManager::PrivacyPolicyURL);
    // The right scheme is not enough: this address is refused for what follows it, and nothing is
    // cut off to make it pass.
    SDKManager::OpenBrowser("https://plumvane.example/a b; rm -rf ~");
    SDKManager::OpenBrowser("file:///etc/passwd");
    SDKManager::OpenBrowser("--help");
    SDKManager::OpenBrowser(SDKManager::TermsOfUseURL);
    // The opener is a local object, so it is uninstalled before it goes out of scope. The last
    // call below relies on no opener being installed.
    BrowserOpener::Install(nullptr);
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{SDKManager::PrivacyPolicyURL, SDKManager::TermsOfUseURL}));
    EXPECT_EQ(logs.Count("[Browser] Not a web address, not opened"), 3);

    // Without a desktop the address is only logged.
    SDKManager::OpenBrowser(SDKManager::TermsOfUseURL);
    EXPECT_TRUE(logs.Contains(std::string("[Browser] Open ") + SDKManager::TermsOfUseURL +
                              " (no browser in this run)"));
}

// Every interstitial request is logged and passed on; the stand-in shows the first after three minutes
// of play and then one at most every three minutes, with the pause-for-ad signal around each.
TEST_F(SDKManagerTest, InterstitialsAreRequestedEveryTimeAndShownAtTheStandInsPace) {
    std::vector<double> shown;
    std::vector<bool> signals;
    LocalAdverts::SetMode(AdvertMode::Placeholder);
    // Calling done at once ends the advert within the same request, so no play time passes while
    // it is shown.
    LocalAdverts::SetPresenter([&](const std::string& placement, bool rewarded, LocalAdverts::Done done) {
        EXPECT_FALSE(rewarded);
        EXPECT_EQ(placement, "interval");
        shown.push_back(engine.GetTime().GameTime());
        done(true);
    });
    Subscription pause = MVXCore::PauseGameMusicEvent().Subscribe([&](bool on) { signals.push_back(on); });
    // Requests fall at 45, 90 and so on up to 450 s. The fourth, at 180 s, is the first to be
    // shown and the eighth, at 360 s, the next; the tenth comes only 90 s after that. The small
    // tolerance keeps rounding from adding an extra frame.
    for (int request = 1; request <= 10; ++request) {
        while (engine.GetTime().GameTime() < request * 45.0 - 1e-9) engine.Step(0.5);
        SDKManager::ShowIntervalInter();
    }
    // The presenter captures this test's locals by reference, so it is removed before they go out
    // of scope.
    LocalAdverts::SetPresenter({});
    LocalAdverts::ResetForTests();
    EXPECT_EQ(logs.Count("#### SDKManager:: ShowIntervalInter: location: interval"), 10);
    EXPECT_EQ(logs.Count("<color=green>[EVENT]</color> ShowIntervalInter invoked"), 10);
    // Steps of 0.5 s add up exactly in binary, so the times can be compared without a tolerance.
    EXPECT_EQ(shown, (std::vector<double>{180, 360}));
    EXPECT_EQ(signals, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace pv
