#pragma once

#include "engine/Handle.hpp"
#include "game/interface/buttons/Button2D.hpp"

namespace pv {

class InterfaceWindow;

// A button that opens one window of the level.
class OpenWindowButton : public Button2D {
public:
    // Level data.
    Handle<InterfaceWindow> window;

    void OnTap() override;
};

}  // namespace pv
