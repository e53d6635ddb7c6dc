/*
 * Turns the world's enabled renderers, masks and cameras into flat lists of drawing commands. One
 * walk gathers them into the scratch, the renderers are sorted once, and each camera then goes
 * through that order, filtering by layer, visibility and masks. Passes, items, mask references and
 * text runs refer to each other by first index and count, so the entries of one owner must be
 * appended without a gap. The scratch holds raw pointers into the world, which are meant only for
 * the build that gathered them.
 */
#include "engine/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Camera.hpp"
#include "engine/SortKey.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/World.hpp"

namespace pv {

// Working vectors of a build. Collect and AddMasks empty them before refilling, so only their
// capacity carries over to the next build.
struct DrawList::Scratch {
    struct Candidate {
        const Renderer* renderer;
        Matrix2D localToWorld;
        SortKey key;
        std::uint64_t outer;  // the outermost token packed, so most comparisons stop at one number
        // Comes from the same walk value as MaskEntry::group; a mask can affect a renderer only
        // when the two are equal.
        std::uint32_t group;
        int layer;
    };
    struct CameraEntry {
        const Camera* camera;
        float depth;
        std::uint32_t tree;
    };
    struct MaskEntry {
        const SpriteMask* mask;
        Matrix2D localToWorld;
        std::uint32_t group;
        int layer;
    };
    // A mask the current camera shows, with its place in DrawList::masks.
    struct PassMask {
        const MaskEntry* entry;
        std::uint32_t index;
    };

    std::vector<Candidate> candidates;
    std::vector<std::uint32_t> order;
    std::vector<CameraEntry> cameras;
    std::vector<MaskEntry> maskEntries;
    std::vector<PassMask> passMasks;
};

// These are defined here, where Scratch is complete, because unique_ptr needs the full type to
// destroy it.
DrawList::DrawList() = default;
DrawList::~DrawList() = default;
DrawList::DrawList(DrawList&&) noexcept = default;
DrawList& DrawList::operator=(DrawList&&) noexcept = default;

// Leaves _scratch alone, and the vectors keep their capacity for the next build.
void DrawList::Clear() {
    passes.clear();
    items.clear();
    masks.clear();
    maskRefs.clear();
    textRuns.clear();
}

namespace {

using Scratch = DrawList::Scratch;

// Returns the number of objects visited.
std::uint32_t Collect(World& world, Scratch& s) {
    s.candidates.clear();
    s.cameras.clear();
    s.maskEntries.clear();
    return DrawOrderWalk::Run(world, [&s](const DrawOrderWalk::Visit& v) {
        if (!v.parts) return;
        const GameObject& o = v.object;
        // Only the component that First returns is considered: if it is disabled, no other
        // renderer on the object is tried. Masks and cameras below follow the same rule.
        const Renderer* r = ComponentIndex::First(o, v.parts->renderer);
        if (r && r->Enabled()) {
            s.candidates.push_back({r, v.localToWorld, v.KeyFor(r->SortingLayerOrder(), r->SortingOrder()), 0,
                                    v.group, o.Layer()});
        }
        const SpriteMask* m = ComponentIndex::First(o, v.parts->mask);
        if (m && m->Enabled()) s.maskEntries.push_back({m, v.localToWorld, v.group, o.Layer()});
        const Camera* c = ComponentIndex::First(o, v.parts->camera);
        if (c && c->Enabled()) {
            float depth = std::isnan(c->Depth()) ? 0.0f : c->Depth();  // NaN would break the sort
            s.cameras.push_back({c, depth, v.tree});
        }
    });
}

void Transform4(const Matrix2D& m, const Vector2 in[4], Vector2 out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = m.TransformPoint(in[i]);
}

// The axis-aligned box around four corners, which rotation or flips may have left in any order.
Rect BoundsOf(const Vector2 p[4]) {
    Vector2 lo = p[0], hi = p[0];
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y)};
        hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y)};
    }
    return Rect::MinMax(lo, hi);
}

