#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Matrix2D.hpp"
#include "engine/Rect.hpp"
#include "engine/Renderer.hpp"
#include "engine/Screen.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Vector2.hpp"

namespace pv {

class Camera;
class World;

enum class DrawItemKind : std::uint8_t { Sprite, Text };

// A mask as the backend needs it: where it is on the screen and which image cuts it.
struct DrawMask {
    Vector2 corners[4];      // screen pixels: the image's top left, top right, bottom right, bottom left
    std::string_view image;  // empty: the whole quad
    float alphaCutoff = 0.0f;
};

// One stretch of a text: text in one colour, or one inline sprite.
struct DrawTextRun {
    std::string_view text;
    Color color;
    int sprite = -1;               // >= 0 for an inline sprite
    std::string_view spriteImage;  // its image; empty when the renderer has none for that index
};

struct DrawItem {
    DrawItemKind kind = DrawItemKind::Sprite;
    // None also when the renderer draws outside masks and no mask reaches it.
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // Sprite: the image's top-left, top-right, bottom-right and bottom-left corners in screen pixels,
    // rotation, scale and flips resolved. Text: all four at the text's origin.
    Vector2 corners[4];
    // The renderer's local units to screen pixels (y down): a text is laid out in local units with
    // y up, then mapped through this.
    Matrix2D localToScreen;
    Color color;
    std::string_view image;  // sprite only; empty for a plain-colour rectangle
    // Text only.
    float fontSize = 0.0f;    // in local units
    float fontPixels = 0.0f;  // the same on the screen, to pick the raster size
    std::string_view font;
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    Color outlineColor;                          // the renderer's, faded with the text
    float outlinePixels = 0.0f;                  // its width on the screen; 0 for none
    std::uint32_t firstRun = 0, runCount = 0;    // in DrawList::textRuns
    std::uint32_t firstMask = 0, maskCount = 0;  // in DrawList::maskRefs, each an index in masks
    const Renderer* renderer = nullptr;
};

// What one camera draws: clear (maybe), then its items in order, clipped to its viewport.
struct DrawPass {
    const Camera* camera = nullptr;
    Rect viewport;  // screen pixels
    bool clear = false;
    Color background;
    std::uint32_t firstItem = 0, itemCount = 0;
};

// One frame's drawing, back to front, camera by camera. The texts and names are views into the
// world's renderers: draw the list before the world changes again. Rebuilding into the same list
// reuses its storage, so a settled world allocates nothing per frame.
class DrawList {
public:
    DrawList();
    ~DrawList();
    DrawList(DrawList&&) noexcept;
    DrawList& operator=(DrawList&&) noexcept;

    std::vector<DrawPass> passes;
    std::vector<DrawItem> items;
    std::vector<DrawMask> masks;
    std::vector<std::uint32_t> maskRefs;
    std::vector<DrawTextRun> textRuns;

    void Clear();

    struct Scratch;

private:
    friend void BuildDrawList(World& world, const Screen& screen, DrawList& out);
    std::unique_ptr<Scratch> _scratch;
};

// For each live camera by depth (ties in tree order), every live renderer on an object of a layer the
// camera shows, sorted by sorting layer, sorting group, order in layer, then tree order. Renderers
// entirely outside the viewport, fully transparent ones, and ones that draw only inside masks where
// none reaches are left out.
void BuildDrawList(World& world, const Screen& screen, DrawList& out);
DrawList BuildDrawList(World& world, const Screen& screen);

}  // namespace pv
