#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Renderer.hpp"
#include "engine/RichText.hpp"

namespace pv {

enum class TextAlignment : std::uint8_t { Left, Center, Right };
enum class TextVerticalAlignment : std::uint8_t { Top, Middle, Bottom };

// A text at the object's origin, laid out by the backend: the draw list hands it the runs (colour
// tags resolved) and the map from local units to the screen.
class TextRenderer : public Renderer {
public:
    TextRenderer() : Renderer(RendererKind::Text) {}

    // The text as written, tags included.
    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    // The text split into runs, kept in step with Text().
    const std::vector<RichTextRun>& Runs() const { return _runs; }

    // The height of a line in local units, before the object's scale. Not positive: logged, kept.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    // The font's name; empty for the game's font.
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }

    // Where the origin sits on the text: Left puts the text's left edge on it, and so on.
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    TextVerticalAlignment VerticalAlignment() const { return _verticalAlignment; }
    void SetVerticalAlignment(TextVerticalAlignment a) { _verticalAlignment = a; }

    // A ring of `OutlineColor` drawn round every glyph, `OutlineWidth` local units thick (0: none), so a
    // light text stays readable on any ground behind it. Inline sprites get none.
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color) { _outlineColor = color; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width > 0 ? width : 0.0f; }

    // The images of <sprite=N>, by N. A renderer without its own list uses the shared one.
    void SetInlineSprites(std::vector<std::string> images) { _inlineSprites = std::move(images); }
    static void SetDefaultInlineSprites(std::vector<std::string> images);
    // "" for an index neither list has.
    std::string_view InlineSprite(int index) const;

private:
    std::string _text;
    std::vector<RichTextRun> _runs;
    std::string _font;
    std::vector<std::string> _inlineSprites;
    Color _outlineColor = Color::Black();
    float _outlineWidth = 0.0f;
    float _fontSize = 1.0f;
    TextAlignment _alignment = TextAlignment::Center;
    TextVerticalAlignment _verticalAlignment = TextVerticalAlignment::Middle;
};

}  // namespace pv
