#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.hpp"
#include "engine/Screen.hpp"

namespace pv {

// The draw list for the page's 2D canvas, as one array of numbers handed over once a frame: the page
// (renderer.js) draws the same passes, clips, masks and text runs as the desktop renderer. Names of
// images and fonts become ids, sent once; texts stay UTF-8 in one buffer that the numbers point into.
//
// Layout, all floats: the pass count, then per pass
//   x y w h clear r g b itemCount
// and per item
//   kind mask r g b a maskCount [per mask: 8 corners, image, cut-off]
//   sprite: 8 corners, image (-1 a plain rectangle), raster width, raster height
//   text:   origin x y, right axis x y, down axis x y, line pixels, font, alignment, vertical alignment,
//           outline pixels, outline r g b a,
//           runCount [per run: r g b a, icon image (-1 a text, -2 an icon without a picture), text offset,
//           bytes]
class WebCanvasRenderer {
public:
    enum DefineKind { Image = 0, Font = 1 };

    // Encodes the list and hands it to the page.
    void Draw(const DrawList& list, const Screen& screen);
    // The same without the page, for tests and benchmarks.
    void Encode(const DrawList& list, const Screen& screen);

    const std::vector<float>& Commands() const { return _commands; }
    const std::string& Texts() const { return _texts; }
    // Names not yet sent: kind, id, name.
    struct Definition {
        DefineKind kind;
        int id;
        std::string name;
    };
    std::vector<Definition> TakeDefinitions();

private:
    int Id(DefineKind kind, std::string_view name);
    void Masks(const DrawList& list, const DrawItem& item);
    void Sprite(const DrawItem& item, float pixelsPerUnit);
    void Text(const DrawList& list, const DrawItem& item);
    void Push(float v) { _commands.push_back(v); }

    std::vector<float> _commands;
    std::string _texts;
    std::unordered_map<std::string, int> _ids[2];
    std::vector<Definition> _pending;
    std::string _key;
};

}  // namespace pv
