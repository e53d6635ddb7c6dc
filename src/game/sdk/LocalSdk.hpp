#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Event.hpp"

namespace pv {

// The publisher SDK as the game sees it. On desktop and in headless runs this local stand-in logs
// every call, keeps analytics as JSON lines and answers with known states.

using SdkParameter = std::variant<int, double, std::string>;
using SdkParameters = std::map<std::string, SdkParameter>;

enum class ConsentState { UA = 0, NPA = 1, PA = 2, NE = 3, UNKNOWN = 4 };
const char* ConsentStateName(ConsentState state);

// One recorded call, for tests and the event log.
struct SdkCall {
    std::string operation;
    std::string detail;
};

class LocalSdk {
public:
    // Receives each analytics line (JSON); the app appends them to "events.jsonl" in the data folder.
    static void SetEventLogWriter(std::function<void(const std::string& line)> writer);
    static const std::vector<SdkCall>& Calls();
    static void Record(std::string operation, std::string detail = {});
    // Records `operation` and appends `line` (a JSON object, stamped with the clocks) to the event log.
    static void AppendEvent(const std::string& operation, nlohmann::json line);
    static void ResetForTests();
};

class MVXCore {
public:
    static void Setup();
    static bool IsSetUp();
    // True while a full-screen ad runs and the game's sound must pause.
    static Event<bool>& PauseGameMusicEvent();
};

class MVXBanners {
public:
    static void Show();
    static bool IsShown();
};

class MVXInterstitials {
public:
    // Game seconds from the start of the run to the first full-screen advert, and between two.
    static constexpr double MinimumGap = 180.0;
    static void Show(const std::string& placement);
};

class MVXAnalytics {
public:
    static constexpr int FirebaseTarget = 4;
    static void LogEvent(int target, const std::string& name, const SdkParameters& parameters,
                         bool timed = false, bool internal = false);
};

class MVXGameProgression {
public:
    class FirebaseEvents {
    public:
        static void LevelUp(int level, const SdkParameters& parameters);
        static void MissionStarted(int mission, const SdkParameters& parameters);
        static void MissionComplete(const SdkParameters& parameters);
    };
};

class MVXPrivacySettings {
public:
    static ConsentState CustomConsentGetConsent();
    // The local SDK's own state; kept in the preference store under "sdk_consent_state".
    static void SetConsent(ConsentState state);
    // The player's pick on the privacy screen, or nothing when it was closed unchanged.
    using Answer = std::function<void(std::optional<ConsentState> choice)>;
    using Presenter = std::function<void(Answer answer)>;
    // The local stand-in asks through a small card that the game draws (the interface registers it):
    // personalised or non-personalised adverts, or a close that keeps the state. The pick is stored
    // and logged, then `onComplete` runs. Without a card the call is recorded and closes at once.
    static void ShowPrivacySettings(std::function<void()> onComplete);
    static void SetPresenter(Presenter presenter);
};

}  // namespace pv
