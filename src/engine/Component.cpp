/*
 * Reaches the transform, world and destroyed state through the owning object, and has the world
 * forget the component on destruction.
 */
#include "engine/Component.hpp"

#include "engine/GameObject.hpp"
#include "engine/World.hpp"

namespace pv {

std::uint32_t Component::NextClass() {
    static std::uint32_t next = 0;
    return ++next;
}

Component::~Component() {
    // With no type bits set, the owner pointer, which may be null, is not touched.
    if (_typeBits != 0) _gameObject->GetWorld().Forget(*this);
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

World& Component::GetWorld() const { return _gameObject->GetWorld(); }

bool Component::IsDestroyed() const { return _destroyRequested || _gameObject->IsDestroyed(); }

}  // namespace pv
