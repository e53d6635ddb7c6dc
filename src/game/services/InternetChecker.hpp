#pragma once

#include <string>

#include "engine/Lifetime.hpp"

namespace pv {

// Whether the device reaches the internet, checked every 10 seconds by asking an address that
// answers 204 (no content) when it does. The address is a setting ("checkAddress" in
// data/KelvaneModules/InternetChecker/Settings.json); with none set no request leaves the machine and
// the status stays pending. Each change of status is logged once.
class InternetChecker {
public:
    enum class Status { PendingCheck = 0, NoDNSConnection = 1, WalledGarden = 2, Connected = 3 };

    static constexpr const char* SettingsResource = "KelvaneModules/InternetChecker/Settings";
    static constexpr double CheckInterval = 10.0;
    // A check that takes longer than this counts as no connection.
    static constexpr double RequestTimeout = 5.0;

    // The first call prepares the periodic checks; every call asks for one check now.
    static void CheckConnection();
    // The last known reachability; false also asks for a new check.
    static bool IsConnected();

    static Status CurrentStatus() { return _currentStatus; }
    static const std::string& Address() { return _address; }
    // A status from an answer: 204 is connected, any other answer a walled garden, none no connection.
    static Status StatusOf(bool answered, int status);

    // Forgets the checker (tests start a new run in the same process).
    static void ResetForTests();

private:
    static void Prepare();
    static void RequestCheck();
    static void OnCheckFinished(Status status, const std::string& detail);

    static inline bool _prepared = false;
    static inline bool _isConnected = false;
    static inline bool _inFlight = false;
    static inline Status _currentStatus = Status::PendingCheck;
    static inline std::string _address;
    static inline Lifetime _life;
};

}  // namespace pv
