#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/JsonReader.hpp"
#include "engine/Task.hpp"
#include "game/core/IModule.hpp"
#include "game/core/RemoteVariable.hpp"

namespace pv {

// Reads the shipped defaults, fills every remote variable one second after start and drives the rest
// of the start-up: variables ready, first location, game ready.
class RemoteConfigModule : public IModule, public IInitializableModule {
public:
    static constexpr const char* ConfigFileName = "rcDefault";
    // One flat object of key -> value text; its values hold the nested JSON as text.
    static constexpr JsonReader::Limits kDefaultsLimits{1u << 20, 4, 20000};

    void Initialize() override;

    // Fills every declared variable from the loaded defaults.
    void InjectValues();

    static bool IsInitialized() { return _isInitialized; }
    // Told why when the defaults resource cannot be used at all, so the game can say so on screen
    // (the start-up stops there). Set by the composition root.
    static inline std::function<void(const std::string& why)> OnDefaultsRefused;
    static void ResetForTests() { _isInitialized = false; }

    // Keys and value texts in file order.
    const std::vector<std::pair<std::string, std::string>>& VariablesJson() const { return _variablesJson; }
    bool DevelopmentMode() const { return _developmentMode; }
    void SetDevelopmentMode(bool on) { _developmentMode = on; }

private:
    // False when the resource exists but cannot be used at all; `why` says what is wrong.
    bool LoadDefaults(std::string& why);
    const std::string* FindValue(const std::string& key) const;
    // The line of a value text that did not parse (`why` empty) or was refused by its check.
    static void ReportRefused(const std::string& key, const std::string& why, const char* outcome);
    Task StartupSequence();

    std::vector<std::pair<std::string, std::string>> _variablesJson;
    bool _developmentMode = false;
    static inline bool _isInitialized = false;
};

}  // namespace pv