// Projects the masks on layers this camera shows. They are appended to out.masks, which spans all
// passes, while passMasks is rebuilt for each camera; it must therefore run before AddMaskRefs is
// called for that camera's items.
void AddMasks(const Camera& camera, const Matrix2D& toScreen, Scratch& s, DrawList& out) {
    s.passMasks.clear();
    for (const auto& entry : s.maskEntries) {
        if (!camera.ShowsLayer(entry.layer)) continue;
        DrawMask mask;
        Vector2 local[4];
        entry.mask->LocalCorners(local);
        Transform4(toScreen * entry.localToWorld, local, mask.corners);
        mask.image = entry.mask->Sprite();
        mask.alphaCutoff = entry.mask->AlphaCutoff();
        s.passMasks.push_back({&entry, static_cast<std::uint32_t>(out.masks.size())});
        out.masks.push_back(mask);
    }
}

// False when no mask reaches a renderer that shows only inside masks: it draws nothing.
bool AddMaskRefs(const Scratch::Candidate& c, const Scratch& s, DrawItem& item, DrawList& out) {
    item.maskInteraction = c.renderer->MaskInteraction();
    if (item.maskInteraction == SpriteMaskInteraction::None) return true;
    item.firstMask = static_cast<std::uint32_t>(out.maskRefs.size());
    // The last token of the key is the renderer's own place, and its layer and order are what a
    // mask's reach is tested against.
    const SortToken& own = c.key.Back();
    for (const auto& pm : s.passMasks) {
        if (pm.entry->group == c.group && pm.entry->mask->Reaches(own.layer, own.order))
            out.maskRefs.push_back(pm.index);
    }
    item.maskCount = static_cast<std::uint32_t>(out.maskRefs.size()) - item.firstMask;
    if (item.maskCount > 0) return true;
    // With no mask in reach, a renderer shown only inside masks has nothing to show. Otherwise it
    // is shown whole, so the item is marked None and needs no masking.
    if (item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask) return false;
    item.maskInteraction = SpriteMaskInteraction::None;
    return true;
}

// Needs item.localToScreen to be set. Returns false when the sprite has no area or its bounds miss
// the viewport, and the caller then drops the item.
bool FillSprite(const SpriteRenderer& sprite, const Rect& viewport, DrawItem& item) {
    Vector2 size = sprite.Size();
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!(size.x > 0.0f && size.y > 0.0f)) return false;
    Vector2 local[4];
    sprite.LocalCorners(local);
    Transform4(item.localToScreen, local, item.corners);
    if (!BoundsOf(item.corners).Overlaps(viewport)) return false;
    item.kind = DrawItemKind::Sprite;
    item.image = sprite.Sprite();
    return true;
}

// Needs item.localToScreen and item.color to be set. It appends runs to the shared list and cannot
// reject the item, so it has to come after every check that might drop it; otherwise runs without
// an owner would remain.
void FillText(const TextRenderer& text, DrawItem& item, DrawList& out) {
    item.kind = DrawItemKind::Text;
    Vector2 origin = item.localToScreen.TransformPoint(Vector2::Zero());
    for (auto& corner : item.corners) corner = origin;
    item.fontSize = text.FontSize();
    const Matrix2D& m = item.localToScreen;
    // The outline below is scaled by the same factor, so it keeps its proportion to the letters.
    // With m.c = 3 and m.d = 4 the factor is 5, and a size of 10 becomes 50 pixels; squaring
    // removes the signs.
    item.fontPixels = text.FontSize() * std::sqrt(m.c * m.c + m.d * m.d);
    item.font = text.Font();
    item.alignment = text.Alignment();
    item.verticalAlignment = text.VerticalAlignment();
    item.outlinePixels = text.OutlineWidth() * std::sqrt(m.c * m.c + m.d * m.d);
    // The alphas multiply: an outline at 0.5 on a text faded to 0.5 is drawn at 0.25.
    item.outlineColor = text.OutlineColor().WithAlpha(text.OutlineColor().a * item.color.a);
    item.firstRun = static_cast<std::uint32_t>(out.textRuns.size());
    const Color base = item.color;
    for (const RichTextRun& run : text.Runs()) {
        DrawTextRun r;
        r.text = run.text;
        r.sprite = run.sprite;
        if (run.sprite >= 0) {
            r.color = Color::White().WithAlpha(base.a);  // icons keep their own colours
            r.spriteImage = text.InlineSprite(run.sprite);
        } else {
            // A tagged colour replaces the renderer's, but a fade still reaches it.
            r.color = run.hasColor ? run.color.WithAlpha(run.color.a * base.a) : base;
        }
        out.textRuns.push_back(r);
    }
    item.runCount = static_cast<std::uint32_t>(out.textRuns.size()) - item.firstRun;
}

}  // namespace

