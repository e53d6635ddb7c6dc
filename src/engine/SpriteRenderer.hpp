#pragma once

#include <cstdint>
#include <string>

#include "engine/Renderer.hpp"
#include "engine/Vector2.hpp"

namespace pv {

enum class SpriteDrawMode : std::uint8_t { Simple };

// One image stretched over a rectangle of the object's local plane.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(RendererKind::Sprite) {}

    // The image's name; empty draws the rectangle in the plain colour.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string image) { _sprite = std::move(image); }

    // In local units, before the object's scale. A negative side is logged and made positive, one that
    // is not finite becomes 0.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);
    // The point of the image at the object's origin: (0, 0) its bottom left, (1, 1) its top right.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }

    // Mirrors the image about the pivot.
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }

    // The image's top-left, top-right, bottom-right and bottom-left corners in local units.
    void LocalCorners(Vector2 out[4]) const { QuadCorners(_size, _pivot, _flipX, _flipY, out); }
    static void QuadCorners(Vector2 size, Vector2 pivot, bool flipX, bool flipY, Vector2 out[4]);

private:
    std::string _sprite;
    Vector2 _size = Vector2::One();
    Vector2 _pivot{0.5f, 0.5f};
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace pv
