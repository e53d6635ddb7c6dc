#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/SdlHandles.hpp"
#include "engine/Vector2.hpp"

typedef struct _RsvgHandle RsvgHandle;

namespace pv {

// The game's art: SVG files under the assets folder, parsed once and rasterised with librsvg at each
// pixel size asked for, one texture per file and size. A sprite named "birds/robin" is
// assets/birds/robin.svg ("birds/robin.svg" and ".png" names work too). A file that is missing or does
// not parse is logged once, naming it, and has no texture: the caller draws a placeholder.
class SvgImageCache {
public:
    SvgImageCache(SDL_Renderer& renderer, std::string assetsFolder);
    ~SvgImageCache();
    SvgImageCache(const SvgImageCache&) = delete;
    SvgImageCache& operator=(const SvgImageCache&) = delete;

    // The image at exactly this many pixels (stretched to fill them), or nullptr when it cannot load.
    SDL_Texture* Texture(std::string_view image, int width, int height);
    // One raster's pixels in memory: 0xAARRGGBB, straight alpha, row after row.
    struct Bitmap {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint32_t At(int x, int y) const {
            return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)];
        }
    };
    // The image's pixels at exactly this size, for code that reads them (masks); nullptr when it
    // cannot load. Kept until EndFrame finds it unused, like the textures.
    const Bitmap* Pixels(std::string_view image, int width, int height);

    // The image's own size in its pixels (its width and height, else its view box); nullopt when it
    // cannot load.
    std::optional<Vector2> NaturalSize(std::string_view image);
    // Whether the image loads; the first failure logs.
    bool Loads(std::string_view image) { return Document(image) != nullptr; }

    // Frees the rasters unused for `frames` calls of EndFrame (old window sizes, finished animations).
    void EndFrame(std::uint32_t frames = 240);

    // Largest side of one raster: a runaway scale must not ask for gigabytes.
    static constexpr int MaxPixels = 4096;

    std::size_t RasterCount() const { return _rasters.size(); }
    std::size_t BitmapCount() const { return _bitmaps.size(); }
    const std::string& AssetsFolder() const { return _assetsFolder; }

private:
    struct Doc {
        std::string path;
        RsvgHandle* handle = nullptr;  // null for a PNG
        SurfacePtr bitmap;             // a PNG's pixels
        Vector2 size;
        bool ok = false;
        ~Doc();
    };
    struct Raster {
        TexturePtr texture;
        std::uint32_t lastUsed = 0;
    };
    struct CachedBitmap {
        Bitmap bitmap;
        std::uint32_t lastUsed = 0;
    };

    Doc* Document(std::string_view image);
    std::unique_ptr<Doc> Load(const std::string& image);
    TexturePtr Rasterise(const Doc& doc, int width, int height);
    bool RenderPixels(const Doc& doc, int width, int height, Bitmap& out);
    void MakeKey(std::string_view image, const Doc& doc, int width, int height);

    SDL_Renderer& _renderer;
    std::string _assetsFolder;
    std::unordered_map<std::string, std::unique_ptr<Doc>> _docs;
    std::unordered_map<std::string, Raster> _rasters;        // "image|WxH"
    std::unordered_map<std::string, CachedBitmap> _bitmaps;  // the same keys
    std::string _key;
    std::uint32_t _frame = 0;
};

}  // namespace pv
