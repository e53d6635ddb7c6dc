/*
 * Builds engine components from JSON descriptions and registers a builder for them under their
 * type names. Sprites, texts, sorting groups, box colliders and animators go through a Fields
 * struct: Check reports unknown keys, Read turns the JSON into optional values, and Make adds the
 * component and sets only the values that were given. That split lets BuildFrom do the three steps
 * at once, while Compiled does the reading a single time and hands back a function that only
 * makes. Sprite masks, cameras and circle colliders have one-step builders that read the JSON on
 * each build. Problems go to the BuildContext with the object and field name, and a bad field is
 * left unset instead of stopping the build.
 */
#include "engine/EngineComponents.hpp"

#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/Animator.hpp"
#include "engine/AnimatorControllerLibrary.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/CircleCollider2D.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Prefab.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SortingLayers.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {

using nlohmann::json;

namespace prefab {

// Reports each key of the description that is not in the given list, so a misspelt field does not
// pass unnoticed. The description has to be a JSON object, as value() throws on anything else.
void CheckKnownFields(const json& spec, std::initializer_list<const char*> known, GameObject& object,
                      BuildContext& ctx) {
    // Skips the search when the context says the fields were already checked, so the same unknown
    // key is not reported again.
    if (ctx.FieldsChecked()) return;
    // The type is only used in the message: a key "colour" on a "SpriteRenderer" gives "is not a
    // field of SpriteRenderer". Without a type the message says "component".
    const std::string type = spec.value("type", std::string("component"));
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        // "type" selects the builder and is never in the callers' lists, so it has to be let
        // through here.
        if (it.key() == "type") continue;
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) ctx.Error(object, it.key(), "is not a field of " + type);
    }
}

// Reads a layer name and accepts it only if SortingLayers knows it at this moment, so layers have
// to be defined before descriptions are read or compiled. The result stays a name, not an index.
// On false, `out` is unchanged.
bool ReadSortingLayer(const json& spec, const char* field, std::string& out, GameObject& object,
                      BuildContext& ctx, bool required) {
    std::string name;
    if (!ReadString(spec, field, name, object, ctx, required)) return false;
    if (SortingLayers::Find(name) < 0) {
        ctx.Error(object, field, "unknown sorting layer \"" + name + "\"");
        return false;
    }
    out = std::move(name);
    return true;
}

// Reads a string and parses it as a colour. Both failures leave `out` as it was, so a caller can
// keep its own default when this returns false.
bool ReadColor(const json& spec, const char* field, Color& out, GameObject& object, BuildContext& ctx,
               bool required) {
    std::string text;
    if (!ReadString(spec, field, text, object, ctx, required)) return false;
    std::optional<Color> color = Color::Parse(text);
    if (!color) {
        ctx.Error(object, field, "must be a colour such as \"#ffcc00\" or \"yellow\", not \"" + text + "\"");
        return false;
    }
    out = *color;
    return true;
}

}  // namespace prefab

