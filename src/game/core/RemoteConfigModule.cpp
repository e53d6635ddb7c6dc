/*
 * Loads the default balance texts from a resource and runs the start-up that depends on them.
 * Initialize reads the resource into _variablesJson and, if that succeeds, starts StartupSequence
 * as a task. After its delay the task has InjectValues look up each declared variable and hand its
 * text to that variable's assign function, which parses and checks it. Only then are listeners
 * told, the location loaded and the game declared ready, so code that needs balance values must
 * not run before OnRemoteVariablesInitialized.
 */
#include "game/core/RemoteConfigModule.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {

void RemoteConfigModule::Initialize() {
    Log::Info(std::string("[Remote Config] Development Mode: ") + (_developmentMode ? "True" : "False"));
    std::string why;
    if (!LoadDefaults(why)) {  // the start-up cannot go on without a readable defaults resource
        // Returning here means StartupSequence never starts: no variable is filled, no location
        // loads and IsInitialized stays false.
        if (OnDefaultsRefused) OnDefaultsRefused(why);
        return;
    }
    Engine::Current().Tasks().Start(StartupSequence());
}

bool RemoteConfigModule::LoadDefaults(std::string& why) {
    auto text = Resources::LoadText(ConfigFileName);
    if (!text) return true;  // absent: every variable reports its missing key

    nlohmann::ordered_json document;
    if (!JsonReader::Parse(*text, kDefaultsLimits, document, why)) {
        Log::Error(std::string("[Remote Config] Couldn't read ") + Resources::PathOf(ConfigFileName) + ": " +
                   why + ". The game cannot start without its balance.");
        return false;
    }
    if (!document.is_object()) {
        Log::Error(std::string("[Remote Config] Couldn't read ") + Resources::PathOf(ConfigFileName) +
                   ": the top level must be one JSON object. The game cannot start without its balance.");
        why = "the top level must be one JSON object";
        return false;
    }
    nlohmann::ordered_json shown = nlohmann::ordered_json::object();
    for (auto it = document.begin(); it != document.end(); ++it) {
        const auto& value = it.value();
        std::string textValue;
        if (value.is_string()) {
            textValue = value.get<std::string>();
        } else if (value.is_number()) {
            // A number becomes its JSON text, so 5 and "5" reach the variable's parser alike. A
            // bare true is neither string nor number and is skipped below; a boolean has to be
            // written as the string "true".
            textValue = value.dump();
        } else {
            // One bad entry must not take the whole balance down: skip it, its variable reports it.
            Log::Error("[Remote Config] Ignoring entry " + it.key() + " in " +
                       Resources::PathOf(ConfigFileName) +
                       ": its value must be a JSON string or number, not " + value.type_name() + ".");
            continue;
        }
        _variablesJson.emplace_back(it.key(), textValue);
        shown[it.key()] = textValue;
    }
    Log::Info("[Remote Config] Loaded default values: \n" + shown.dump(2));
    return true;
}

const std::string* RemoteConfigModule::FindValue(const std::string& key) const {
    // The match is exact in case, while declared keys are lower case, so an entry spelled with
    // capitals is not found. With duplicate names the first one wins.
    for (const auto& [name, value] : _variablesJson)
        if (name == key) return &value;
    return nullptr;
}

void RemoteConfigModule::ReportRefused(const std::string& key, const std::string& why, const char* outcome) {
    if (why.empty())
        Log::Error("[Remote Config] Couldn't parse key " + key + ". Make sure it's correct.");
    else
        Log::Error("[Remote Config] Refused key " + key + ": " + why + "; the variable " + outcome);
}

void RemoteConfigModule::InjectValues() {
    const auto started = std::chrono::steady_clock::now();
    for (const RemoteVariableInfo& variable : GameCore::Tables().remoteVariables) {
        if (!variable.isStatic || !variable.assign) {
            Log::Error(
                "[Remote Config] Remote variable must be static! Value won't be loaded. Incorrect field: " +
                variable.fieldName + " in class " + variable.className);
            continue;
        }
        std::string key = variable.key;
        // The prefixed key replaces the plain one for the rest of the pass, preferences included,
        // so a value kept in development mode does not mix with the normal one.
        if (_developmentMode && FindValue("dev_" + key)) key = "dev_" + key;
        const std::string* found = FindValue(key);
        // This comes before the preferences are read, so a persistent variable also needs its key
        // in the defaults; otherwise its field stays as it was.
        if (found == nullptr) {
            Log::Error("[Remote Config] Missing remote variable key - " + key);
            continue;
        }
        const std::string& shipped = *found;
        std::string why;
        if (!variable.savePersistent) {
            if (!variable.assign(shipped, why)) ReportRefused(key, why, "keeps its earlier value");
            continue;
        }
        // A persistent value is kept from its first start on, but only a value that passes its check:
        // a bad one is never kept, and a kept one that no longer passes is replaced.
        PreferenceStore& prefs = SaveModule::Preferences();
        if (prefs.HasKey(key)) {
            const std::string kept = prefs.GetString(key, shipped);
            // The kept value wins over the shipped one: with "3" kept and "5" shipped, the field
            // becomes 3.
            if (variable.assign(kept, why)) continue;
            Log::Error("[Remote Config] The kept value of " + key + " in " + prefs.Path() + " is refused (" +
                       (why.empty() ? std::string("it does not parse") : why) +
                       "); replacing it with the one in " + Resources::PathOf(ConfigFileName));
        }
        if (variable.assign(shipped, why)) {
            prefs.SetString(key, shipped);
        } else {
            ReportRefused(key, why, "is not kept");
            // With both texts refused, the entry is removed so that the next start does not meet
            // the same bad value again.
            prefs.DeleteKey(key);
        }
    }
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Info("[Remote Config] Values injected in " + std::to_string(static_cast<long long>(elapsed)) + "ms");
}

// The coroutine goes on using this module after the delay, so the module must outlive the task.
Task RemoteConfigModule::StartupSequence() {
    co_await Delay(1.0, TimeKind::Game);
    InjectValues();
    // The balance bounds the saved levels, ranks and boosters: check them before anyone plays on them.
    SaveModule::CheckValues();
    // Comes before the location loads because listeners derive state from the fresh values, such
    // as ExperienceModule with SetRankThresholds.
    GameCore::NotifyListeners(HookKind::OnRemoteVariablesInitialized);
    Game::LoadLocation(SaveModule::CurrentLocationId());
    GameCore::NotifyListeners(HookKind::OnGameReady);
    // Set last, so OnGameReady listeners still see IsInitialized as false during the first start.
    _isInitialized = true;
}

}  // namespace pv
