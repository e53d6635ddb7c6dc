#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Lifetime.hpp"
#include "engine/Task.hpp"
#include "game/core/IModule.hpp"
#include "game/services/AnalyticsModuleSettings.hpp"
#include "game/services/IAnalyticsAdapter.hpp"

namespace pv {

// Loads the analytics settings, sets up the analytics services and hands each the player's stored
// consent. The game registers no service, so the list stays empty and nothing is sent anywhere.
class AnalyticsModule : public IModule, public IInitializableModule {
public:
    static constexpr const char* SettingsResource = "KelvaneModules/Analytics/Settings";
    static constexpr const char* ConsentKey = "user_consent";

    // Stored as 1 or 0 in the preferences; true only for 1.
    static bool UserConsent();
    // A random identifier made on the first run and kept in the preferences.
    static std::string DeviceID();

    void Initialize() override;
    void SetUserConsent(bool value);
    void AddAdapter(std::unique_ptr<IAnalyticsAdapter> adapter) { _adapters.push_back(std::move(adapter)); }

    const AnalyticsModuleSettings& Settings() const { return _settings; }
    bool IsSetUp() const { return _setUp; }

private:
    Task SetUp();

    AnalyticsModuleSettings _settings;
    std::vector<std::unique_ptr<IAnalyticsAdapter>> _adapters;
    bool _setUp = false;
    Lifetime _life;
};

}  // namespace pv
