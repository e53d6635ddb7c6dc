#pragma once

#include <string>

namespace pv {

// The app's settings for its analytics services, read from data/KelvaneModules/Analytics/Settings.json.
struct AnalyticsModuleSettings {
    bool printInstallationToken = true;
    std::string appleAppId;
    std::string appsFlyerApiKey;
    bool enableAppsFlyerLogs = false;
    bool enableFacebook = true;
    std::string facebookAppId;

    // The settings in the text; a field that is missing keeps its default, one of the wrong kind
    // keeps it too and adds a line to `problems`.
    static AnalyticsModuleSettings FromJson(const std::string& text, std::string& problems);
};

}  // namespace pv
