/*
 * Lets a test watch and steer the lifecycle calls of a world: each override of the probe hands its
 * call name and its hook to one recorder, which writes to a log shared by the probes of a test,
 * and the hook lets the test change the world in the middle of that call.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace pv::test {

// Records every lifecycle call as "name.Call" so a test can compare whole sequences.
struct CallLog {
    std::vector<std::string> calls;

    // The calls so far, space-separated, then forgets them.
    std::string Take() {
        std::string out;
        for (const auto& c : calls) out += (out.empty() ? "" : " ") + c;
        calls.clear();
        return out;
    }
};

class Probe : public Component {
public:
    using Hook = std::function<void(Probe&)>;

    Probe(CallLog& log, std::string name) : _log(log), _name(std::move(name)) {}

    Hook onAwake, onStart, onUpdate, onLateUpdate, onEnable, onDisable, onDestroy;
    bool logUpdates = true;

    const std::string& ProbeName() const { return _name; }

    void Awake() override { Record("Awake", onAwake); }
    void Start() override { Record("Start", onStart); }
    void Update(float) override {
        // Switching this off skips the hook as well as the entry.
        if (logUpdates) Record("Update", onUpdate);
    }
    void LateUpdate(float) override {
        if (logUpdates) Record("Late", onLateUpdate);
    }
    void OnEnable() override { Record("Enable", onEnable); }
    void OnDisable() override { Record("Disable", onDisable); }
    void OnDestroy() override { Record("Destroy", onDestroy); }

private:
    void Record(const char* what, const Hook& hook) {
        // Logged before the hook runs, so entries caused by the hook follow their cause.
        _log.calls.push_back(_name + "." + what);
        if (hook) hook(*this);
    }

    // Held by reference, so the log must outlive the probe.
    CallLog& _log;
    std::string _name;
};

class DerivedProbe : public Probe {
public:
    using Probe::Probe;
};

class Other : public Component {};

}  // namespace pv::test
