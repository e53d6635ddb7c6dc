/*
 * Keeps a clipping shape's settings and its entry in the component index, and decides by layer and
 * order which renderers its custom range takes in. The range holds layer names, resolved on each
 * check, so it follows changes of the layer table.
 */
#include "engine/SpriteMask.hpp"

#include <utility>

#include "engine/ComponentIndex.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/SpriteRenderer.hpp"

namespace pv {

SpriteMask::~SpriteMask() {
    // Set by Awake, so a mask that never woke has nothing to remove.
    if (_indexedOn) ComponentIndex::Remove(_indexedOn, this);
}

void SpriteMask::Awake() {
    _indexedOn = &GetGameObject();
    ComponentIndex::Add(_indexedOn, this);
}

void SpriteMask::SetAlphaCutoff(float cutoff) {
    _alphaCutoff = cutoff > 0.0f ? (cutoff < 1.0f ? cutoff : 1.0f) : 0.0f;  // NaN becomes 0
}

void SpriteMask::LocalCorners(Vector2 out[4]) const {
    SpriteRenderer::QuadCorners(_size, _pivot, false, false, out);
}

void SpriteMask::SetCustomRange(std::string backLayer, int backOrder, std::string frontLayer,
                                int frontOrder) {
    // Checked before the names are moved into the Refs below.
    for (const std::string* name : {&backLayer, &frontLayer}) {
        if (SortingLayers::Find(*name) < 0) {
            Log::Warning("[Render] Unknown sorting layer '" + *name + "' in the range of the mask '" +
                         GetGameObject().Name() + "'; read as Default");
        }
    }
    _backLayer = SortingLayers::Ref(std::move(backLayer));
    _frontLayer = SortingLayers::Ref(std::move(frontLayer));
    _backOrder = backOrder;
    _frontOrder = frontOrder;
    _customRange = true;
}

bool SpriteMask::Reaches(int layerOrder, int order) const {
    if (!_customRange) return true;
    auto key = [](int layer, int o) { return std::pair<int, int>(layer, o); };
    auto at = key(layerOrder, order);
    // Pairs compare by layer first, then by order. With back (1, 5) and front (2, 0), (1, 5) is
    // out, (1, 6) and (2, 0) are in, and (2, 1) is out.
    return key(_backLayer.Order(), _backOrder) < at && at <= key(_frontLayer.Order(), _frontOrder);
}

}  // namespace pv
