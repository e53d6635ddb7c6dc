/*
 * Shifts the fill by its own width: at width 4 and progress 0.25 its local x is -4 + 1 = -3.
 */
#include "game/interface/hud/HorizontalProgressBar.hpp"

#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TransformExtensions.hpp"

namespace pv {

void HorizontalProgressBar::SetValue(float progress) {
    SpriteRenderer* fill = bar.Get();
    if (fill == nullptr) return;
    const float width = fill->Size().x;
    TransformExtensions::SetLocalPosition(fill->GetTransform(), -width + width * progress);
}

}  // namespace pv