namespace {

// One row of a table that ties the spelling used in JSON to an enum value.
template <class E>
struct EnumName {
    const char* name;
    E value;
};

// Looks the text up in the table by exact, case-sensitive comparison. The list of choices grows
// while the rows are passed, so it is complete only when nothing matched: "Depth" for clearFlags
// gives "must be one of SolidColor, Nothing, not "Depth"". The array reference lets the compiler
// deduce N, so a new row needs no other change here.
template <class E, size_t N>
bool ReadEnum(const json& spec, const char* field, E& out, const EnumName<E> (&names)[N], GameObject& object,
              BuildContext& ctx) {
    std::string text;
    if (!prefab::ReadString(spec, field, text, object, ctx)) return false;
    std::string choices;
    for (const auto& n : names) {
        if (text == n.name) {
            out = n.value;
            return true;
        }
        choices += choices.empty() ? std::string(n.name) : std::string(", ") + n.name;
    }
    ctx.Error(object, field, "must be one of " + choices + ", not \"" + text + "\"");
    return false;
}

// Reads a vector whose parts may be zero but not negative. It goes through a local first, so a
// refused size never reaches `out`.
bool ReadSize(const json& spec, const char* field, Vector2& out, GameObject& object, BuildContext& ctx) {
    Vector2 size;
    if (!prefab::ReadVector2(spec, field, size, object, ctx)) return false;
    if (size.x < 0 || size.y < 0) {
        ctx.Error(object, field, "must not be negative");
        return false;
    }
    out = size;
    return true;
}

// Reads a number that must be at least 0, or above 0 with `positive`. A value of 0 therefore
// passes for outlineWidth and fails for fontSize.
bool ReadNonNegative(const json& spec, const char* field, float& out, GameObject& object, BuildContext& ctx,
                     bool positive = false) {
    float value = 0;
    if (!prefab::ReadFloat(spec, field, value, object, ctx)) return false;
    // Written as negated comparisons so that NaN, for which both comparisons are false, is refused
    // too.
    if (positive ? !(value > 0) : !(value >= 0)) {
        ctx.Error(object, field, positive ? "must be more than 0" : "must not be negative");
        return false;
    }
    out = value;
    return true;
}

const EnumName<SpriteMaskInteraction> kMaskInteractions[] = {
    {"None", SpriteMaskInteraction::None},
    {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
    {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask},
};

// The fields that sprites and texts share, read apart from the component so that a plan can read them
// once (see Compiled below).
struct RendererFields {
    // An empty optional means the field was absent or refused. Apply then makes no call for it,
    // and the component keeps the value it was created with.
    std::optional<Color> color;
    std::optional<std::string> layer;
    std::optional<int> order;
    std::optional<SpriteMaskInteraction> mask;
    std::optional<bool> enabled;

    // The starting values of the locals are placeholders: one is stored only after its reader
    // returned true, so they never act as defaults. A failed field does not stop the ones after
    // it, so a single pass can report several problems.
    void Read(const json& spec, GameObject& object, BuildContext& ctx) {
        Color c;
        if (prefab::ReadColor(spec, "color", c, object, ctx)) color = c;
        std::string name;
        if (prefab::ReadSortingLayer(spec, "sortingLayer", name, object, ctx)) layer = std::move(name);
        int o = 0;
        if (prefab::ReadInt(spec, "order", o, object, ctx)) order = o;
        SpriteMaskInteraction m = SpriteMaskInteraction::None;
        if (ReadEnum(spec, "maskInteraction", m, kMaskInteractions, object, ctx)) mask = m;
        bool e = true;
        if (prefab::ReadBool(spec, "enabled", e, object, ctx)) enabled = e;
    }
    void Apply(Renderer& renderer) const {
        if (color) renderer.SetColor(*color);
        if (layer) renderer.SetSortingLayerName(*layer);
        if (order) renderer.SetSortingOrder(*order);
        if (mask) renderer.SetMaskInteraction(*mask);
        if (enabled) renderer.SetEnabled(*enabled);
    }
};

// Values for a SpriteRenderer, held without any reference to the JSON they came from.
struct SpriteFields {
    std::optional<std::string> sprite;
    RendererFields renderer;
    std::optional<Vector2> size, pivot;
    std::optional<bool> flipX, flipY;
    std::optional<SpriteDrawMode> mode;

    // This list and Read have to change together. A field that is read but not listed here would
    // be reported as unknown, and that error also keeps the description from being compiled.
    static void Check(const json& spec, GameObject& object, BuildContext& ctx) {
        prefab::CheckKnownFields(spec,
                                 {"sprite", "color", "sortingLayer", "order", "size", "pivot", "flipX",
                                  "flipY", "maskInteraction", "drawMode", "enabled"},
                                 object, ctx);
    }
    // `v` and `flip` are shared by two fields each. That works because a value is copied out only
    // when the reader for that very field succeeded.
    void Read(const json& spec, GameObject& object, BuildContext& ctx) {
        std::string image;
        if (prefab::ReadString(spec, "sprite", image, object, ctx)) sprite = std::move(image);
        renderer.Read(spec, object, ctx);
        Vector2 v;
        if (ReadSize(spec, "size", v, object, ctx)) size = v;
        if (prefab::ReadVector2(spec, "pivot", v, object, ctx)) pivot = v;
        bool flip = false;
        if (prefab::ReadBool(spec, "flipX", flip, object, ctx)) flipX = flip;
        if (prefab::ReadBool(spec, "flipY", flip, object, ctx)) flipY = flip;
        // "Simple" is the one accepted spelling, so another drawMode is reported as an error and
        // the mode stays unset.
        static const EnumName<SpriteDrawMode> kDrawModes[] = {{"Simple", SpriteDrawMode::Simple}};
        SpriteDrawMode m = SpriteDrawMode::Simple;
        if (ReadEnum(spec, "drawMode", m, kDrawModes, object, ctx)) mode = m;
    }
    // Const because the function returned by Compiled calls it on a captured copy that it may not
    // change; the same values serve many objects.
    void Make(GameObject& object) const {
        auto& s = object.AddComponent<SpriteRenderer>();
        if (sprite) s.SetSprite(*sprite);
        renderer.Apply(s);
        if (size) s.SetSize(*size);
        if (pivot) s.SetPivot(*pivot);
        if (flipX) s.SetFlipX(*flipX);
        if (flipY) s.SetFlipY(*flipY);
        if (mode) s.SetDrawMode(*mode);
    }
};

// A builder in two steps: the fields are read (every problem reported), then the component is made.
template <class Fields>
void BuildFrom(GameObject& object, const json& spec, BuildContext& ctx) {
    // Errors do not stop the sequence: the component is still added, with the refused fields left
    // unset. A Fields type needs a static Check, a Read and a const Make to fit here and in
    // Compiled.
    Fields::Check(spec, object, ctx);
    Fields fields;
    fields.Read(spec, object, ctx);
    fields.Make(object);
}

// The same read once for a plan, on an object of a world of its own: a description with any problem
// gets no compiled part, so its copies report it through the builder as before.
template <class Fields>
CompiledPart Compiled(const json& spec) {
    // Reading needs an object and a context to report to. These are local, so the problems found
    // here vanish with them and the real object is not touched.
    World scratch;
    GameObject& object = scratch.CreateObject("compiled");
    BuildContext ctx(scratch, nullptr);
    Fields::Check(spec, object, ctx);
    Fields fields;
    fields.Read(spec, object, ctx);
    // Tested after both Check and Read, so an unknown key is enough to give an empty part, even if
    // the known fields were fine.
    if (!ctx.Ok()) return {};
    // The values are moved into the function, which therefore outlives the description and the
    // scratch world. The context it is given goes unused because nothing is left to report.
    return [fields = std::move(fields)](GameObject& target, BuildContext&) { fields.Make(target); };
}

// Values for a TextRenderer; the fields it has in common with sprites are in `renderer`.
struct TextFields {
    std::optional<std::string> text;
    std::optional<float> fontSize;
    std::optional<std::string> font;
    std::optional<Color> outlineColor;
    std::optional<float> outlineWidth;
    std::optional<TextAlignment> alignment;
    std::optional<TextVerticalAlignment> vertical;
    std::optional<std::vector<std::string>> inlineSprites;
    RendererFields renderer;

    // Covers the names read by RendererFields as well, since that struct has no Check of its own.
    // A field added there has to be added here and in SpriteFields.
    static void Check(const json& spec, GameObject& object, BuildContext& ctx) {
        prefab::CheckKnownFields(
            spec,
            {"text", "fontSize", "font", "alignment", "verticalAlignment", "inlineSprites", "outlineColor",
             "outlineWidth", "color", "sortingLayer", "order", "maskInteraction", "enabled"},
            object, ctx);
    }
    // Reads the text's own fields, then the shared ones. `s` is moved from after "text" and used
    // again for "font", which is fine because it is taken only when a new read succeeded.
    void Read(const json& spec, GameObject& object, BuildContext& ctx) {
        std::string s;
        if (prefab::ReadString(spec, "text", s, object, ctx)) text = std::move(s);
        float size = 1;
        // The last argument asks for more than 0, so a font size of 0 is refused, while
        // outlineWidth below accepts 0 for no width.
        if (ReadNonNegative(spec, "fontSize", size, object, ctx, true)) fontSize = size;
        if (prefab::ReadString(spec, "font", s, object, ctx)) font = std::move(s);
        Color outline;
        if (prefab::ReadColor(spec, "outlineColor", outline, object, ctx)) outlineColor = outline;
        float width = 0;
        if (ReadNonNegative(spec, "outlineWidth", width, object, ctx)) outlineWidth = width;
        static const EnumName<TextAlignment> kAlignments[] = {{"Left", TextAlignment::Left},
                                                              {"Center", TextAlignment::Center},
                                                              {"Right", TextAlignment::Right}};
        static const EnumName<TextVerticalAlignment> kVertical[] = {
            {"Top", TextVerticalAlignment::Top},
            {"Middle", TextVerticalAlignment::Middle},
            {"Bottom", TextVerticalAlignment::Bottom}};
        TextAlignment a = TextAlignment::Center;
        if (ReadEnum(spec, "alignment", a, kAlignments, object, ctx)) alignment = a;
        TextVerticalAlignment v = TextVerticalAlignment::Middle;
        if (ReadEnum(spec, "verticalAlignment", v, kVertical, object, ctx)) vertical = v;
        // The list is taken whole or not at all, with one error however many items are wrong. For
        // ["coin", 3, "gem"], "coin" is stored, 3 clears `ok`, "gem" is passed over and the field
        // stays unset. An empty list is valid and is handed on as such.
        if (auto it = spec.find("inlineSprites"); it != spec.end()) {
            std::vector<std::string> images;
            bool ok = it->is_array();
            // A value that is not an array is replaced by an empty one, so the loop does nothing
            // and the error below is reported.
            for (const auto& item : ok ? *it : json::array()) {
                if (!item.is_string()) ok = false;
                if (ok) images.push_back(item.get<std::string>());
            }
            if (ok)
                inlineSprites = std::move(images);
            else
                ctx.Error(object, "inlineSprites", "must be a list of image names");
        }
        renderer.Read(spec, object, ctx);
    }
    void Make(GameObject& object) const {
        auto& t = object.AddComponent<TextRenderer>();
        if (text) t.SetText(*text);
        if (fontSize) t.SetFontSize(*fontSize);
        if (font) t.SetFont(*font);
        if (outlineColor) t.SetOutlineColor(*outlineColor);
        if (outlineWidth) t.SetOutlineWidth(*outlineWidth);
        if (alignment) t.SetAlignment(*alignment);
        if (vertical) t.SetVerticalAlignment(*vertical);
        if (inlineSprites) t.SetInlineSprites(*inlineSprites);
        renderer.Apply(t);
    }
};

// Values for a SortingGroup. It reads layer and order itself instead of using RendererFields,
// because a group accepts no colour or mask interaction.
struct SortingGroupFields {
    std::optional<std::string> layer;
    std::optional<int> order;
    std::optional<bool> enabled;

    static void Check(const json& spec, GameObject& object, BuildContext& ctx) {
        prefab::CheckKnownFields(spec, {"sortingLayer", "order", "enabled"}, object, ctx);
    }
    void Read(const json& spec, GameObject& object, BuildContext& ctx) {
        std::string name;
        if (prefab::ReadSortingLayer(spec, "sortingLayer", name, object, ctx)) layer = std::move(name);
        int o = 0;
        if (prefab::ReadInt(spec, "order", o, object, ctx)) order = o;
        bool e = true;
        if (prefab::ReadBool(spec, "enabled", e, object, ctx)) enabled = e;
    }
    void Make(GameObject& object) const {
        auto& group = object.AddComponent<SortingGroup>();
        if (layer) group.SetSortingLayerName(*layer);
        if (order) group.SetSortingOrder(*order);
        if (enabled) group.SetEnabled(*enabled);
    }
};

// Builds a mask in one step: the component is added first and each field is set as soon as it was
// read. With no Fields struct there is nothing to compile, so a new copy reads the JSON again.
void BuildSpriteMask(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"sprite", "alphaCutoff", "size", "pivot", "customRange", "enabled"},
                             object, ctx);
    auto& mask = object.AddComponent<SpriteMask>();
    std::string image;
    if (prefab::ReadString(spec, "sprite", image, object, ctx)) mask.SetSprite(std::move(image));
    float cutoff = 0;
    if (prefab::ReadFloat(spec, "alphaCutoff", cutoff, object, ctx)) {
        // Both ends are allowed. A value outside, such as 1.5, is reported and not clamped, and
        // the mask keeps its cutoff.
        if (cutoff >= 0 && cutoff <= 1)
            mask.SetAlphaCutoff(cutoff);
        else
            ctx.Error(object, "alphaCutoff", "must be from 0 to 1");
    }
    Vector2 v;
    if (ReadSize(spec, "size", v, object, ctx)) mask.SetSize(v);
    if (prefab::ReadVector2(spec, "pivot", v, object, ctx)) mask.SetPivot(v);
    // The range is optional, but once given it needs its four parts: they are read as required,
    // and the mask gets the range only if they were all good.
    if (auto it = spec.find("customRange"); it != spec.end()) {
        if (!it->is_object()) {
            ctx.Error(object, "customRange",
                      "must be {\"backLayer\", \"backOrder\", \"frontLayer\", \"frontOrder\"}");
        } else {
            // Read under prefixed names so a problem is reported as "customRange.backLayer".
            json range = json::object();
            // Copies the entries under longer keys, so "backLayer" becomes
            // "customRange.backLayer". The readers use the key both to find the value and to name
            // it in an error.
            for (const auto& [key, value] : it->items()) range["customRange." + key] = value;
            std::string back = std::string(SortingLayers::kDefault), front = back;
            int backOrder = 0, frontOrder = 0;
            // The reads below stand to the left of `&& ok` on purpose: the call runs even after an
            // earlier failure, so one build reports the problems of all four parts. With `ok`
            // first, the later reads would be skipped.
            bool ok = prefab::ReadSortingLayer(range, "customRange.backLayer", back, object, ctx, true);
            ok = prefab::ReadInt(range, "customRange.backOrder", backOrder, object, ctx, true) && ok;
            ok = prefab::ReadSortingLayer(range, "customRange.frontLayer", front, object, ctx, true) && ok;
            ok = prefab::ReadInt(range, "customRange.frontOrder", frontOrder, object, ctx, true) && ok;
            if (ok) mask.SetCustomRange(back, backOrder, front, frontOrder);
        }
    }
    bool enabled = true;
    if (prefab::ReadBool(spec, "enabled", enabled, object, ctx)) mask.SetEnabled(enabled);
}

