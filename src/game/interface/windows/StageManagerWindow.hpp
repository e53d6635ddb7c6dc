#pragma once

#include "engine/Handle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "game/interface/windows/ManagerWindowBase.hpp"

namespace pv {

class Stage;
class StageManager;

// One window for every stage's manager: pointed at a manager before it opens, it follows that
// manager's events only, so a manager shown earlier no longer refreshes it.
class StageManagerWindow : public ManagerWindowBase {
public:
    // Level data.
    Handle<SpriteRenderer> managerIcon;

    StageManager* CurrentManager() const { return _current.Get(); }
    ManagerBase* Shown() const override;

    // Points the window at `manager`, follows its events and opens it. Refused (false) for no manager
    // and while the window is on its way out; the manager shown stays.
    bool Show(StageManager* manager);
    // The window of the stage's manager; one line and false when the level gave the stage none.
    bool ShowStage(Stage& stage);

    // Hook.
    void OnGameReady();

protected:
    std::string Title(const ManagerBase& manager) const override;
    void LoadOwnData(const ManagerBase& manager) override;

private:
    Handle<StageManager> _current;
};

}  // namespace pv
