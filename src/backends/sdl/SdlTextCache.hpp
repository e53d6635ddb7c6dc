#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/SdlHandles.hpp"

namespace pv {

// Fonts found by file name in a list of folders, opened at the line heights asked for, and the
// textures of the texts drawn with them (white: the caller tints them).
class SdlTextCache {
public:
    // Tried in order when a text names no font, or one that is not there: the game's rounded font,
    // then a plain fallback that every Debian desktop has.
    static const std::vector<std::string>& DefaultFonts();
    // assets/fonts first, then the system's font folders.
    static std::vector<std::string> DefaultFolders(const std::string& assetsFolder);

    SdlTextCache(SDL_Renderer& renderer, std::vector<std::string> folders);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    struct Face {
        TTF_Font* font = nullptr;
        int lineHeight = 0;  // pixels
        std::uint32_t id = 0;
    };
    // The font at a line height of `pixels` (clamped to 1..MaxPixels), or no font at all when neither
    // it nor any default is found (logged once). With an `outline` (pixels, at most MaxOutline) its
    // glyphs are drawn that much fatter all round: the ring behind an outlined text.
    Face Font(std::string_view name, int pixels, int outline = 0);

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // The text in white; width 0 and no texture for an empty text.
    Line Text(const Face& face, std::string_view text);
    int Width(const Face& face, std::string_view text);

    void EndFrame(std::uint32_t frames = 120);

    static constexpr int MaxPixels = 512;
    static constexpr int MaxOutline = 16;
    std::size_t TextureCount() const { return _lines.size(); }

private:
    struct FontFile {
        std::string path;  // empty when not found
        float heightPerPoint = 1.0f;
    };
    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        std::uint32_t lastUsed = 0;
    };
    struct FontCloser {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };

    const FontFile& File(std::string_view name);
    std::string Find(const std::string& name) const;

    SDL_Renderer& _renderer;
    std::vector<std::string> _folders;
    std::unordered_map<std::string, FontFile> _files;
    struct Opened {
        std::unique_ptr<TTF_Font, FontCloser> font;
        int lineHeight;
        std::uint32_t id;
    };
    std::unordered_map<std::string, Opened> _fonts;  // "path|pixels"
    std::unordered_map<std::string, Entry> _lines;   // "id|text"
    std::string _key;
    std::uint32_t _frame = 0;
    bool _ttf = false;
    bool _warnedNoFont = false;
};

}  // namespace pv
