#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "backends/sdl/SdlMaskComposer.hpp"
#include "backends/sdl/SdlTextCache.hpp"
#include "backends/sdl/SvgImageCache.hpp"
#include "engine/Color.hpp"
#include "engine/DrawList.hpp"
#include "engine/Screen.hpp"

namespace pv {

// Draws the engine's draw list with an SDL renderer: sprites as textured quads (tint, flips, rotation
// and scale come resolved in the corners), plain rectangles, texts with their colour runs and inline
// icons. A sprite under masks with pictures is cut by their alpha pixel by pixel; texts, turned
// sprites and masks without pictures are clipped to the masks' rectangles. A sprite's SVG is rasterised at
// the camera's pixels per unit times its scale, rounded to a power of two, so a bounce or a fade reuses one
// raster and a resized window gets crisp new ones.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer& renderer, std::string assetsFolder);

    // Clears the target to black, then draws every pass of the list.
    void Draw(const DrawList& list, const Screen& screen);

    SvgImageCache& Images() { return _images; }
    SdlTextCache& Texts() { return _texts; }
    SdlMaskComposer& Masks() { return _masks; }

    // The colour that stands in for an image that cannot be drawn.
    static constexpr Color PlaceholderColor{1.0f, 0.0f, 1.0f, 1.0f};

private:
    void DrawItemClipped(const DrawPass& pass, const DrawList& list, const DrawItem& item,
                         float pixelsPerUnit);
    void DrawSprite(const DrawItem& item, float pixelsPerUnit);
    void DrawText(const DrawList& list, const DrawItem& item);
    void DrawTexture(SDL_Texture* texture, const Vector2 corners[4], Color color);
    void FillQuad(const Vector2 corners[4], Color color);
    void Placeholder(const Vector2 corners[4], float alpha);
    void SetClip(const SDL_Rect& clip);

    SDL_Renderer& _renderer;
    SvgImageCache _images;
    SdlMaskComposer _masks;
    SdlTextCache _texts;
    // The clip rectangles of the item being drawn.
    std::vector<SDL_Rect> _clips;
    SDL_Rect _clip{0, 0, 0, 0};

    // One text's layout, kept between calls so a frame allocates nothing once texts settle.
    struct Piece {
        SdlTextCache::Line line;
        SdlTextCache::Line ring;  // the outline behind it, if the text has one
        std::string_view image;   // an inline icon
        bool icon = false;
        Color color;
        float x = 0, width = 0;
        int row = 0;
    };
    std::vector<Piece> _pieces;
    std::vector<float> _rowWidths;
};

}  // namespace pv
