#pragma once

#include "engine/Handle.hpp"
#include "game/interface/windows/ManagerWindowBase.hpp"

namespace pv {

class SchoolManager;

// The flying school's pilot: the same window as a stage manager's, for the one pilot in the world.
class SchoolManagerWindow : public ManagerWindowBase {
public:
    ManagerBase* Shown() const override;
    SchoolManager* Manager() const { return _schoolManager.Get(); }

    void Open(std::function<void()> onAnimationFinished = {}) override;

    // Hook: finds the pilot and follows it for the rest of the run.
    void OnGameReady();

protected:
    std::string Title(const ManagerBase&) const override { return "Manager: Flying school"; }

private:
    Handle<SchoolManager> _schoolManager;
};

}  // namespace pv
