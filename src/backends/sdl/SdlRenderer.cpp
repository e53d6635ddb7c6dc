/*
 * Turns a draw list into SDL calls, pass by pass and in list order. Draw clips to a pass's
 * viewport and hands its items to DrawItemClipped, which either draws a composed cut-out or
 * repeats the item under one to four clip rectangles. Image sprites and text pieces then meet in
 * DrawTexture, while plain rectangles and placeholders go through FillQuad. Corners arrive in
 * screen pixels, so the camera's scale matters here just for choosing raster sizes.
 */
#include "backends/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "backends/sdl/SdlGeometry.hpp"
#include "engine/Camera.hpp"
#include "engine/SpriteRenderer.hpp"

namespace pv {
namespace {

// Clamped before the cast, as 1.2 would become 306 and wrap to 50. Rounding turns 0.5 into 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The power of two nearest to a scale, so a raster is reused while a sprite bounces or breathes.
float ScaleStep(float scale) {
    // Zero, negative, NaN and infinite scales fall back to 1. Otherwise the exponent is rounded:
    // 1.4 gives 1, 1.5 gives 2 and 0.3 gives 0.25.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return 1.0f;
    return std::exp2(std::round(std::log2(scale)));
}

// Grows outwards to whole pixels, so an edge pixel covered in part is kept: a span from 10.2 to
// 15.7 becomes 10 to 16. A negative size comes out as 0.
SDL_Rect ToPixels(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.XMax())), y1 = static_cast<int>(std::ceil(r.YMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

}  // namespace

// _masks keeps a reference to _images, which therefore has to stay declared before it. The folder
// is not moved into _images because DefaultFolders still reads it.
SdlRenderer::SdlRenderer(SDL_Renderer& renderer, std::string assetsFolder)
    : _renderer(renderer),
      _images(renderer, assetsFolder),
      _masks(renderer, _images),
      _texts(renderer, SdlTextCache::DefaultFolders(assetsFolder)) {}

// Skips the SDL call when the clip is unchanged. This holds only while clip changes go through
// here, or reset _clip as Draw does.
void SdlRenderer::SetClip(const SDL_Rect& clip) {
    if (SDL_RectEquals(&clip, &_clip)) return;
    _clip = clip;
    SDL_RenderSetClipRect(&_renderer, &clip);
}

void SdlRenderer::Draw(const DrawList& list, const Screen& screen) {
    SDL_RenderSetClipRect(&_renderer, nullptr);
    // An empty rectangle matches no clip set below, since empty ones are skipped first, so the
    // first SetClip is sure to reach SDL.
    _clip = {0, 0, 0, 0};
    SDL_SetRenderDrawBlendMode(&_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&_renderer, 0, 0, 0, 255);
    SDL_RenderClear(&_renderer);

    for (const DrawPass& pass : list.passes) {
        const SDL_Rect viewport = ToPixels(pass.viewport);
        if (viewport.w <= 0 || viewport.h <= 0) continue;
        SetClip(viewport);
        if (pass.clear) {
            SDL_Color c = ToSdl(pass.background);
            SDL_SetRenderDrawBlendMode(&_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(&_renderer, c.r, c.g, c.b, 255);
            SDL_RenderFillRect(&_renderer, &viewport);
        }
        const float ppu = pass.camera != nullptr ? pass.camera->PixelsPerUnit(screen) : 1.0f;
        for (std::uint32_t i = 0; i < pass.itemCount; ++i)
            DrawItemClipped(pass, list, list.items[pass.firstItem + i], ppu);
    }
    SDL_RenderSetClipRect(&_renderer, nullptr);
    // The caches have to wait for the last item: _masks drops what was not composed this frame, so
    // an earlier call would throw away cut-outs still to be asked for.
    _images.EndFrame();
    _masks.EndFrame();
    _texts.EndFrame();
}

void SdlRenderer::DrawItemClipped(const DrawPass& pass, const DrawList& list, const DrawItem& item,
                                  float pixelsPerUnit) {
    const SDL_Rect viewport = ToPixels(pass.viewport);
    SdlMaskComposer::Result cut;
    if (item.maskInteraction != SpriteMaskInteraction::None && _masks.Compose(list, item, cut)) {
        const SDL_FRect& d = cut.dst;
        // Flips are baked into the cut-out, so the quad is upright and unmirrored. The tint is
        // applied here, so a fade reuses the same composition.
        const Vector2 quad[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
        SetClip(viewport);
        DrawTexture(cut.texture, quad, item.color);
        return;
    }
    _clips.clear();
    if (item.maskInteraction == SpriteMaskInteraction::None || item.maskCount == 0) {
        _clips.push_back(viewport);
    } else {
        // The rectangle around the masks: exact for masks without pictures, the fallback otherwise.
        SDL_FRect m = BoundsOf(list.masks[list.maskRefs[item.firstMask]].corners);
        for (std::uint32_t k = 1; k < item.maskCount; ++k) {
            SDL_FRect o = BoundsOf(list.masks[list.maskRefs[item.firstMask + k]].corners);
            SDL_FRect u;
            SDL_UnionFRect(&m, &o, &u);
            m = u;
        }
        const SDL_Rect mask = ToPixels(Rect(m.x, m.y, m.w, m.h));
        if (item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
            _clips.push_back(Intersect(viewport, mask));
        } else {
            // The viewport less the mask: the bands above and below it, and beside it.
            const int top = mask.y, bottom = mask.y + mask.h, left = mask.x, right = mask.x + mask.w;
            const int vx = viewport.x, vy = viewport.y, vr = viewport.x + viewport.w,
                      vb = viewport.y + viewport.h;
            // The bands do not overlap, so a translucent item is not blended twice. With a
            // viewport of 800x600 at 0,0 and a mask of 200x100 at 100,50 they are 800x50 on top,
            // 800x450 from y 150, 100x100 at the left and 500x100 from x 300. Where the mask
            // reaches past the viewport, a band comes back empty.
            _clips.push_back(Intersect(viewport, {vx, vy, viewport.w, top - vy}));
            _clips.push_back(Intersect(viewport, {vx, bottom, viewport.w, vb - bottom}));
            _clips.push_back(Intersect(viewport, {vx, top, left - vx, bottom - top}));
            _clips.push_back(Intersect(viewport, {right, top, vr - right, bottom - top}));
        }
    }
    for (const SDL_Rect& clip : _clips) {
        if (clip.w <= 0 || clip.h <= 0) continue;
        SetClip(clip);
        if (item.kind == DrawItemKind::Sprite)
            DrawSprite(item, pixelsPerUnit);
        else
            DrawText(list, item);
    }
}

void SdlRenderer::DrawSprite(const DrawItem& item, float pixelsPerUnit) {
    if (item.image.empty()) {
        FillQuad(item.corners, item.color);
        return;
    }
    const Vector2* c = item.corners;
    const Vector2 u{c[1].x - c[0].x, c[1].y - c[0].y};
    const Vector2 v{c[3].x - c[0].x, c[3].y - c[0].y};
    // The raster: the sprite's size at the camera's pixels per unit, times its scale in steps of two.
    Vector2 size{Length(u), Length(v)};
    // Kind is tested before the cast, which would be undefined on another renderer type. Items
    // without a sprite renderer keep the size measured from their corners.
    if (item.renderer != nullptr && item.renderer->Kind() == RendererKind::Sprite && pixelsPerUnit > 0.0f) {
        const Vector2 local = static_cast<const SpriteRenderer*>(item.renderer)->Size();
        // The scale is taken from the x axis alone. A sprite of 2x1 units at 100 pixels per unit
        // and scale 1.5 gets step 2 and a raster of 400x200, drawn into a quad of 300x150.
        const float base = Length(Vector2{item.localToScreen.a, item.localToScreen.b}) / pixelsPerUnit;
        const float step = ScaleStep(base);
        size = {local.x * pixelsPerUnit * step, local.y * pixelsPerUnit * step};
    }
    const int w = std::max(1, static_cast<int>(std::lround(size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(size.y)));
    SDL_Texture* texture = _images.Texture(item.image, w, h);
    if (texture == nullptr) {
        Placeholder(item.corners, item.color.a);
        return;
    }
    DrawTexture(texture, item.corners, item.color);
}

// Upright quads go out as a plain copy, with mirroring read from the corner order; a half turn
// arrives as both flips. Tint and alpha are state of a texture that other items may share, so both
// branches set them before drawing.
void SdlRenderer::DrawTexture(SDL_Texture* texture, const Vector2 c[4], Color color) {
    const SDL_Color k = ToSdl(color);
    if (AxisAligned(c)) {
        const SDL_FRect dst = BoundsOf(c);
        int flip = SDL_FLIP_NONE;
        if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (c[3].y < c[0].y) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(texture, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(texture, k.a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(&_renderer, texture, nullptr, &dst);
        else
            SDL_RenderCopyExF(&_renderer, texture, nullptr, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned or sheared: two triangles, the image's corners pinned to the quad's.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // The tint travels in the vertices here, so the texture's own is neutral. The two triangles
    // share the diagonal from corner 0 to corner 2.
    static const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{c[i].x, c[i].y}, k, uv[i]};
    SDL_RenderGeometry(&_renderer, texture, vertices, 4, indices, 6);
}

void SdlRenderer::FillQuad(const Vector2 c[4], Color color) {
    const SDL_Color k = ToSdl(color);
    // Blending stays on at return, and Placeholder counts on it for its outline.
    SDL_SetRenderDrawBlendMode(&_renderer, SDL_BLENDMODE_BLEND);
    if (AxisAligned(c)) {
        const SDL_FRect r = BoundsOf(c);
        SDL_SetRenderDrawColor(&_renderer, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(&_renderer, &r);
        return;
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{c[i].x, c[i].y}, k, {0, 0}};
    SDL_RenderGeometry(&_renderer, nullptr, vertices, 4, indices, 6);
}

void SdlRenderer::Placeholder(const Vector2 c[4], float alpha) {
    FillQuad(c, PlaceholderColor.WithAlpha(alpha));
    SDL_SetRenderDrawColor(&_renderer, 74, 58, 92, Channel(alpha));
    const SDL_FPoint outline[5] = {
        {c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}, {c[0].x, c[0].y}};
    SDL_RenderDrawLinesF(&_renderer, outline, 5);
}

void SdlRenderer::DrawText(const DrawList& list, const DrawItem& item) {
    if (item.runCount == 0 || !(item.fontPixels >= 1.0f)) return;
    const int pixels = static_cast<int>(std::lround(item.fontPixels));
    const SdlTextCache::Face face = _texts.Font(item.font, pixels);
    if (face.font == nullptr) return;
    // An outline under half a pixel rounds to 0 and asks for no ring face.
    const int outline = item.outlineColor.a > 0 ? static_cast<int>(std::lround(item.outlinePixels)) : 0;
    const SdlTextCache::Face ring =
        outline > 0 ? _texts.Font(item.font, pixels, outline) : SdlTextCache::Face{};
    const float lineHeight = static_cast<float>(face.lineHeight);

    // Lay the runs out in rows (a newline starts one), in pixels from the text's top left.
    _pieces.clear();
    // One row exists from the start, so back() is valid. A row's width so far is also the x of its
    // next piece.
    _rowWidths.assign(1, 0.0f);
    for (std::uint32_t r = 0; r < item.runCount; ++r) {
        const DrawTextRun& run = list.textRuns[item.firstRun + r];
        if (run.sprite >= 0) {
            Piece p;
            p.icon = true;
            p.image = run.spriteImage;
            p.color = run.color;
            float aspect = 1.0f;
            // The height is checked before dividing; without a natural size the icon is laid out
            // square. At line height 20 a 64x32 icon is 18 high and 36 wide.
            if (auto natural = _images.NaturalSize(run.spriteImage); natural && natural->y > 0)
                aspect = natural->x / natural->y;
            p.width = lineHeight * 0.9f * aspect;
            p.x = _rowWidths.back();
            p.row = static_cast<int>(_rowWidths.size()) - 1;
            _rowWidths.back() += p.width;
            _pieces.push_back(p);
            continue;
        }
        std::string_view rest = run.text;
        while (true) {
            // An empty part makes no piece, but its newline still opens a row, so two newlines
            // together leave a blank line of full height.
            const size_t newline = rest.find('\n');
            std::string_view part = rest.substr(0, newline);
            if (!part.empty()) {
                Piece p;
                p.line = _texts.Text(face, part);
                // The ring does not count towards the width, so an outline leaves the layout
                // unchanged.
                if (ring.font != nullptr) p.ring = _texts.Text(ring, part);
                p.color = run.color;
                p.width = static_cast<float>(p.line.width);
                p.x = _rowWidths.back();
                p.row = static_cast<int>(_rowWidths.size()) - 1;
                _rowWidths.back() += p.width;
                _pieces.push_back(p);
            }
            if (newline == std::string_view::npos) break;
            _rowWidths.push_back(0.0f);
            rest = rest.substr(newline + 1);
        }
    }

    // The text's own axes on the screen (its y grows up, the layout's down).
    const Matrix2D& m = item.localToScreen;
    Vector2 ex{m.a, m.b}, ey{-m.c, -m.d};
    const float lx = Length(ex), ly = Length(ey);
    if (!(lx > 0.0f) || !(ly > 0.0f)) return;
    // At unit length the axes give direction only: one layout pixel is one screen pixel, and the
    // letter textures are drawn at the size they were rasterised in.
    ex = {ex.x / lx, ex.y / lx};
    ey = {ey.x / ly, ey.y / ly};
    const Vector2 origin = item.corners[0];
    const float height = lineHeight * static_cast<float>(_rowWidths.size());
    // Three rows of 20 start at 0, -30 or -60 from the origin.
    const float top = item.verticalAlignment == TextVerticalAlignment::Top      ? 0.0f
                      : item.verticalAlignment == TextVerticalAlignment::Middle ? -height * 0.5f
                                                                                : -height;
    auto at = [&](float x, float y) {
        return Vector2{origin.x + ex.x * x + ey.x * y, origin.y + ex.y * x + ey.y * y};
    };

    auto place = [&](const Piece& p, float& x0, float& rowTop) {
        const float rowWidth = _rowWidths[static_cast<size_t>(p.row)];
        const float left = item.alignment == TextAlignment::Left     ? 0.0f
                           : item.alignment == TextAlignment::Center ? -rowWidth * 0.5f
                                                                     : -rowWidth;
        // A centred row 75 wide starts at -37.5, which rounds to -38. Ring and fill both come
        // through here, so they round alike and stay in register.
        x0 = std::round(left + p.x);
        rowTop = std::round(top + lineHeight * static_cast<float>(p.row));
    };
    // Every ring before any fill, so one piece's ring never covers the next one's letters.
    for (const Piece& p : _pieces) {
        if (p.icon || p.ring.texture == nullptr) continue;
        float x0 = 0, rowTop = 0;
        place(p, x0, rowTop);
        const float o = static_cast<float>(outline);
        const float w = static_cast<float>(p.ring.width), h = static_cast<float>(p.ring.height);
        // Centred by the letters' height, not the ring's, then moved out by the outline on both
        // axes. With line height 24, letters 20 high and an outline of 2, the ring starts at
        // rowTop and the letters 2 below it.
        const float y0 = rowTop + std::round((lineHeight - static_cast<float>(p.line.height)) * 0.5f) - o;
        const Vector2 quad[4] = {at(x0 - o, y0), at(x0 - o + w, y0), at(x0 - o + w, y0 + h),
                                 at(x0 - o, y0 + h)};
        DrawTexture(p.ring.texture, quad, item.outlineColor);
    }
    for (const Piece& p : _pieces) {
        float x0 = 0, rowTop = 0;
        place(p, x0, rowTop);
        if (p.icon) {
            const float size = lineHeight * 0.9f;
            const float y0 = rowTop + (lineHeight - size) * 0.5f;
            const Vector2 quad[4] = {at(x0, y0), at(x0 + p.width, y0), at(x0 + p.width, y0 + size),
                                     at(x0, y0 + size)};
            // An icon without an image, or one that fails to load, still fills its place in the
            // row as a placeholder.
            SDL_Texture* icon = p.image.empty()
                                    ? nullptr
                                    : _images.Texture(p.image, static_cast<int>(std::lround(p.width)),
                                                      static_cast<int>(std::lround(size)));
            if (icon != nullptr)
                DrawTexture(icon, quad, p.color);
            else
                Placeholder(quad, p.color.a);
            continue;
        }
        if (p.line.texture == nullptr) continue;
        const float w = static_cast<float>(p.line.width), h = static_cast<float>(p.line.height);
        const float y0 = rowTop + std::round((lineHeight - h) * 0.5f);
        const Vector2 quad[4] = {at(x0, y0), at(x0 + w, y0), at(x0 + w, y0 + h), at(x0, y0 + h)};
        DrawTexture(p.line.texture, quad, p.color);
    }
}

}  // namespace pv
