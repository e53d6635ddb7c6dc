/*
 * Loads the analytics settings, starts the registered adapters side by side and, once all have
 * finished, gives each the stored consent. Initialize only starts the SetUp coroutine, so IsSetUp
 * stays false until that has run to its end. Adapters have to be added before then, because SetUp
 * initializes the list as it finds it. Consent and device identifier live in the preferences, not
 * in the module, which is why both can be read through static calls.
 */
#include "game/services/AnalyticsModule.hpp"

#include <memory>
#include <random>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {
namespace {

constexpr const char* kTag = "[Analytics Module]";
constexpr const char* kDeviceIdKey = "device_id";

}  // namespace

bool AnalyticsModule::UserConsent() { return SaveModule::Preferences().GetInt(ConsentKey, 0) == 1; }

std::string AnalyticsModule::DeviceID() {
    PreferenceStore& preferences = SaveModule::Preferences();
    std::string id = preferences.GetString(kDeviceIdKey);
    if (!id.empty()) return id;
    // Not the game's random generator: making an identifier must not change how a seeded run plays.
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    // Each digit carries four random bits, so the 32 of them make a 128-bit identifier.
    for (int i = 0; i < 32; ++i) id += hex[device() % 16];
    preferences.SetString(kDeviceIdKey, id);
    return id;
}

void AnalyticsModule::Initialize() { Engine::Current().Tasks().Start(SetUp(), _life.Ref()); }

Task AnalyticsModule::SetUp() {
    if (std::optional<std::string> text = Resources::LoadText(SettingsResource)) {
        std::string problems;
        _settings = AnalyticsModuleSettings::FromJson(*text, problems);
        if (!problems.empty())
            Log::Error(std::string(kTag) + " " + Resources::PathOf(SettingsResource) + ": " + problems +
                       "; the defaults stand in");
    }
    // Every service starts at once; the consent goes out when all are ready.
    auto pending = std::make_shared<std::size_t>(_adapters.size());
    for (auto& adapter : _adapters) {
        // Settings and counter are parameters, not captures, so the coroutine keeps its own copies
        // after this lambda is gone. The adapter may be a reference because the list owns it on
        // the heap, where it stays put if the vector grows.
        auto one = [](IAnalyticsAdapter& a, AnalyticsModuleSettings s,
                      std::shared_ptr<std::size_t> left) -> Task {
            co_await a.Initialize(std::move(s));
            --*left;
        };
        Engine::Current().Tasks().Start(one(*adapter, _settings, pending), _life.Ref());
    }
    // Named, not a temporary: g++ 12 destroys a temporary lambda's captures twice inside co_await.
    WaitUntilAwaiter allReady = WaitUntil([pending] { return *pending == 0; });
    co_await allReady;
    const bool consent = UserConsent();
    for (auto& adapter : _adapters) adapter->ApplyUserConsent(consent);
    _setUp = true;
}

void AnalyticsModule::SetUserConsent(bool value) {
    SaveModule::Preferences().SetInt(ConsentKey, value ? 1 : 0);
    const bool stored = UserConsent();
    Log::Info(std::string(kTag) + " User consent: " + (stored ? "True" : "False"));
    for (auto& adapter : _adapters) adapter->ApplyUserConsent(stored);
}

}  // namespace pv
