#pragma once

#include "engine/Component.hpp"

namespace pv {

// A piece of the interface that is shown and hidden as a whole. The base only keeps the flag; each
// element decides what showing means (the backdrop fades its view in and out).
class InterfaceElement : public Component {
public:
    virtual void Show() { SetIsVisible(true); }
    virtual void Hide() { SetIsVisible(false); }

    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(bool visible) { _isVisible = visible; }

private:
    bool _isVisible = false;
};

}  // namespace pv
