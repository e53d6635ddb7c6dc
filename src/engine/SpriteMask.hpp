#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/SortingLayers.hpp"
#include "engine/Vector2.hpp"

namespace pv {

// A shape that clips the renderers which interact with masks. It reaches the renderers of its own
// sorting group (the innermost enabled one above it; outside any group, those outside every group)
// that the same camera shows and, with a custom range, only those sorting after the back bound and up
// to the front one. Masks are never drawn themselves.
class SpriteMask : public Component {
public:
    ~SpriteMask() override;
    void Awake() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // The image whose opaque part is the shape; empty for the whole rectangle.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string image) { _sprite = std::move(image); }
    // Pixels of the image with an alpha above this clip; kept within 0..1.
    float AlphaCutoff() const { return _alphaCutoff; }
    void SetAlphaCutoff(float cutoff);

    // As for a sprite: local units before scale, pivot (0, 0) at the bottom left.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }
    void LocalCorners(Vector2 out[4]) const;

    bool IsCustomRangeActive() const { return _customRange; }
    // Reaches (back layer, back order) < (layer, order) <= (front layer, front order).
    void SetCustomRange(std::string backLayer, int backOrder, std::string frontLayer, int frontOrder);
    void ClearCustomRange() { _customRange = false; }
    // Whether a renderer at this layer place and order is within the range.
    bool Reaches(int layerOrder, int order) const;

private:
    std::string _sprite;
    Vector2 _size = Vector2::One();
    Vector2 _pivot{0.5f, 0.5f};
    SortingLayers::Ref _backLayer, _frontLayer;
    int _backOrder = 0, _frontOrder = 0;
    float _alphaCutoff = 0.2f;
    bool _customRange = false;
    const GameObject* _indexedOn = nullptr;
    bool _enabled = true;
};

}  // namespace pv
