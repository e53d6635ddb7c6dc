/*
 * Turns strings into white textures through three maps that fill on demand. File resolves a font
 * name to a path and measures it, Font opens that path at a line height and outline, and Text
 * renders with the resulting Face. Textures are dropped by EndFrame, meant to run once a frame,
 * while opened fonts stay until the destructor, so a Face remains valid as long as the cache. The
 * renderer must outlive the cache.
 */
#include "backends/sdl/SdlTextCache.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/Log.hpp"

namespace pv {

const std::vector<std::string>& SdlTextCache::DefaultFonts() {
    // The order is the preference: File looks for one name in all the folders before going on to
    // the next, so a Quicksand in a system folder beats a DejaVu in the assets.
    static const std::vector<std::string> fonts{"Quicksand-Bold.ttf", "Quicksand-Medium.ttf",
                                                "Quicksand-Regular.ttf", "DejaVuSans-Bold.ttf",
                                                "DejaVuSans.ttf"};
    return fonts;
}

std::vector<std::string> SdlTextCache::DefaultFolders(const std::string& assetsFolder) {
    std::vector<std::string> folders;
    // Without this test an empty assets folder would make Find look in "/fonts" at the root of the
    // disk.
    if (!assetsFolder.empty()) folders.push_back(assetsFolder + "/fonts");
    for (const char* f : {"/usr/share/fonts/truetype/quicksand", "/usr/share/fonts/truetype/dejavu",
                          "/usr/local/share/fonts", "/usr/share/fonts/truetype"})
        folders.emplace_back(f);
    return folders;
}

SdlTextCache::SdlTextCache(SDL_Renderer& renderer, std::vector<std::string> folders)
    : _renderer(renderer), _folders(std::move(folders)) {
    _ttf = TTF_Init() == 0;
    if (!_ttf)
        Log::Error(std::string("[Render] The font library did not start: ") + TTF_GetError() +
                   "; texts are not drawn");
}

SdlTextCache::~SdlTextCache() {
    _lines.clear();
    // SDL_ttf needs its fonts closed while the library still runs, and the members' own
    // destructors would come after TTF_Quit.
    _fonts.clear();  // before TTF_Quit
    if (_ttf) TTF_Quit();
}

std::string SdlTextCache::Find(const std::string& name) const {
    std::string file = name;
    // "Quicksand-Bold" becomes "Quicksand-Bold.ttf"; a name that has a dot is used as it is.
    if (file.find('.') == std::string::npos) file += ".ttf";
    // An absolute path is tried alone, without the folders.
    if (!file.empty() && file[0] == '/') return std::ifstream(file).good() ? file : std::string();
    for (const std::string& folder : _folders) {
        std::string path = folder + "/" + file;
        if (std::ifstream(path).good()) return path;
    }
    return {};
}

// The answer is kept under the name asked for, also when a default stands in or nothing was found,
// so the search and its warning happen once per name. Entries are not erased, so the reference
// stays good.
const SdlTextCache::FontFile& SdlTextCache::File(std::string_view name) {
    _key.assign(name);
    auto it = _files.find(_key);
    if (it != _files.end()) return it->second;

    FontFile file;
    if (!name.empty()) {
        file.path = Find(_key);
        if (file.path.empty())
            Log::Warning("[Render] Font '" + _key + "' not found; the game's font stands in");
    }
    // Runs when no name was given or the named font was not found; the first default that exists
    // ends it.
    for (size_t i = 0; file.path.empty() && i < DefaultFonts().size(); ++i)
        file.path = Find(DefaultFonts()[i]);
    if (file.path.empty() && !_warnedNoFont) {
        _warnedNoFont = true;
        std::string where;
        for (const auto& f : _folders) where += (where.empty() ? "" : ", ") + f;
        Log::Error("[Render] No font found (Quicksand or DejaVu Sans, in " + where +
                   "); texts are not drawn. Install fonts-quicksand or fonts-dejavu-core");
    }
    if (!file.path.empty() && _ttf) {
        // Points to pixels of line height differ per font: measure once at a large size.
        if (TTF_Font* probe = TTF_OpenFont(file.path.c_str(), 100)) {
            // The lower bound keeps the division in Font away from zero.
            file.heightPerPoint = std::max(0.1f, static_cast<float>(TTF_FontHeight(probe)) / 100.0f);
            TTF_CloseFont(probe);
        } else {
            Log::Error("[Render] Font " + file.path + " cannot be opened: " + TTF_GetError());
            // An empty path makes Font return no face for this name.
            file.path.clear();
        }
    }
    return _files.emplace(std::string(name), std::move(file)).first->second;
}

SdlTextCache::Face SdlTextCache::Font(std::string_view name, int pixels, int outline) {
    if (!_ttf) return {};
    pixels = std::clamp(pixels, 1, MaxPixels);
    outline = std::clamp(outline, 0, MaxOutline);
    const FontFile& file = File(name);
    if (file.path.empty()) return {};
    std::string key = file.path + "|" + std::to_string(pixels) + "|" + std::to_string(outline);
    auto it = _fonts.find(key);
    if (it == _fonts.end()) {
        // With 1.25 pixels of height per point, a line of 40 pixels opens the font at 32 points.
        int points = std::max(1, static_cast<int>(std::lround(pixels / file.heightPerPoint)));
        TTF_Font* font = TTF_OpenFont(file.path.c_str(), points);
        if (font == nullptr) return {};
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(font, outline);
        // Fonts are not removed before the destructor, so the map's size gives each a new id. Ids
        // start at 1, and 0 stays for the empty Face.
        const auto id = static_cast<std::uint32_t>(_fonts.size() + 1);
        it = _fonts.emplace(std::move(key), Opened{std::unique_ptr<TTF_Font, FontCloser>(font), pixels, id})
                 .first;
    }
    return {it->second.font.get(), it->second.lineHeight, it->second.id};
}

// Measures by rendering, so the texture is already cached when the same text is drawn next.
int SdlTextCache::Width(const Face& face, std::string_view text) {
    if (face.font == nullptr || text.empty()) return 0;
    return Text(face, text).width;
}

SdlTextCache::Line SdlTextCache::Text(const Face& face, std::string_view text) {
    if (face.font == nullptr || text.empty()) return {};
    _key = std::to_string(face.id);
    _key += '|';
    _key.append(text);
    auto it = _lines.find(_key);
    if (it == _lines.end()) {
        Entry entry;
        const std::string copy(text);  // SDL_ttf wants it terminated
        SurfacePtr surface(TTF_RenderUTF8_Blended(face.font, copy.c_str(), SDL_Color{255, 255, 255, 255}));
        if (surface) {
            entry.texture.reset(SDL_CreateTextureFromSurface(&_renderer, surface.get()));
            entry.width = surface->w;
            entry.height = surface->h;
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        }
        // A text that failed to render is stored too, with no texture, and is not tried again
        // until EndFrame drops it.
        it = _lines.emplace(_key, std::move(entry)).first;
    }
    // Marks the text as in use, which is what keeps EndFrame from freeing it.
    it->second.lastUsed = _frame;
    return {it->second.texture.get(), it->second.width, it->second.height};
}

void SdlTextCache::EndFrame(std::uint32_t frames) {
    ++_frame;
    // Sweeps on every 30th call. With 120 frames, a text last used at frame 10 survives the sweep
    // at 120 (110 frames old) and goes at 150 (140 frames old).
    if (_frame % 30 != 0) return;
    for (auto it = _lines.begin(); it != _lines.end();) {
        if (_frame - it->second.lastUsed > frames)
            it = _lines.erase(it);
        else
            ++it;
    }
}

}  // namespace pv
