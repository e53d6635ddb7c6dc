#include "game/interface/hud/HorizontalProgressBar.hpp"

#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"

namespace pv {

void HorizontalProgressBar::SetValue(float progress) {
    SpriteRenderer* fill = bar.Get();
    if (fill == nullptr) return;
    const float width = fill->Size().x;
    Transform& transform = fill->GetTransform();
    Vector3 at = transform.LocalPosition();
    at.x = -width + width * progress;
    transform.SetLocalPosition(at);
}

}  // namespace pv
