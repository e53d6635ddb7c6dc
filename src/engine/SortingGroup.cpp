/*
 * Enters a sorting group in the component index on Awake and removes it on destruction, so the
 * draw order walk can find it by its object.
 */
#include "engine/SortingGroup.hpp"

#include "engine/ComponentIndex.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

namespace pv {

SortingGroup::~SortingGroup() {
    // Null when Awake never ran, and then there is no entry to remove.
    if (_indexedOn) ComponentIndex::Remove(_indexedOn, this);
}

void SortingGroup::Awake() {
    _indexedOn = &GetGameObject();
    ComponentIndex::Add(_indexedOn, this);
}

void SortingGroup::SetSortingLayerName(std::string name) {
    if (SortingLayers::Find(name) < 0) {
        // Only a warning: the name is stored as given and takes its own place once a later table
        // lists it.
        Log::Warning("[Render] Unknown sorting layer '" + name + "' on the group '" + GetGameObject().Name() +
                     "'; sorted with Default");
    }
    _layer = SortingLayers::Ref(std::move(name));
}

}  // namespace pv
