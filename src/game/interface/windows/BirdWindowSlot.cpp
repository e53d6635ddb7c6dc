/*
 * Switches the parts of one bird slot on or off and fills in its icon and bonus text.
 */
#include "game/interface/windows/BirdWindowSlot.hpp"

#include "game/interface/windows/PercentText.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {

void BirdWindowSlot::SetVisibility(bool isUnlocked, float bonus) {
    view::Show(unlocked, isUnlocked);
    view::Show(locked, !isUnlocked);
    // A bonus of exactly 0 hides the bar, while the percentage text is still written.
    view::Show(bonusBar, bonus > 0);
    view::Write(bonusPercentage, PercentText(bonus));
}

void BirdWindowSlot::SetConnectLine(bool isVisible) { view::Show(connectLine, isVisible); }

void BirdWindowSlot::SetIcon(const std::string& icon) {
    if (SpriteRenderer* renderer = iconRenderer.Get()) renderer->SetSprite(icon);
}

}  // namespace pv