// Turns the field into a bit mask of object layers. It returns false without an error when the
// field is absent, and false with one error when it is malformed; `out` is written only on
// success.
bool ReadCullingMask(const json& spec, std::uint32_t& out, GameObject& object, BuildContext& ctx) {
    auto it = spec.find("cullingMask");
    if (it == spec.end()) return false;
    // Only these two words are accepted as a plain string. A single layer name still needs a list,
    // so "Water" falls through to the error below, while ["Water"] is looked up.
    if (it->is_string() && (*it == "Everything" || *it == "Nothing")) {
        out = *it == "Everything" ? ObjectLayers::kEverything : ObjectLayers::kNothing;
        return true;
    }
    if (!it->is_array()) {
        ctx.Error(object, "cullingMask",
                  "must be \"Everything\", \"Nothing\" or a list of object layer names");
        return false;
    }
    std::uint32_t mask = 0;
    for (const auto& item : *it) {
        // An item that is not a string gets -1, the same path as an unknown name. dump() prints it
        // as written in the JSON, so 3 gives "unknown object layer 3".
        int layer = item.is_string() ? ObjectLayers::NameToLayer(item.get<std::string>()) : -1;
        if (layer < 0) {
            ctx.Error(object, "cullingMask", "unknown object layer " + item.dump());
            return false;
        }
        // Layers are joined with OR, so their order does not matter and a name listed twice
        // changes nothing.
        mask |= ObjectLayers::MaskOf(layer);
    }
    out = mask;
    return true;
}

