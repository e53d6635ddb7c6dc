/*
 * A tap runs the base button's handling, then opens the linked window if its handle resolves.
 */
#include "game/interface/buttons/OpenWindowButton.hpp"

#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

void OpenWindowButton::OnTap() {
    Button2D::OnTap();
    if (InterfaceWindow* target = window.Get()) target->Open();
}

}  // namespace pv
