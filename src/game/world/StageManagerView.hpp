#pragma once

#include "engine/Event.hpp"
#include "engine/Handle.hpp"
#include "game/world/ManagerViewBase.hpp"

namespace pv {

class StageManager;

// The badge on a stage manager.
class StageManagerView : public ManagerViewBase {
public:
    // Raised when the badge asks for the manager window of its manager; the window listens.
    static Event<StageManager&>& OnWindowRequested();

    ManagerBase* Manager() const override;
    StageManager* GetManager() const;

    // Hooks.
    void OnGameReady() { BindBadge(); }
    void SetLevel() { RefreshLevel(); }
    void RefreshState() { RefreshBadge(); }

protected:
    void RequestWindow() override;

private:
    mutable bool _reportedMissing = false;
    mutable Handle<StageManager> _manager;
};

}  // namespace pv
