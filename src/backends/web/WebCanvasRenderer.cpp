/*
 * Flattens a frame's draw list into one float array and one text buffer. Encode walks the passes
 * and their items, and Masks, then Sprite or Text, append each item's numbers; the reader finds
 * fields purely by position, so the order and number of the Push calls are the format. Id numbers
 * image and font names across frames and queues new ones, which Draw sends ahead of the commands
 * that use them.
 */
#include "backends/web/WebCanvasRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Camera.hpp"
#include "engine/SpriteRenderer.hpp"
#ifdef __EMSCRIPTEN__
#include "backends/web/WebBridge.hpp"
#endif

namespace pv {
namespace {

// The thickest text outline, as on the desktop.
constexpr int kMaxOutline = 16;

#ifdef __wasm__
// The page draws only what this encoder hands it: a new member of the draw list fails the web build
// here until the encoder and renderer.js carry it too (then update the sizes).
static_assert(sizeof(DrawItem) == 144,
              "DrawItem changed: encode the new member and draw it in page/renderer.js");
static_assert(sizeof(DrawTextRun) == 36, "DrawTextRun changed: encode it and draw it in page/renderer.js");
static_assert(sizeof(DrawMask) == 44, "DrawMask changed: encode it and draw it in page/renderer.js");
static_assert(sizeof(DrawPass) == 48, "DrawPass changed: encode it and draw it in page/renderer.js");
#endif

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// As on the desktop: a raster per power of two of a sprite's scale, so a bounce reuses one.
float ScaleStep(float scale) {
    // Written as a negation so that NaN is caught along with zero and negative scales, for which
    // log2 has no finite result.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return 1.0f;
    // Rounds to powers of two: 1.3 gives 1, 1.5 gives 2 and 0.3 gives 0.25.
    return std::exp2(std::round(std::log2(scale)));
}

}  // namespace

// Looks a name up and numbers it on first use, separately for images and fonts, so a kind's ids
// run 0, 1, 2 in order of appearance. An empty name is -1 and is not queued.
int WebCanvasRenderer::Id(DefineKind kind, std::string_view name) {
    if (name.empty()) return -1;
    _key.assign(name);
    auto& ids = _ids[kind];
    auto it = ids.find(_key);
    if (it != ids.end()) return it->second;
    // Read before the insert, so the first name gets 0.
    const int id = static_cast<int>(ids.size());
    ids.emplace(_key, id);
    _pending.push_back({kind, id, _key});
    return id;
}

std::vector<WebCanvasRenderer::Definition> WebCanvasRenderer::TakeDefinitions() {
    std::vector<Definition> out;
    // The swap empties the queue, so a name is handed out once.
    out.swap(_pending);
    return out;
}

void WebCanvasRenderer::Draw(const DrawList& list, const Screen& screen) {
    Encode(list, screen);
#ifdef __EMSCRIPTEN__
    for (const Definition& d : TakeDefinitions())
        pv_js_define(d.kind, d.id, d.name.data(), static_cast<std::uint32_t>(d.name.size()));
    pv_js_draw(_commands.data(), static_cast<std::uint32_t>(_commands.size()), _texts.data(),
               static_cast<std::uint32_t>(_texts.size()));
#endif
}

void WebCanvasRenderer::Encode(const DrawList& list, const Screen& screen) {
    _commands.clear();
    _texts.clear();
    Push(static_cast<float>(list.passes.size()));
    for (const DrawPass& pass : list.passes) {
        Push(pass.viewport.x);
        Push(pass.viewport.y);
        Push(pass.viewport.width);
        Push(pass.viewport.height);
        Push(pass.clear ? 1.0f : 0.0f);
        Push(pass.background.r);
        Push(pass.background.g);
        Push(pass.background.b);
        Push(static_cast<float>(pass.itemCount));
        // A pass without a camera counts one pixel per unit.
        const float ppu = pass.camera != nullptr ? pass.camera->PixelsPerUnit(screen) : 1.0f;
        for (std::uint32_t i = 0; i < pass.itemCount; ++i) {
            const DrawItem& item = list.items[pass.firstItem + i];
            Push(item.kind == DrawItemKind::Sprite ? 0.0f : 1.0f);
            Push(static_cast<float>(item.maskInteraction));
            Push(item.color.r);
            Push(item.color.g);
            Push(item.color.b);
            Push(item.color.a);
            Masks(list, item);
            if (item.kind == DrawItemKind::Sprite)
                Sprite(item, ppu);
            else
                Text(list, item);
        }
    }
}

void WebCanvasRenderer::Masks(const DrawList& list, const DrawItem& item) {
    // An item that ignores masks gets a count of 0 even if it lists some.
    const std::uint32_t count = item.maskInteraction == SpriteMaskInteraction::None ? 0 : item.maskCount;
    Push(static_cast<float>(count));
    for (std::uint32_t k = 0; k < count; ++k) {
        // Items point into a shared list: with firstMask 4, the second mask is masks[maskRefs[5]].
        const DrawMask& mask = list.masks[list.maskRefs[item.firstMask + k]];
        for (const Vector2& c : mask.corners) {
            Push(c.x);
            Push(c.y);
        }
        Push(static_cast<float>(Id(Image, mask.image)));
        Push(mask.alphaCutoff);
    }
}

void WebCanvasRenderer::Sprite(const DrawItem& item, float pixelsPerUnit) {
    for (const Vector2& c : item.corners) {
        Push(c.x);
        Push(c.y);
    }
    Push(static_cast<float>(Id(Image, item.image)));
    const Vector2* c = item.corners;
    // Edge lengths on the screen, kept for items that no SpriteRenderer backs.
    Vector2 size{Length({c[1].x - c[0].x, c[1].y - c[0].y}), Length({c[3].x - c[0].x, c[3].y - c[0].y})};
    if (item.renderer != nullptr && item.renderer->Kind() == RendererKind::Sprite && pixelsPerUnit > 0.0f) {
        const Vector2 local = static_cast<const SpriteRenderer*>(item.renderer)->Size();
        // The raster follows the stepped scale, not the exact one: a 2 by 1 sprite at 100 pixels
        // per unit, drawn at 130, has scale 1.3, step 1 and a raster of 200 by 100, while the
        // corners keep the true size.
        const float step =
            ScaleStep(Length(Vector2{item.localToScreen.a, item.localToScreen.b}) / pixelsPerUnit);
        size = {local.x * pixelsPerUnit * step, local.y * pixelsPerUnit * step};
    }
    Push(std::max(1.0f, std::round(size.x)));
    Push(std::max(1.0f, std::round(size.y)));
}

void WebCanvasRenderer::Text(const DrawList& list, const DrawItem& item) {
    // The text's own axes on the screen: its y grows up, the layout's down.
    const Matrix2D& m = item.localToScreen;
    Vector2 ex{m.a, m.b}, ey{-m.c, -m.d};
    const float lx = Length(ex), ly = Length(ey);
    // Only directions go out; a collapsed axis stays zero rather than being divided by zero.
    if (lx > 0.0f) ex = {ex.x / lx, ex.y / lx};
    if (ly > 0.0f) ey = {ey.x / ly, ey.y / ly};
    Push(item.corners[0].x);
    Push(item.corners[0].y);
    Push(ex.x);
    Push(ex.y);
    Push(ey.x);
    Push(ey.y);
    // A text collapsed along either axis is sent with 0 line pixels.
    Push(lx > 0.0f && ly > 0.0f ? std::round(item.fontPixels) : 0.0f);
    Push(static_cast<float>(Id(Font, item.font)));
    Push(static_cast<float>(item.alignment));
    Push(static_cast<float>(item.verticalAlignment));
    // The ring round the glyphs, in whole pixels as the desktop draws it.
    const float outline = item.outlineColor.a > 0.0f ? std::round(item.outlinePixels) : 0.0f;
    // For example, 20.4 pixels round to 20 and are cut to 16.
    Push(std::clamp(outline, 0.0f, static_cast<float>(kMaxOutline)));
    Push(item.outlineColor.r);
    Push(item.outlineColor.g);
    Push(item.outlineColor.b);
    Push(item.outlineColor.a);
    Push(static_cast<float>(item.runCount));
    for (std::uint32_t r = 0; r < item.runCount; ++r) {
        const DrawTextRun& run = list.textRuns[item.firstRun + r];
        Push(run.color.r);
        Push(run.color.g);
        Push(run.color.b);
        Push(run.color.a);
        if (run.sprite >= 0) {
            const int image = Id(Image, run.spriteImage);
            Push(image >= 0 ? static_cast<float>(image) : -2.0f);  // -2: an icon without a picture
            // Fillers, so that a run takes seven numbers whether it is an icon or a text.
            Push(0.0f);
            Push(0.0f);
        } else {
            Push(-1.0f);
            // Taken before the append, so it is where this run starts: "Hi" then "you" give
            // offsets 0 and 2, lengths 2 and 3, counted in bytes.
            Push(static_cast<float>(_texts.size()));
            Push(static_cast<float>(run.text.size()));
            _texts.append(run.text);
        }
    }
}

}  // namespace pv
