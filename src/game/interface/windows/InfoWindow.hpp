#pragma once

#include <string>

#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

class ActionButton;
class TextRenderer;

// A plain card with a title, a message and a close button: for a notice the player closes himself,
// and for a place whose own window does not exist yet.
class InfoWindow : public InterfaceWindow {
public:
    // Level data.
    Handle<TextRenderer> title;
    Handle<TextRenderer> message;
    Handle<ActionButton> closeButton;

    void Initialize() override;

    using InterfaceWindow::Open;
    void Open(const std::string& titleText, const std::string& messageText);

private:
    Subscription _close;
};

}  // namespace pv
