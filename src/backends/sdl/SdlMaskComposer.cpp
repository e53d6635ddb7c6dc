/*
 * Cuts a sprite by its masks on the CPU and uploads the result as one texture, found again by a
 * text key. Compose first turns away what it does not handle, then fetches bitmaps at screen size,
 * places the masks in the sprite's own pixels and builds the key; only a miss walks the pixels.
 * EndFrame has to follow a frame's Compose calls, because it drops the compositions not asked for
 * since the previous EndFrame.
 */
#include "backends/sdl/SdlMaskComposer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "backends/sdl/SdlGeometry.hpp"

namespace pv {
namespace {

// The longest long long takes 20 characters with its sign, so the buffer cannot run out. The comma
// keeps 1 then 23 apart from 12 then 3 in the key.
void AppendInt(std::string& key, long long v) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    key.append(buffer, result.ptr);
    key += ',';
}

int Pixels(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

SdlMaskComposer::SdlMaskComposer(SDL_Renderer& renderer, SvgImageCache& images)
    : _renderer(renderer), _images(images) {}

bool SdlMaskComposer::Compose(const DrawList& list, const DrawItem& item, Result& out) {
    if (item.kind != DrawItemKind::Sprite || item.maskCount == 0) return false;
    if (item.maskInteraction != SpriteMaskInteraction::VisibleInsideMask &&
        item.maskInteraction != SpriteMaskInteraction::VisibleOutsideMask)
        return false;
    // Turned sprites and masks keep the rectangle rule: nothing in the game turns a masked one.
    if (!AxisAligned(item.corners)) return false;
    bool pictured = false;
    for (std::uint32_t k = 0; k < item.maskCount; ++k) {
        const DrawMask& mask = list.masks[list.maskRefs[item.firstMask + k]];
        if (!AxisAligned(mask.corners)) return false;
        pictured = pictured || !mask.image.empty();
    }
    if (!pictured) return false;  // the rectangles are exact already

    const SDL_FRect dst = BoundsOf(item.corners);
    const int w = Pixels(dst.w), h = Pixels(dst.h);
    if (w < 1 || h < 1 || w > SvgImageCache::MaxPixels || h > SvgImageCache::MaxPixels) return false;
    const bool flipX = item.corners[1].x < item.corners[0].x;
    const bool flipY = item.corners[3].y < item.corners[0].y;
    const SvgImageCache::Bitmap* art = nullptr;
    if (!item.image.empty()) {
        art = _images.Pixels(item.image, w, h);
        if (art == nullptr) return false;
    }

    _places.clear();
    for (std::uint32_t k = 0; k < item.maskCount; ++k) {
        const DrawMask& mask = list.masks[list.maskRefs[item.firstMask + k]];
        const SDL_FRect r = BoundsOf(mask.corners);
        // Offsets are measured from the sprite's corner, so a sprite and its masks moving together
        // keep their key while the rounded offsets hold. A mask at x 90 over a sprite at 100.4
        // gets x -10, and a cut-off of 0.5 becomes 64 steps.
        MaskPlace place{nullptr,
                        Pixels(r.x - dst.x),
                        Pixels(r.y - dst.y),
                        Pixels(r.w),
                        Pixels(r.h),
                        mask.corners[1].x < mask.corners[0].x,
                        mask.corners[3].y < mask.corners[0].y,
                        Pixels(std::clamp(mask.alphaCutoff, 0.0f, 1.0f) * CutoffSteps)};
        if (place.w < 1 || place.h < 1) continue;  // a flat mask covers nothing
        // A picture that cannot load leaves the quad; the image cache has logged it once.
        if (!mask.image.empty() && place.w <= SvgImageCache::MaxPixels && place.h <= SvgImageCache::MaxPixels)
            place.bitmap = _images.Pixels(mask.image, place.w, place.h);
        _places.push_back(place);
    }

    // The tint stays out of the key, since the caller applies it when drawing. Anything new that
    // changes a composed pixel has to be added here, or an old texture would be shown for it.
    _key.assign(item.image);
    _key += '|';
    AppendInt(_key, w);
    AppendInt(_key, h);
    AppendInt(_key, (flipX ? 1 : 0) | (flipY ? 2 : 0) |
                        (item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask ? 4 : 0));
    for (std::size_t k = 0; k < _places.size(); ++k) {
        const MaskPlace& p = _places[k];
        const DrawMask& mask = list.masks[list.maskRefs[item.firstMask + k]];
        _key += '|';
        if (p.bitmap != nullptr) _key.append(mask.image);
        _key += '|';
        AppendInt(_key, p.x);
        AppendInt(_key, p.y);
        AppendInt(_key, p.w);
        AppendInt(_key, p.h);
        AppendInt(_key, (p.flipX ? 1 : 0) | (p.flipY ? 2 : 0));
        // A whole quad ignores its cut-off, so a changing one must not force a new composition.
        AppendInt(_key, p.bitmap != nullptr ? p.cutoff : 0);
    }

    auto it = _composed.find(_key);
    if (it == _composed.end()) {
        _pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
        const bool inside = item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t colour =
                    art != nullptr ? art->At(flipX ? w - 1 - x : x, flipY ? h - 1 - y : y) : 0xFFFFFFFFu;
                if ((colour >> 24) == 0) continue;
                bool covered = false;
                for (const MaskPlace& p : _places) {
                    const int mx = x - p.x, my = y - p.y;
                    if (mx < 0 || my < 0 || mx >= p.w || my >= p.h) continue;
                    if (p.bitmap == nullptr) {
                        covered = true;
                        break;
                    }
                    // The comparison is strict. At 64 steps the right side is 16320: alpha 127
                    // gives 16256 and does not cover, 128 gives 16384 and does. At 128 steps even
                    // alpha 255 does not cover.
                    const std::uint32_t alpha =
                        p.bitmap->At(p.flipX ? p.w - 1 - mx : mx, p.flipY ? p.h - 1 - my : my) >> 24;
                    // alpha / 255 > cutoff / steps, in whole numbers
                    if (alpha * CutoffSteps > static_cast<std::uint32_t>(p.cutoff) * 255u) {
                        covered = true;
                        break;
                    }
                }
                // One test serves both rules: covered pixels are kept for a sprite shown inside
                // its masks, uncovered ones for a sprite shown outside them.
                if (covered == inside)
                    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(x)] = colour;
            }
        }
        TexturePtr texture(
            SDL_CreateTexture(&_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
        // Nothing is stored on failure, so the next request tries again.
        if (!texture) return false;
        SDL_UpdateTexture(texture.get(), nullptr, _pixels.data(), w * 4);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        it = _composed.emplace(_key, Composed{std::move(texture), _frame}).first;
    }
    it->second.lastUsed = _frame;
    // The texture stays owned by _composed; the caller may use it until an EndFrame drops it.
    out.texture = it->second.texture.get();
    out.dst = dst;
    return true;
}

void SdlMaskComposer::EndFrame() {
    for (auto it = _composed.begin(); it != _composed.end();) {
        // Testing for a different number, not a smaller one, keeps working when the counter wraps
        // to 0.
        if (it->second.lastUsed != _frame)
            it = _composed.erase(it);
        else
            ++it;
    }
    ++_frame;
}

}  // namespace pv
