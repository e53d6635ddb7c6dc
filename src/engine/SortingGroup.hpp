#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/SortingLayers.hpp"

namespace pv {

// Makes the renderers on this object and below it sort as one unit at the group's layer and order;
// among themselves they keep their own layers and orders. Nothing else can come between them.
class SortingGroup : public Component {
public:
    ~SortingGroup() override;
    void Awake() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    const std::string& SortingLayerName() const { return _layer.Name(); }
    // An unknown name is logged and the group sorts with "Default".
    void SetSortingLayerName(std::string name);
    int SortingLayerOrder() const { return _layer.Order(); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    SortingLayers::Ref _layer;
    int _sortingOrder = 0;
    const GameObject* _indexedOn = nullptr;
    bool _enabled = true;
};

}  // namespace pv
