#pragma once

#include <string>
#include <utility>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"

namespace pv::view {

// Level data may leave a part out; a missing part is simply not shown or written.
inline void Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

inline void Write(const Handle<TextRenderer>& text, std::string value) {
    if (TextRenderer* t = text.Get()) t->SetText(std::move(value));
}

}  // namespace pv::view