// Builds a camera in one step, setting each field as it is read. Refused fields are reported and
// leave the camera's own value in place.
void BuildCamera(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"orthographicSize", "viewportRect", "cullingMask", "depth", "backgroundColor",
                              "clearFlags", "enabled"},
                             object, ctx);
    auto& camera = object.AddComponent<Camera>();
    float f = 0;
    // `f` is used again for "depth" below; it reaches the camera only after a successful read. The
    // size must be above 0, whereas depth may be negative.
    if (ReadNonNegative(spec, "orthographicSize", f, object, ctx, true)) camera.SetOrthographicSize(f);
    if (auto it = spec.find("viewportRect"); it != spec.end()) {
        // Has to come before the indexing: operator[] with a number throws on a JSON value that is
        // not an array, and a short array would be read past its end.
        bool ok = it->is_array() && it->size() == 4;
        float r[4] = {0, 0, 1, 1};
        for (size_t i = 0; ok && i < 4; ++i) {
            // Checked after conversion to float, because a number that is finite as a double, such
            // as 1e39, becomes infinite as a float. The first bad item ends the loop.
            ok = (*it)[i].is_number() && std::isfinite((*it)[i].get<float>());
            if (ok) r[i] = (*it)[i].get<float>();
        }
        // Only width and height are held to 0 or more. x and y may be negative and there is no
        // upper limit, so [-0.5, 0, 2, 1] is accepted.
        if (ok && r[2] >= 0 && r[3] >= 0)
            camera.SetViewportRect(Rect(r[0], r[1], r[2], r[3]));
        else
            ctx.Error(object, "viewportRect", "must be [x, y, width, height] in fractions of the screen");
    }
    std::uint32_t mask = 0;
    if (ReadCullingMask(spec, mask, object, ctx)) camera.SetCullingMask(mask);
    if (prefab::ReadFloat(spec, "depth", f, object, ctx)) camera.SetDepth(f);
    Color color;
    if (prefab::ReadColor(spec, "backgroundColor", color, object, ctx)) camera.SetBackgroundColor(color);
    static const EnumName<CameraClearFlags> kClear[] = {{"SolidColor", CameraClearFlags::SolidColor},
                                                        {"Nothing", CameraClearFlags::Nothing}};
    CameraClearFlags flags = CameraClearFlags::SolidColor;
    if (ReadEnum(spec, "clearFlags", flags, kClear, object, ctx)) camera.SetClearFlags(flags);
    bool enabled = true;
    if (prefab::ReadBool(spec, "enabled", enabled, object, ctx)) camera.SetEnabled(enabled);
}

