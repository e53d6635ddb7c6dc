/*
 * Writes a notice's texts, then opens the window through its base.
 */
#include "game/interface/windows/InfoWindow.hpp"

#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"

namespace pv {

void InfoWindow::Initialize() {
    if (ActionButton* button = closeButton.Get()) _close = button->OnTapAction.Subscribe([this] { Close(); });
}

void InfoWindow::Open(const std::string& titleText, const std::string& messageText) {
    // The texts are set before the base call, so they change even when the window is already open.
    if (TextRenderer* label = title.Get()) label->SetText(titleText);
    if (TextRenderer* label = message.Get()) label->SetText(messageText);
    InterfaceWindow::Open();
}

}  // namespace pv
