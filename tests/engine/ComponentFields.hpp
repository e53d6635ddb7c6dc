/*
 * Turns game objects into plain text, so that a test can compare two objects or trees by comparing
 * strings. ComponentFields writes one object's components, grouped by type in a fixed order, and
 * DescribeTree puts that after the object's own state, one line per object. Both only read the
 * objects. A field that is not written here cannot make a comparison fail, so a new component
 * field has to be added by hand.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/GameObject.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"

namespace pv::test {

// The fields of an object's sprites, texts, sorting groups, box colliders and animators, on one line: what
// two objects made from the same description must share.
inline std::string ComponentFields(const GameObject& o) {
    std::ostringstream out;
    // Floats go out with the stream's default six significant digits, so a smaller difference does
    // not show.
    auto v2 = [&](const Vector2& v) { out << v.x << "," << v.y << " "; };
    for (const SpriteRenderer* s : o.GetComponents<SpriteRenderer>()) {
        out << "sprite " << s->Sprite() << " " << s->GetColor().ToHex() << " " << s->SortingLayerName() << " "
            << s->SortingOrder() << " ";
        v2(s->Size());
        v2(s->Pivot());
        out << s->FlipX() << s->FlipY() << static_cast<int>(s->MaskInteraction()) << s->Enabled() << "; ";
    }
    // The runs enter as a count and the inline sprites through index 0 alone; the full text stands
    // beside them.
    for (const TextRenderer* t : o.GetComponents<TextRenderer>())
        out << "text " << t->Text() << " " << t->Runs().size() << " " << t->FontSize() << " " << t->Font()
            << " " << static_cast<int>(t->Alignment()) << static_cast<int>(t->VerticalAlignment()) << " "
            << t->OutlineColor().ToHex() << " " << t->OutlineWidth() << " " << t->InlineSprite(0) << " "
            << t->GetColor().ToHex() << " " << t->SortingLayerName() << " " << t->SortingOrder() << " "
            << t->Enabled() << "; ";
    for (const SortingGroup* g : o.GetComponents<SortingGroup>())
        out << "group " << g->SortingLayerName() << " " << g->SortingOrder() << " " << g->Enabled() << "; ";
    for (const BoxCollider2D* b : o.GetComponents<BoxCollider2D>()) {
        out << "box ";
        v2(b->Size());
        v2(b->Offset());
        out << b->Enabled() << "; ";
    }
    // Enums are cast to int because a scoped enum has no stream output of its own.
    for (const Animator* a : o.GetComponents<Animator>())
        out << "animator " << a->Controller() << " " << a->Speed() << " " << static_cast<int>(a->UpdateKind())
            << " " << a->CurrentClip() << "; ";
    return out.str();
}

// The same for a whole tree, one line per object with its place, shown state and layer.
inline void DescribeTree(const GameObject& o, std::vector<std::string>& out, const std::string& indent = "") {
    const Transform& t = o.GetTransform();
    std::ostringstream line;
    line << indent << o.Name() << " active=" << o.ActiveSelf() << " layer=" << o.Layer()
         << " pos=" << t.LocalPosition().x << "," << t.LocalPosition().y << "," << t.LocalPosition().z
         << " scale=" << t.LocalScale().x << "," << t.LocalScale().y << " rot=" << t.LocalRotation() << " | "
         << ComponentFields(o);
    out.push_back(line.str());
    // Parents come before their children and children keep their order, so two trees match only
    // with the same sibling order. Each level adds two spaces, which tells a child from a sibling.
    // Lines are appended, so out should start empty.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) DescribeTree(o.Child(i), out, indent + "  ");
}

}  // namespace pv::test