// The fields that box and circle colliders share. There is no Check here because the list of known
// names depends on the collider.
struct ColliderFields {
    std::optional<Vector2> offset;
    std::optional<bool> enabled;

    void Read(const json& spec, GameObject& object, BuildContext& ctx) {
        Vector2 v;
        if (prefab::ReadVector2(spec, "offset", v, object, ctx)) offset = v;
        bool e = true;
        if (prefab::ReadBool(spec, "enabled", e, object, ctx)) enabled = e;
    }
    void Apply(Collider2D& collider) const {
        if (offset) collider.SetOffset(*offset);
        if (enabled) collider.SetEnabled(*enabled);
    }
};

// Reads and applies in one go, for a builder that already has its component. The box collider
// keeps the two steps apart so that it can be compiled.
void ReadColliderFields(const json& spec, Collider2D& collider, GameObject& object, BuildContext& ctx) {
    ColliderFields fields;
    fields.Read(spec, object, ctx);
    fields.Apply(collider);
}

// Values for a BoxCollider2D; a size of 0 in either direction is accepted.
struct BoxColliderFields {
    std::optional<Vector2> size;
    ColliderFields collider;

    static void Check(const json& spec, GameObject& object, BuildContext& ctx) {
        prefab::CheckKnownFields(spec, {"size", "offset", "enabled"}, object, ctx);
    }
    void Read(const json& spec, GameObject& object, BuildContext& ctx) {
        Vector2 v;
        if (ReadSize(spec, "size", v, object, ctx)) size = v;
        collider.Read(spec, object, ctx);
    }
    void Make(GameObject& object) const {
        auto& box = object.AddComponent<BoxCollider2D>();
        if (size) box.SetSize(*size);
        collider.Apply(box);
    }
};

