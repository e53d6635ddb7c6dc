/*
 * Plays the common feedback first and then tells the subscribers of the tap.
 */
#include "game/interface/buttons/ActionButton.hpp"

namespace pv {

void ActionButton::OnTap() {
    if (_isDisabled) return;
    Button2D::OnTap();
    OnTapAction.Invoke();
}

}  // namespace pv
