/*
 * Turns the settings text into an AnalyticsModuleSettings without throwing on malformed JSON:
 * parsing runs with exceptions off, and Read copies a field only after checking its kind. Problems
 * gather in one string for the caller to log, and the remaining fields are still read.
 */
#include "game/services/AnalyticsModuleSettings.hpp"

#include <nlohmann/json.hpp>

namespace pv {
namespace {

// Works for bool and std::string only, since every T other than bool is checked as a text.
template <class T>
void Read(const nlohmann::json& document, const char* field, T& out, std::string& problems) {
    const auto it = document.find(field);
    if (it == document.end()) return;
    const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
    if (!fits) {
        problems += std::string(problems.empty() ? "" : "; ") + field + " should be a " +
                    (std::is_same_v<T, bool> ? "true or false" : "text");
        return;
    }
    out = it->get<T>();
}

}  // namespace

AnalyticsModuleSettings AnalyticsModuleSettings::FromJson(const std::string& text, std::string& problems) {
    AnalyticsModuleSettings settings;
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    // Malformed text parses to a discarded value, which is no object either, so it ends here with
    // all defaults.
    if (!document.is_object()) {
        problems = "not a JSON object";
        return settings;
    }
    Read(document, "printInstallationToken", settings.printInstallationToken, problems);
    Read(document, "appleAppId", settings.appleAppId, problems);
    Read(document, "appsFlyerApiKey", settings.appsFlyerApiKey, problems);
    Read(document, "enableAppsFlyerLogs", settings.enableAppsFlyerLogs, problems);
    Read(document, "enableFacebook", settings.enableFacebook, problems);
    Read(document, "facebookAppId", settings.facebookAppId, problems);
    return settings;
}

}  // namespace pv