void BuildDrawList(World& world, const Screen& screen, DrawList& out) {
    out.Clear();
    // A new list has no scratch yet, nor has one that was moved from.
    if (!out._scratch) out._scratch = std::make_unique<Scratch>();
    Scratch& s = *out._scratch;
    const std::uint32_t visited = Collect(world, s);

    // Layer places below 256 and tree places below 2^24 fit one number (a world of that size would
    // be a bug elsewhere); equal numbers mean the same outermost unit, so the full key decides.
    const bool packed = SortingLayers::Names().size() < 256 && visited < (1u << 24);
    for (auto& c : s.candidates) {
        // The layer takes the top 8 bits, the order the middle 32 and the tree place the low 24,
        // so comparing numbers compares the three in that sequence. Flipping the order's sign bit
        // makes signed values sort correctly as unsigned: -1 becomes 0x7FFFFFFF and 0 becomes
        // 0x80000000. Without packing all numbers are 0 and the full key decides.
        const SortToken& t = c.key[0];
        c.outer = packed ? (static_cast<std::uint64_t>(t.layer) << 56) |
                               (static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.order) ^ 0x80000000u)
                                << 24) |
                               (t.tree & 0xFFFFFFu)
                         : 0;
    }
    // Indices are sorted while the candidates stay in place, and the one order serves all cameras.
    s.order.resize(s.candidates.size());
    std::iota(s.order.begin(), s.order.end(), 0u);
    std::sort(s.order.begin(), s.order.end(), [&s](std::uint32_t a, std::uint32_t b) {
        const auto& x = s.candidates[a];
        const auto& y = s.candidates[b];
        if (x.outer != y.outer) return x.outer < y.outer;
        return SortKey::Compare(x.key, y.key) < 0;
    });
    // A lower depth draws first and so ends up underneath. Collect has already replaced NaN
    // depths, without which this would not be a valid ordering.
    std::sort(s.cameras.begin(), s.cameras.end(), [](const auto& a, const auto& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.tree < b.tree;
    });

    for (const auto& cameraEntry : s.cameras) {
        const Camera& camera = *cameraEntry.camera;
        DrawPass pass;
        pass.camera = &camera;
        pass.viewport = camera.PixelRect(screen);
        // Skipped before any mask or item is appended, so an empty viewport leaves nothing behind
        // in the lists.
        if (pass.viewport.Empty()) continue;
        pass.clear = camera.ClearFlags() == CameraClearFlags::SolidColor;
        pass.background = camera.BackgroundColor();
        pass.firstItem = static_cast<std::uint32_t>(out.items.size());
        const Matrix2D toScreen = camera.WorldToScreenMatrix(screen);
        AddMasks(camera, toScreen, s, out);

        for (std::uint32_t index : s.order) {
            const Scratch::Candidate& c = s.candidates[index];
            if (!camera.ShowsLayer(c.layer)) continue;
            DrawItem item;
            item.renderer = c.renderer;
            item.color = c.renderer->GetColor();
            // The negated test also drops an item whose alpha is NaN.
            if (!(item.color.a > 0.0f)) continue;
            item.localToScreen = toScreen * c.localToWorld;
            if (c.renderer->Kind() == RendererKind::Sprite) {
                if (!FillSprite(static_cast<const SpriteRenderer&>(*c.renderer), pass.viewport, item))
                    continue;
            }
            const std::size_t refsBefore = out.maskRefs.size();
            if (!AddMaskRefs(c, s, item, out)) {
                out.maskRefs.resize(refsBefore);
                continue;
            }
            if (c.renderer->Kind() == RendererKind::Text)
                FillText(static_cast<const TextRenderer&>(*c.renderer), item, out);
            out.items.push_back(item);
        }
        pass.itemCount = static_cast<std::uint32_t>(out.items.size()) - pass.firstItem;
        out.passes.push_back(pass);
    }
}

// Starts from an empty list on each call, so unlike the overload above it has no storage to reuse.
DrawList BuildDrawList(World& world, const Screen& screen) {
    DrawList list;
    BuildDrawList(world, screen, list);
    return list;
}

}  // namespace pv
