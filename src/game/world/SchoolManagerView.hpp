#pragma once

#include "engine/Event.hpp"
#include "engine/Handle.hpp"
#include "game/world/ManagerViewBase.hpp"

namespace pv {

class SchoolManager;

// The badge on the school's pilot.
class SchoolManagerView : public ManagerViewBase {
public:
    // Raised when the badge asks for the pilot's window; the window listens.
    static Event<SchoolManager&>& OnWindowRequested();

    ManagerBase* Manager() const override;
    SchoolManager* GetManager() const;

    // Hooks.
    void OnGameReady() { BindBadge(); }
    void RefreshState() { RefreshBadge(); }

protected:
    void RequestWindow() override;

private:
    mutable bool _reportedMissing = false;
    mutable Handle<SchoolManager> _manager;
};

}  // namespace pv
