/*
 * Listens for window requests from the stage and school manager views and answers each with a text
 * in the shared InfoWindow. Start subscribes for the component's lifetime, and Show composes the
 * text from the manager's state at the moment of the request.
 */
#include "game/interface/windows/ManagerWindowStandIn.hpp"

#include "game/economy/DoubleExtensions.hpp"
#include "game/interface/windows/InfoWindow.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/SchoolManagerView.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageManagerView.hpp"

namespace pv {

void ManagerWindowStandIn::Start() {
    // A repeated Start would subscribe twice and open the text twice for one tap.
    if (_bound) return;
    _bound = true;
    StageManagerView::OnWindowRequested().Subscribe(Life(), [this](StageManager& manager) {
        // The index counts from zero, so index 0 reads "Stage 1 manager"; a manager outside a
        // stage gets the plain name.
        const Stage* stage = manager.GetGameObject().GetComponentInParent<Stage>();
        Show(manager,
             stage != nullptr ? "Stage " + std::to_string(stage->index + 1) + " manager" : "Manager");
    });
    SchoolManagerView::OnWindowRequested().Subscribe(Life(),
                                                     [this](SchoolManager& pilot) { Show(pilot, "Pilot"); });
}

void ManagerWindowStandIn::Show(const ManagerBase& manager, const std::string& name) {
    InfoWindow* info = window.Get();
    // Without a window in the level data the request is dropped.
    if (info == nullptr) return;
    const auto& params = manager.Params();
    const std::string state = manager.IsUnlocked()
                                  ? "Hired: level " + std::to_string(manager.Level()) + "/" +
                                        std::to_string(manager.MaxLevel()) + "."
                                  : "Hire for " + ToCurrencyFormat(params.hirePrice) + " coins" +
                                        " from rank " + std::to_string(params.unlockRank) + ".";
    info->Open(name, state + "\nThe manager's own window\ncomes in the next update.");
}

}  // namespace pv
