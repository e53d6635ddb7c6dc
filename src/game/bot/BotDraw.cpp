/*
 * Plays the bird draw one step at a time and keeps no state of its own: each call reads from the
 * window how far the draw has come and picks the tap that fits. The checks follow the order of the
 * draw, egg, cards, then close button, and each stage returns before the next is looked at. The
 * result only says that a draw is in front, so it is true on a step that merely waits.
 */
#include "game/bot/BotDraw.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.hpp"
#include "game/bot/BotActuator.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/world/Reception.hpp"

namespace pv {

bool BotDraw::Step(BotWorld& world, BotActuator& hands, bool& tapped) {
    tapped = false;
    InterfaceModule* windows = world.Windows();
    BirdDrawWindow* draw = windows != nullptr ? windows->Get<BirdDrawWindow>() : nullptr;
    if (draw == nullptr || !draw->IsVisible()) return false;
    // A missing or unreachable object leaves `tapped` false: the step passes as a wait and the
    // next call tries again.
    auto tap = [&](const GameObject* object) {
        if (object == nullptr || !world.Reaches(*object)) return;
        hands.Tap(*object);
        tapped = true;
    };
    if (draw->IsAnimating()) return true;
    if (Egg* egg = draw->egg.Get(); egg != nullptr && !egg->IsCracked()) {
        if (egg->button) tap(&egg->button->GetGameObject());
        return true;
    }
    if (!draw->CanSelect()) return true;
    if (!draw->HasSelected()) {
        const Reception* desk = draw->CurrentReception();
        const std::vector<BirdCardDisplay*> dealt = draw->ActiveCards();
        BirdCardDisplay* pick = dealt.empty() ? nullptr : dealt.front();
        for (BirdCardDisplay* card : dealt) {
            // Without a desk the list is empty, so the first card dealt counts as lacking. With a
            // and b owned and a, c, b dealt, c is picked.
            const auto& owned = desk != nullptr ? desk->UnlockedBirds() : std::vector<std::string>{};
            if (std::find(owned.begin(), owned.end(), card->Identifier) == owned.end()) {
                pick = card;
                break;
            }
        }
        if (pick != nullptr && pick->backButton) tap(&pick->backButton->GetGameObject());
        return true;
    }
    // The result has slid in once the close button can be reached.
    if (draw->closeButton) tap(&draw->closeButton->GetGameObject());
    return true;
}

}  // namespace pv
