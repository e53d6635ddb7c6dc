/*
 * Asks the configured address whether the internet is reachable and keeps the result in static
 * state shared by the whole process. The first CheckConnection prepares: it reads the address and
 * starts two timers, one that sends requests and one that polls the probe for answers. The
 * callback in RequestCheck turns an answer into a Status through StatusOf, and OnCheckFinished
 * stores it. An empty address means that nothing can be checked, and RequestCheck then does
 * nothing.
 */
#include "game/services/InternetChecker.hpp"

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/HttpProbe.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace pv {
namespace {

constexpr const char* kTag = "[InternetChecker]";
constexpr const char* kTimerTag = "internet_check";

// The configured address, or empty after a line saying why there is none.
std::string ReadAddress() {
    const std::optional<std::string> text = Resources::LoadText(InternetChecker::SettingsResource);
    // Settings that cannot be loaded, a missing checkAddress and a null one are normal and log no
    // error here; only a value of the wrong kind does.
    if (!text) return {};
    const nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
    if (!settings.is_object()) {
        Log::Error(std::string(kTag) + " " + Resources::PathOf(InternetChecker::SettingsResource) +
                   " is not a JSON object; no check address");
        return {};
    }
    const auto it = settings.find("checkAddress");
    if (it == settings.end() || it->is_null()) return {};
    if (!it->is_string()) {
        Log::Error(std::string(kTag) + " checkAddress in " +
                   Resources::PathOf(InternetChecker::SettingsResource) + " is not a text; no check address");
        return {};
    }
    return it->get<std::string>();
}

}  // namespace

InternetChecker::Status InternetChecker::StatusOf(bool answered, int status) {
    if (!answered) return Status::NoDNSConnection;
    // A captive portal typically answers in place of the asked server with a page or a redirect,
    // such as 200 or 302, so only an exact 204 counts.
    return status == 204 ? Status::Connected : Status::WalledGarden;
}

void InternetChecker::Prepare() {
    // Set before the early exits, so that an unusable address is read and logged once, not on
    // every check.
    _prepared = true;
    _address = ReadAddress();
    if (_address.empty()) {
        Log::Info(std::string(kTag) +
                  " No check address is set: no request leaves the machine and the status stays pending");
        return;
    }
    if (_address.rfind("http://", 0) != 0) {
        Log::Error(std::string(kTag) + " \"" + _address +
                   "\": only http:// addresses can be checked; the status stays pending");
        _address.clear();
        return;
    }
    if (HttpProbe::Current() == nullptr) {
        Log::Info(std::string(kTag) + " This run cannot make requests: the status stays pending");
        _address.clear();
        return;
    }
    Scheduler& scheduler = Engine::Current().GetScheduler();
    scheduler.Every(
        CheckInterval, [] { RequestCheck(); }, TimeKind::Real, kTimerTag, _life.Ref());
    // Answers come back on another thread; they are taken in on the main thread between frames.
    scheduler.Every(
        0.1,
        [] {
            if (HttpProbe* probe = HttpProbe::Current()) probe->Poll();
        },
        TimeKind::Real, kTimerTag, _life.Ref());
}

void InternetChecker::CheckConnection() {
    if (!_prepared) Prepare();
    RequestCheck();
}

bool InternetChecker::IsConnected() {
    // The answer is taken in later, when the probe is polled, so this call still returns the old
    // value.
    if (!_isConnected) CheckConnection();
    return _isConnected;
}

void InternetChecker::RequestCheck() {
    HttpProbe* probe = HttpProbe::Current();
    // One request at a time: a hanging server must not pile up requests.
    if (_address.empty() || probe == nullptr || _inFlight) return;
    _inFlight = true;
    LifetimeRef life = _life.Ref();
    probe->Get(_address, RequestTimeout, [life](const HttpAnswer& answer) {
        // An answer to a request from before ResetForTests must not touch the new run, whose
        // _inFlight may already stand for another request.
        if (life.Expired()) return;
        _inFlight = false;
        const std::string detail =
            answer.answered ? "answered " + std::to_string(answer.status) : answer.error;
        OnCheckFinished(StatusOf(answer.answered, answer.status), detail);
    });
}

void InternetChecker::OnCheckFinished(Status status, const std::string& detail) {
    // _isConnected changes only together with the status, so an unchanged status leaves nothing to
    // update.
    if (status == _currentStatus) return;
    _currentStatus = status;
    _isConnected = status == Status::Connected;
    Log::Info(std::string(kTag) + " Is connected: " + (_isConnected ? "True" : "False"));
    if (!_isConnected) Log::Info(std::string(kTag) + " " + _address + ": " + detail);
}

void InternetChecker::ResetForTests() {
    _life.End();
    _prepared = false;
    _isConnected = false;
    _inFlight = false;
    _currentStatus = Status::PendingCheck;
    _address.clear();
}

}  // namespace pv
