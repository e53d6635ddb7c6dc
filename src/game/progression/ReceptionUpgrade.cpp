/*
 * Looks up the reception upgrade window and leaves the guiding to LeadUpgrade, with no trigger
 * wait first; without an interface module the window is null.
 */
#include "game/progression/ReceptionUpgrade.hpp"

#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"

namespace pv {

Task ReceptionUpgrade::HandleStep() {
    auto* window = _interfaceModule != nullptr
                       ? _interfaceModule->Find<ReceptionUpgradeWindow>("ReceptionUpgradeWindow")
                       : nullptr;
    {
        auto next = LeadUpgrade(window, Text, false);
        co_await std::move(next);
    }
}

}  // namespace pv
