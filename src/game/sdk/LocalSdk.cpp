/*
 * Answers the game's SDK calls from memory and the preference store, and leaves a trace of them.
 * Plain calls go through Record into the log and the call list; analytics, progression and privacy
 * answers are built as JSON and pass through AppendEventLine, which also feeds the writer.
 * Interstitials are limited by game time before they reach LocalAdverts. The shared state sits in
 * one SdkState, apart from the stored consent and the pause event, which live outside it.
 */
#include "game/sdk/LocalSdk.hpp"

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "game/sdk/MVXRateUs.hpp"

namespace pv {
namespace {

struct SdkState {
    std::vector<SdkCall> calls;
    std::function<void(const std::string&)> writer;
    bool setUp = false;
    bool bannerShown = false;
    double lastInterstitial = 0;  // game time of the last full-screen advert shown
    MVXPrivacySettings::Presenter privacyCard;
};

// Built on first use, so it can be called before the statics of other source files are ready.
SdkState& State() {
    static SdkState state;
    return state;
}

constexpr const char* kConsentKey = "sdk_consent_state";
// The local SDK stands for a region where no consent form is needed.
constexpr ConsentState kDefaultConsent = ConsentState::NE;

nlohmann::json ToJson(const SdkParameters& parameters) {
    // Starts as an object so that empty parameters are written as {} and not as null.
    nlohmann::json out = nlohmann::json::object();
    // No structured binding here: clang 14 cannot capture one in the lambda.
    for (const auto& entry : parameters) {
        const std::string& name = entry.first;
        // Visiting the variant keeps each value's own type, so an int stays a JSON number and a
        // string stays quoted.
        std::visit([&](const auto& v) { out[name] = v; }, entry.second);
    }
    return out;
}

// Stamps the line with the clocks, records it and hands it to the event log.
void AppendEventLine(const std::string& operation, nlohmann::json line) {
    // Without a running engine there are no clocks to read, and the line goes out without its two
    // time fields.
    if (Engine::HasCurrent()) {
        line["time"] = Engine::Current().Clock().Now().ToIso();
        line["game_time"] = Engine::Current().GetTime().GameTime();
    }
    // Dumped once, after stamping, so the recorded detail and the line given to the writer are
    // identical.
    const std::string text = line.dump();
    LocalSdk::Record(operation, text);
    if (State().writer) State().writer(text);
}

}  // namespace

const char* ConsentStateName(ConsentState state) {
    switch (state) {
        case ConsentState::UA:
            return "UA";
        case ConsentState::NPA:
            return "NPA";
        case ConsentState::PA:
            return "PA";
        case ConsentState::NE:
            return "NE";
        case ConsentState::UNKNOWN:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

void LocalSdk::SetEventLogWriter(std::function<void(const std::string&)> writer) {
    State().writer = std::move(writer);
}

const std::vector<SdkCall>& LocalSdk::Calls() { return State().calls; }

void LocalSdk::Record(std::string operation, std::string detail) {
    // Must log before the next line, which moves both strings away.
    Log::Info("[Local SDK] " + operation + (detail.empty() ? "" : " " + detail));
    State().calls.push_back({std::move(operation), std::move(detail)});
}

void LocalSdk::AppendEvent(const std::string& operation, nlohmann::json line) {
    AppendEventLine(operation, std::move(line));
}

// Also drops the log writer and the registered cards, so a test that needs them must set them
// again. The consent in the preference store and the listeners of the pause event are not touched.
void LocalSdk::ResetForTests() {
    State() = SdkState{};
    LocalAdverts::ResetForTests();
    MVXRateUs::ResetForTests();
}

void MVXCore::Setup() {
    State().setUp = true;
    LocalSdk::Record("MVXCore.Setup");
}

bool MVXCore::IsSetUp() { return State().setUp; }

Event<bool>& MVXCore::PauseGameMusicEvent() {
    static Event<bool> event;
    return event;
}

void MVXBanners::Show() {
    State().bannerShown = true;
    LocalSdk::Record("MVXBanners.Show");
}

bool MVXBanners::IsShown() { return State().bannerShown; }

// The request is recorded even when no advert follows, so the call list shows requests, not
// showings.
void MVXInterstitials::Show(const std::string& placement) {
    LocalSdk::Record("MVXInterstitials.Show", placement);
    // Like a real ad network the stand-in fills only some requests: none in the first minutes of a
    // run and then one at most every few minutes, so the 45-second interval advert does not keep
    // covering the game.
    if (!Engine::HasCurrent()) return;
    const double now = Engine::Current().GetTime().GameTime();
    // The last showing starts at 0, so the gap also covers the start of the run. With a gap of
    // 180, a request at 100 is dropped, one at 200 plays, and the next can play from 380 on.
    if (now - State().lastInterstitial < MVXInterstitials::MinimumGap) return;
    // Set before playing, so a request made while this advert runs is already held to the gap.
    State().lastInterstitial = now;
    LocalAdverts::Play(placement, false, {});
}

void MVXAnalytics::LogEvent(int target, const std::string& name, const SdkParameters& parameters, bool timed,
                            bool internal) {
    nlohmann::json line = {{"target", target}, {"event", name}, {"parameters", ToJson(parameters)}};
    // The two flags are written only when true; a reader must take a missing key as false.
    if (timed) line["timed"] = true;
    if (internal) line["internal"] = true;
    AppendEventLine("MVXAnalytics.LogEvent", std::move(line));
}

void MVXGameProgression::FirebaseEvents::LevelUp(int level, const SdkParameters& parameters) {
    AppendEventLine("MVXGameProgression.FirebaseEvents.LevelUp",
                    {{"progression", "LevelUp"}, {"level", level}, {"parameters", ToJson(parameters)}});
}

void MVXGameProgression::FirebaseEvents::MissionStarted(int mission, const SdkParameters& parameters) {
    AppendEventLine(
        "MVXGameProgression.FirebaseEvents.MissionStarted",
        {{"progression", "MissionStarted"}, {"mission", mission}, {"parameters", ToJson(parameters)}});
}

// Has no mission field of its own, unlike MissionStarted; the line identifies the mission only if
// the caller puts it in the parameters.
void MVXGameProgression::FirebaseEvents::MissionComplete(const SdkParameters& parameters) {
    AppendEventLine("MVXGameProgression.FirebaseEvents.MissionComplete",
                    {{"progression", "MissionComplete"}, {"parameters", ToJson(parameters)}});
}

ConsentState MVXPrivacySettings::CustomConsentGetConsent() {
    int stored = SaveModule::Preferences().GetInt(kConsentKey, static_cast<int>(kDefaultConsent));
    // Guards the cast below: only 0 to 4 name a state, so a stored 7 or -1 reads as the default.
    if (stored < 0 || stored > static_cast<int>(ConsentState::UNKNOWN)) return kDefaultConsent;
    return static_cast<ConsentState>(stored);
}

void MVXPrivacySettings::SetConsent(ConsentState state) {
    SaveModule::Preferences().SetInt(kConsentKey, static_cast<int>(state));
    LocalSdk::Record("MVXPrivacySettings.SetConsent", ConsentStateName(state));
}

void MVXPrivacySettings::ShowPrivacySettings(std::function<void()> onComplete) {
    LocalSdk::Record("MVXPrivacySettings.ShowPrivacySettings");
    if (!State().privacyCard) {
        if (onComplete) onComplete();
        return;
    }
    // `onComplete` moves into the answer callback, since the card may answer long after this call
    // has returned.
    State().privacyCard([onComplete = std::move(onComplete)](std::optional<ConsentState> choice) {
        // Stored before the line below reads the consent back, so the event shows the state now in
        // force. A close without a choice logs the unchanged one.
        if (choice) SetConsent(*choice);
        AppendEventLine("MVXPrivacySettings.Answer",
                        {{"privacy", choice ? "Choice" : "Close"},
                         {"consent", ConsentStateName(CustomConsentGetConsent())}});
        if (onComplete) onComplete();
    });
}

void MVXPrivacySettings::SetPresenter(Presenter presenter) { State().privacyCard = std::move(presenter); }

}  // namespace pv
