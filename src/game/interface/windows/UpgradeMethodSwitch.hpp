#pragma once

#include <map>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "game/core/UpgradeMethod.hpp"

namespace pv {

class ActionButton;
class UpgradableElementMath;

// The one/max choice of an upgrade window. The choice is the element's own (saved by its math), so
// the switch shows the last choice every time the window opens; the indicator slides under the
// button tapped.
class UpgradeMethodSwitch : public Component {
public:
    static constexpr float IndicatorSeconds = 0.15f;

    // Level data: the button of each method.
    Handle<ActionButton> oneButton;
    Handle<ActionButton> maxButton;
    Handle<GameObject> activeSelectionIndicator;

    // The buttons by method, from the two above.
    std::map<UpgradeMethod, Handle<ActionButton>> Buttons() const;

    UpgradableElementMath* MathParams() const { return _mathParams; }
    // Binds the buttons to this math and puts the indicator under its current method at once. The
    // math must outlive the binding or be replaced first.
    void SetMathParams(UpgradableElementMath* math);
    void SetMethod(UpgradeMethod method, ActionButton& button);

private:
    void MoveIndicator(const ActionButton& button, bool animated);

    UpgradableElementMath* _mathParams = nullptr;
    bool _bound = false;
    SequenceHandle _slide;
};

}  // namespace pv
