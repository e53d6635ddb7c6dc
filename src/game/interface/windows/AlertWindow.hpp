#pragma once

#include <string>

#include "engine/Handle.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

class TextRenderer;

// A short notice: shows its message and closes itself a second later.
class AlertWindow : public InterfaceWindow {
public:
    static constexpr double ShownSeconds = 1.0;

    // Level data.
    Handle<TextRenderer> message;

    using InterfaceWindow::Open;
    void Open(const std::string& text);
};

}  // namespace pv
