#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {

// One place in the reception window's row of birds: a kind the desk serves, or a locked place, with
// the profit bonus that kind brings.
class BirdWindowSlot : public Component {
public:
    // Level data.
    Handle<GameObject> unlocked;
    Handle<GameObject> locked;
    Handle<GameObject> bonusBar;
    Handle<GameObject> connectLine;
    Handle<SpriteRenderer> iconRenderer;
    Handle<TextRenderer> bonusPercentage;

    void SetVisibility(bool isUnlocked, float bonus);
    void SetConnectLine(bool isVisible);
    void SetIcon(const std::string& icon);
};

}  // namespace pv
