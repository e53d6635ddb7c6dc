#include "engine/Component.hpp"

#include "engine/GameObject.hpp"

namespace pv {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

World& Component::GetWorld() const { return _gameObject->GetWorld(); }

bool Component::IsDestroyed() const { return _destroyRequested || _gameObject->IsDestroyed(); }

}  // namespace pv
