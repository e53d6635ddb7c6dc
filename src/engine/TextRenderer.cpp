/*
 * Stores the text settings and looks up inline images. A changed text is split into runs at once,
 * so runs and string stay in step.
 */
#include "engine/TextRenderer.hpp"

#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

// Built on first use, so it is ready whatever order other statics are initialised in.
std::vector<std::string>& DefaultInlineSprites() {
    static std::vector<std::string> images;
    return images;
}

}  // namespace

void TextRenderer::SetText(std::string text) {
    if (text == _text) return;  // counters rewrite their text every tick; parse only on change
    _text = std::move(text);
    ParseRichText(_text, _runs);
}

void TextRenderer::SetFontSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Warning("[Render] Font size " + std::to_string(size) + " on '" + GetGameObject().Name() +
                     "' is not positive; keeping " + std::to_string(_fontSize));
        return;
    }
    _fontSize = size;
}

void TextRenderer::SetDefaultInlineSprites(std::vector<std::string> images) {
    DefaultInlineSprites() = std::move(images);
}

// A renderer's own non-empty list is used alone: index 5 with two own images gives "" even if the
// shared list has six.
std::string_view TextRenderer::InlineSprite(int index) const {
    const auto& list = _inlineSprites.empty() ? DefaultInlineSprites() : _inlineSprites;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)];
}

}  // namespace pv
