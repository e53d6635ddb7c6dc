/*
 * Stores a sprite's size and turns size, pivot and flips into the four corners of its quad in
 * local units. SetSize keeps each side finite and non-negative, so the corner arithmetic never
 * starts from a NaN or infinite stored size.
 */
#include "engine/SpriteRenderer.hpp"

#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

namespace pv {

void SpriteRenderer::SetSize(Vector2 size) {
    auto fix = [](float v) { return std::isfinite(v) ? std::fabs(v) : 0.0f; };
    Vector2 fixed{fix(size.x), fix(size.y)};
    if (!(fixed == size)) {
        Log::Warning("[Render] Sprite size (" + std::to_string(size.x) + ", " + std::to_string(size.y) +
                     ") on '" + GetGameObject().Name() + "' is not a positive size; using (" +
                     std::to_string(fixed.x) + ", " + std::to_string(fixed.y) + ")");
    }
    size = fixed;
    _size = size;
}

// Placing the pivot at the origin lets a flip be a plain negation. Size (2, 4) with pivot (0.5, 0)
// gives x from -1 to 1 and y from 0 to 4; flipY turns top into -4. The order follows the image's
// corners, so a single flip reverses the winding.
void SpriteRenderer::QuadCorners(Vector2 size, Vector2 pivot, bool flipX, bool flipY, Vector2 out[4]) {
    float left = -pivot.x * size.x, right = (1.0f - pivot.x) * size.x;
    float bottom = -pivot.y * size.y, top = (1.0f - pivot.y) * size.y;
    if (flipX) left = -left, right = -right;
    if (flipY) bottom = -bottom, top = -top;
    out[0] = {left, top};
    out[1] = {right, top};
    out[2] = {right, bottom};
    out[3] = {left, bottom};
}

}  // namespace pv
