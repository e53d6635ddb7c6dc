/*
 * Checks how the analytics module reads JSON settings from an in-memory data folder, sets up its
 * adapters and passes the player's consent on to them. Each test writes a settings file, starts
 * the module and steps the engine until the set-up has finished. The results are read back from
 * the module, the save, the log and an adapter that records its calls. Resources and SaveModule
 * are configured statically, so the fixture sets both before a test and resets them after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/Resources.hpp"
#include "game/core/SaveModule.hpp"
#include "game/services/AnalyticsModule.hpp"

namespace pv {
namespace {

// A service that notes what the module hands it.
class NotingAdapter : public IAnalyticsAdapter {
public:
    // The half-second wait makes the set-up span several frames. The ready flag turns true only
    // after it, so a consent sent too early would leave readyAtConsent false.
    Task Initialize(AnalyticsModuleSettings settings) override {
        seen = settings;
        co_await Delay(0.5);
        ready = true;
    }
    void ApplyUserConsent(bool consent) override {
        consents.push_back(consent);
        readyAtConsent = ready;
    }
    AnalyticsModuleSettings seen;
    bool ready = false, readyAtConsent = false;
    std::vector<bool> consents;
};

class AnalyticsModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveModule::Configure(files, "/save");
        files.CreateDirectories("/data/KelvaneModules/Analytics");
        Resources::Configure(files, "/data");
    }
    void TearDown() override {
        Resources::Reset();
        SaveModule::Reset();
    }
    void Settings(const std::string& text) {
        files.Put("/data/KelvaneModules/Analytics/Settings.json", text);
    }

    LogCapture logs;
    Engine engine{1};
    MemoryFileSystem files;
};

TEST_F(AnalyticsModuleTest, ReadsItsSettingsFileAndHandsTheStoredConsentToEachService) {
    Settings(R"({"printInstallationToken": false, "facebookAppId": "1234", "enableFacebook": true})");
    AnalyticsModule module;
    auto adapter = std::make_unique<NotingAdapter>();
    // Taken before the move: the module owns the adapter from then on, and this reference is good
    // only while the module keeps it.
    NotingAdapter& noted = *adapter;
    module.AddAdapter(std::move(adapter));
    EXPECT_FALSE(AnalyticsModule::UserConsent()) << "a fresh install has no consent";
    module.Initialize();
    EXPECT_FALSE(module.IsSetUp()) << "the set-up runs on";
    // Forty frames of 1/60 s come to about 0.67 s, enough to pass the adapter's 0.5 s delay.
    for (int i = 0; i < 40; ++i) engine.Step(1.0 / 60);
    EXPECT_TRUE(module.IsSetUp());
    EXPECT_FALSE(noted.seen.printInstallationToken);
    EXPECT_EQ(noted.seen.facebookAppId, "1234");
    EXPECT_EQ(noted.seen.appsFlyerApiKey, "") << "a field left out keeps its default";
    EXPECT_EQ(noted.consents, std::vector<bool>{false});
    EXPECT_TRUE(noted.readyAtConsent) << "consent goes out once every service is ready";

    module.SetUserConsent(true);
    EXPECT_TRUE(AnalyticsModule::UserConsent());
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(SaveModule::Preferences().GetInt("user_consent", -1), 1);
    EXPECT_TRUE(logs.Contains("[Analytics Module] User consent: True"));
    EXPECT_EQ(noted.consents, (std::vector<bool>{false, true}));
}

TEST_F(AnalyticsModuleTest, ABrokenSettingsFileKeepsTheDefaults) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"{\"enableFacebook\": \"yes\"}", "enableFacebook should be a true or false; the defaults stand in"},
        {"[1, 2]", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings(c.text);
        logs.Clear();
        AnalyticsModule module;
        module.Initialize();
        // No adapter is added here, so a single frame is enough to finish the set-up.
        engine.Step(1.0 / 60);
        EXPECT_TRUE(module.IsSetUp());
        EXPECT_TRUE(module.Settings().enableFacebook);
        EXPECT_TRUE(logs.Contains(c.line));
    }
    // A consent stored as anything but 1 is no consent.
    SaveModule::Preferences().SetInt("user_consent", 2);
    EXPECT_FALSE(AnalyticsModule::UserConsent());
    EXPECT_EQ(AnalyticsModule::DeviceID().size(), 32u);
    EXPECT_EQ(AnalyticsModule::DeviceID(), AnalyticsModule::DeviceID()) << "kept once made";
}

}  // namespace
}  // namespace pv