// Builds a circle collider in one step. A radius of 0 is accepted, a negative one is reported and
// leaves the radius alone.
void BuildCircleCollider(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"radius", "offset", "enabled"}, object, ctx);
    auto& circle = object.AddComponent<CircleCollider2D>();
    float radius = 0;
    if (ReadNonNegative(spec, "radius", radius, object, ctx)) circle.SetRadius(radius);
    ReadColliderFields(spec, circle, object, ctx);
}

// Values for an Animator. The controller is shared and const, so objects made from one compiled
// part point to the same controller instead of having their own.
struct AnimatorFields {
    std::shared_ptr<const AnimatorController> controller;
    std::optional<float> speed;
    std::optional<TimeKind> update;

    static void Check(const json& spec, GameObject& object, BuildContext& ctx) {
        prefab::CheckKnownFields(spec, {"controller", "speed", "update"}, object, ctx);
    }
    void Read(const json& spec, GameObject& object, BuildContext& ctx) {
        // The only required field here. A string is a name to look up in the library; any other
        // JSON is read as a controller written in place.
        auto it = spec.find("controller");
        if (it == spec.end()) {
            ctx.Error(object, "controller", "missing");
        } else if (it->is_string()) {
            // The lookup happens while reading, so the named controller has to be in the library
            // by then. A compiled part keeps the pointer it found and does not look again.
            controller = AnimatorControllerLibrary::Find(it->get<std::string>());
            if (!controller)
                ctx.Error(object, "controller",
                          "unknown animator controller \"" + it->get<std::string>() + "\"");
        } else {
            std::string error;
            controller = AnimatorControllerLibrary::FromJson(*it, error);
            if (!controller) ctx.Error(object, "controller", error);
        }
        float s = 1;
        // A speed of 0 is allowed, a negative one is not.
        if (ReadNonNegative(spec, "speed", s, object, ctx)) speed = s;
        static const EnumName<TimeKind> kKinds[] = {{"Game", TimeKind::Game}, {"Real", TimeKind::Real}};
        TimeKind kind = TimeKind::Game;
        if (ReadEnum(spec, "update", kind, kKinds, object, ctx)) update = kind;
    }
    // Made even without a controller, so the parts that refer to it still find an Animator.
    void Make(GameObject& object) const {
        // The pointer can be null only by way of BuildFrom, since a missing or bad controller is
        // an error and Compiled then returns no part.
        auto& animator = object.AddComponent<Animator>(controller);
        if (speed) animator.SetSpeed(*speed);
        if (update) animator.SetUpdate(*update);
    }
};

}  // namespace

// Gives the factory the builders by type name, so it has to run before descriptions using these
// names are built. Types with a third argument can be compiled for repeated copies; the others
// have only their builder. A new type that should be compiled needs a Fields struct passed to both
// templates.
void RegisterEngineComponents() {
    ComponentFactory::Register("SpriteRenderer", BuildFrom<SpriteFields>, Compiled<SpriteFields>);
    ComponentFactory::Register("TextRenderer", BuildFrom<TextFields>, Compiled<TextFields>);
    ComponentFactory::Register("SortingGroup", BuildFrom<SortingGroupFields>, Compiled<SortingGroupFields>);
    ComponentFactory::Register("SpriteMask", BuildSpriteMask);
    ComponentFactory::Register("Camera", BuildCamera);
    ComponentFactory::Register("BoxCollider2D", BuildFrom<BoxColliderFields>, Compiled<BoxColliderFields>);
    ComponentFactory::Register("CircleCollider2D", BuildCircleCollider);
    ComponentFactory::Register("Animator", BuildFrom<AnimatorFields>, Compiled<AnimatorFields>);
}

}  // namespace pv
