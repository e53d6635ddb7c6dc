#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/SdlHandles.hpp"
#include "backends/sdl/SvgImageCache.hpp"
#include "engine/DrawList.hpp"

namespace pv {

// Cuts a sprite by the pictures of its masks, pixel by pixel: a pixel shows inside a mask where the
// mask's picture has an alpha above its cut-off (a mask without a picture is its whole quad), and a
// sprite shows inside the union of its masks, or outside it. The result is one texture the size of the
// sprite on the screen, kept while frames keep asking for the same sprite, masks, placement and cut-off
// (to 1/128), so a still ring costs one draw and a filling one a small recomposition per step.
class SdlMaskComposer {
public:
    SdlMaskComposer(SDL_Renderer& renderer, SvgImageCache& images);

    struct Result {
        SDL_Texture* texture = nullptr;
        SDL_FRect dst{0, 0, 0, 0};  // where to draw it, unflipped (flips are baked in)
    };
    // False when the item is left to the rectangle rule: a text, a turned sprite or mask, no mask with
    // a picture, or a sprite whose own art cannot load (it draws as a placeholder there).
    bool Compose(const DrawList& list, const DrawItem& item, Result& out);

    // Frees the compositions this frame did not use.
    void EndFrame();

    std::size_t Count() const { return _composed.size(); }

    // The cut-off steps a composition is kept for.
    static constexpr int CutoffSteps = 128;

private:
    struct Composed {
        TexturePtr texture;
        std::uint32_t lastUsed = 0;
    };
    struct MaskPlace {
        const SvgImageCache::Bitmap* bitmap;  // null: the whole quad
        int x, y, w, h;                       // in the sprite's pixels
        bool flipX, flipY;
        int cutoff;  // in CutoffSteps
    };

    SDL_Renderer& _renderer;
    SvgImageCache& _images;
    std::unordered_map<std::string, Composed> _composed;
    std::string _key;
    std::vector<MaskPlace> _places;
    std::vector<std::uint32_t> _pixels;
    std::uint32_t _frame = 0;
};

}  // namespace pv
