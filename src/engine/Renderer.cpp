/*
 * Enters each renderer in the ComponentIndex under its object from Awake until destruction, and
 * sets the sorting layer, warning about unknown names.
 */
#include "engine/Renderer.hpp"

#include "engine/ComponentIndex.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

namespace pv {

void Renderer::SetSortingLayerName(std::string name) {
    if (SortingLayers::Find(name) < 0) {
        Log::Warning("[Render] Unknown sorting layer '" + name + "' on '" + GetGameObject().Name() +
                     "'; drawn with Default");
    }
    _layer = SortingLayers::Ref(std::move(name));
}

Renderer::~Renderer() {
    // _indexedOn stays null until Awake runs, so a renderer destroyed earlier has no entry to
    // remove.
    if (_indexedOn) ComponentIndex::Remove(_indexedOn, this);
}

void Renderer::Awake() {
    _indexedOn = &GetGameObject();
    ComponentIndex::Add(_indexedOn, this);
    if (GetGameObject().GetComponent<Renderer>() != this) {
        Log::Warning("[Render] '" + GetGameObject().Name() +
                     "' has a second renderer; only the first is drawn");
    }
}

}  // namespace pv
