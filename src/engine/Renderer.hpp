#pragma once

#include <cstdint>
#include <string>

#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/IColorTarget.hpp"
#include "engine/SortingLayers.hpp"

namespace pv {

// How a renderer treats the sprite masks that reach it.
enum class SpriteMaskInteraction : std::uint8_t {
    None,                // masks do not clip it
    VisibleInsideMask,   // drawn only inside the masks (nothing at all when no mask reaches it)
    VisibleOutsideMask,  // drawn only outside them
};

enum class RendererKind : std::uint8_t { Sprite, Text };

// What sprites and texts share: the enabled flag, the colour, and the place in the draw order. One
// renderer per object: the draw list takes the first.
class Renderer : public Component, public IColorTarget {
public:
    RendererKind Kind() const { return _kind; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // What fades drive.
    float Alpha() const override { return _color.a; }
    void SetAlpha(float alpha) override { _color.a = alpha; }
    LifetimeRef ColorLife() const override { return Life(); }

    const std::string& SortingLayerName() const { return _layer.Name(); }
    // An unknown name is logged and the renderer sorts with "Default" until the table learns it.
    void SetSortingLayerName(std::string name);
    // The layer's place from the back.
    int SortingLayerOrder() const { return _layer.Order(); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    SpriteMaskInteraction MaskInteraction() const { return _maskInteraction; }
    void SetMaskInteraction(SpriteMaskInteraction m) { _maskInteraction = m; }

    ~Renderer() override;
    // Subclasses that override it call it first.
    void Awake() override;

protected:
    explicit Renderer(RendererKind kind) : _kind(kind) {}

private:
    SortingLayers::Ref _layer;
    Color _color;
    int _sortingOrder = 0;
    SpriteMaskInteraction _maskInteraction = SpriteMaskInteraction::None;
    const GameObject* _indexedOn = nullptr;
    RendererKind _kind;
    bool _enabled = true;
};

}  // namespace pv
