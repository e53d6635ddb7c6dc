/*
 * Binds the manager window to the level's school manager. OnGameReady looks it up, follows it and
 * opens the window when its view asks; without one, the window never opens.
 */
#include "game/interface/windows/SchoolManagerWindow.hpp"

#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/SchoolManagerView.hpp"

namespace pv {

ManagerBase* SchoolManagerWindow::Shown() const { return _schoolManager.Get(); }

void SchoolManagerWindow::OnGameReady() {
    BindButtons();
    const std::vector<SchoolManager*> found = GetWorld().FindAllObjectsOfType<SchoolManager>();
    if (found.empty()) {
        Log::Error("[Manager Window] the level has no school manager; its window stays closed");
        return;
    }
    // If the level holds several, the first one found is used.
    _schoolManager = Handle<SchoolManager>(found.front());
    Follow(found.front());
    SchoolManagerView::OnWindowRequested().Subscribe(Life(), [this](SchoolManager&) { Open(); });
}

void SchoolManagerWindow::Open(std::function<void()> onAnimationFinished) {
    // Refuses while no manager is bound or the closing slide still runs; the callback is then not
    // passed on.
    if (Shown() == nullptr || IsClosing()) return;
    InterfaceWindow::Open(std::move(onAnimationFinished));
    LoadData();
}

}  // namespace pv
