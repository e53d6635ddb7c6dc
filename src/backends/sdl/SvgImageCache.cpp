/*
 * Loads images from the assets folder and keeps them at three levels: parsed documents, textures
 * and pixels in memory. Texture and Pixels both go through Document, which loads a file on first
 * use, then look up a raster by the key MakeKey builds, and draw it if it is absent. A failure at
 * either step clears the document's `ok`, after which the image counts as unloadable for all
 * callers. EndFrame, meant to run once a frame, frees rasters that went unused, while documents
 * stay for the cache's lifetime. _key is a scratch buffer shared by these methods.
 */
#include "backends/sdl/SvgImageCache.hpp"

#include <SDL_image.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <fstream>

#include "engine/Log.hpp"

namespace pv {
namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    // The length is tested first because the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// Cairo keeps colours premultiplied by alpha; SDL blends straight colours.
void Unpremultiply(unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes, so the row is found before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            // Alpha 0 would divide by zero, and at 255 both forms are equal.
            if (a == 0 || a == 255) continue;
            auto channel = [a](std::uint32_t c) {
                // Adding a / 2 rounds to the nearest: a channel of 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. The cap holds the result within 8 bits if a channel exceeds its
                // alpha.
                return std::min<std::uint32_t>(255u, (c * 255u + a / 2) / a);
            };
            row[x] = (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) |
                     channel(p & 0xFF);
        }
    }
}

}  // namespace

SvgImageCache::Doc::~Doc() {
    // The handle is a GObject reference that this Doc owns; it is null for a PNG and after a
    // failed parse.
    if (handle != nullptr) g_object_unref(handle);
}

SvgImageCache::SvgImageCache(SDL_Renderer& renderer, std::string assetsFolder)
    : _renderer(renderer), _assetsFolder(std::move(assetsFolder)) {}

// The cached textures are destroyed here, so the renderer must still exist.
SvgImageCache::~SvgImageCache() = default;

// Returns a Doc even on failure, with `ok` false, so that Document can store the failure and not
// read the file again.
std::unique_ptr<SvgImageCache::Doc> SvgImageCache::Load(const std::string& image) {
    auto doc = std::make_unique<Doc>();
    const bool png = EndsWith(image, ".png");
    doc->path = _assetsFolder.empty() ? image : _assetsFolder + "/" + image;
    // "birds/robin" gets ".svg" appended; names that end in ".svg" or ".png" stay as they are.
    if (!png && !EndsWith(image, ".svg")) doc->path += ".svg";

    std::string problem;
    if (image.empty()) {
        problem = "no file name";
    } else if (!FileExists(doc->path)) {
        problem = "no such file";
    } else if (png) {
        doc->bitmap.reset(IMG_Load(doc->path.c_str()));
        if (doc->bitmap)
            doc->size = {static_cast<float>(doc->bitmap->w), static_cast<float>(doc->bitmap->h)};
        else
            problem = IMG_GetError();
    } else {
        GError* error = nullptr;
        doc->handle = rsvg_handle_new_from_file(doc->path.c_str(), &error);
        if (doc->handle == nullptr) {
            problem = error != nullptr ? error->message : "not an SVG document";
        } else {
            // Set before the size is asked for, since lengths in physical units depend on it: at
            // 96 DPI an inch is 96 pixels.
            rsvg_handle_set_dpi(doc->handle, 96.0);
            double w = 0, h = 0;
            if (rsvg_handle_get_intrinsic_size_in_pixels(doc->handle, &w, &h) && w > 0 && h > 0) {
                doc->size = {static_cast<float>(w), static_cast<float>(h)};
            } else {
                // No usable size in pixels, for instance with a width in percent, so the view box
                // gives the proportions.
                gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
                RsvgLength lw, lh;
                RsvgRectangle box;
                rsvg_handle_get_intrinsic_dimensions(doc->handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
                if (hasBox && box.width > 0 && box.height > 0)
                    doc->size = {static_cast<float>(box.width), static_cast<float>(box.height)};
                else
                    problem = "it has neither a size nor a view box";
            }
        }
        // `problem` holds its own copy of the message, so the error can go.
        if (error != nullptr) g_error_free(error);
    }
    doc->ok = problem.empty();
    if (!doc->ok)
        Log::Error("[Render] Image '" + image + "' (" + doc->path + ") cannot be drawn: " + problem +
                   "; a placeholder stands in");
    return doc;
}

// Gives nullptr for an image that failed to load or, later, to rasterise. Documents are not erased
// and sit behind a unique_ptr, so the pointer survives growth of the map. It overwrites _key, so
// callers build their raster key afterwards.
SvgImageCache::Doc* SvgImageCache::Document(std::string_view image) {
    _key.assign(image);
    auto it = _docs.find(_key);
    if (it == _docs.end()) it = _docs.emplace(_key, Load(_key)).first;
    return it->second->ok ? it->second.get() : nullptr;
}

std::optional<Vector2> SvgImageCache::NaturalSize(std::string_view image) {
    if (Doc* doc = Document(image)) return doc->size;
    return std::nullopt;
}

bool SvgImageCache::RenderPixels(const Doc& doc, int width, int height, Bitmap& out) {
    out.width = width;
    out.height = height;
    // Starts fully transparent, so what the image leaves uncovered has alpha 0.
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    const int stride = width * 4;
    if (doc.bitmap) {
        // The surface wraps out.pixels without copying, so the blit below writes straight into the
        // result.
        SurfacePtr target(SDL_CreateRGBSurfaceWithFormatFrom(out.pixels.data(), width, height, 32, stride,
                                                             SDL_PIXELFORMAT_ARGB8888));
        SurfacePtr source(SDL_ConvertSurfaceFormat(doc.bitmap.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!target || !source) return false;
        // Copies the alpha as it is; blending would mix the source with the empty target.
        SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
        return SDL_BlitScaled(source.get(), nullptr, target.get(), nullptr) == 0;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.pixels.data()), CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    // Each axis has its own factor, which stretches the image: 100x50 drawn at 200x200 scales by 2
    // and 4. Load has refused SVG sizes that are not positive, so neither division meets zero.
    cairo_scale(cr, width / static_cast<double>(doc.size.x), height / static_cast<double>(doc.size.y));
    // In document units, because the scale above already maps them to pixels.
    RsvgRectangle viewport{0, 0, doc.size.x, doc.size.y};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(doc.handle, cr, &viewport, &error);
    if (!drawn) {
        Log::Error("[Render] Image " + doc.path + " could not be rasterised: " +
                   (error != nullptr ? error->message : std::string("unknown error")));
        if (error != nullptr) g_error_free(error);
    }
    cairo_destroy(cr);
    // Pending drawing must reach the memory before it is read. Destroying the surface leaves the
    // pixels alone, as they belong to `out`.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (drawn) Unpremultiply(reinterpret_cast<unsigned char*>(out.pixels.data()), width, height, stride);
    return drawn;
}

// A PNG ignores the size asked for and becomes a texture at its own size, filtered linearly when
// the renderer scales it. An SVG is drawn at exactly the size given.
TexturePtr SvgImageCache::Rasterise(const Doc& doc, int width, int height) {
    if (doc.bitmap) {
        TexturePtr texture(SDL_CreateTextureFromSurface(&_renderer, doc.bitmap.get()));
        if (texture) SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        return texture;
    }
    Bitmap pixels;
    if (!RenderPixels(doc, width, height, pixels)) return nullptr;
    TexturePtr texture(
        SDL_CreateTexture(&_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height));
    if (texture) {
        SDL_UpdateTexture(texture.get(), nullptr, pixels.pixels.data(), width * 4);
        // A texture made this way starts without blending, and its transparent parts would
        // overwrite what lies behind.
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    }
    return texture;
}

// An SVG gives "birds/robin|64x64", a PNG "birds/robin.png|png" whatever the size. The name goes
// in as the caller wrote it.
void SvgImageCache::MakeKey(std::string_view image, const Doc& doc, int width, int height) {
    _key.assign(image);
    _key += '|';
    if (doc.bitmap) {
        _key += "png";  // one texture at its own size; the renderer scales it
    } else {
        _key += std::to_string(width);
        _key += 'x';
        _key += std::to_string(height);
    }
}

SDL_Texture* SvgImageCache::Texture(std::string_view image, int width, int height) {
    Doc* doc = Document(image);
    if (doc == nullptr) return nullptr;
    // Clamped before the key is made, so widths of 5000 and 4096 share one raster, and a size of 0
    // becomes 1.
    width = std::clamp(width, 1, MaxPixels);
    height = std::clamp(height, 1, MaxPixels);
    MakeKey(image, *doc, width, height);
    auto it = _rasters.find(_key);
    if (it == _rasters.end()) {
        TexturePtr texture = Rasterise(*doc, width, height);
        if (!texture) {
            doc->ok = false;  // drawn as a placeholder from now on, and logged only once
            return nullptr;
        }
        it = _rasters.emplace(_key, Raster{std::move(texture), _frame}).first;
    }
    // Counts as a use in this frame, which holds off EndFrame. The texture belongs to the cache,
    // so callers should ask again each frame and not keep the pointer.
    it->second.lastUsed = _frame;
    return it->second.texture.get();
}

// Works like Texture but on its own map, so an image used both ways is drawn once for each. The
// pointer stays valid while other bitmaps are added, until EndFrame erases this one.
const SvgImageCache::Bitmap* SvgImageCache::Pixels(std::string_view image, int width, int height) {
    Doc* doc = Document(image);
    if (doc == nullptr) return nullptr;
    width = std::clamp(width, 1, MaxPixels);
    height = std::clamp(height, 1, MaxPixels);
    MakeKey(image, *doc, width, height);
    if (doc->bitmap) {
        // A PNG's pixels are scaled to the size asked for, not kept at its own.
        _key += '|';
        // The key becomes "birds/robin.png|png|64x64".
        _key += std::to_string(width);
        _key += 'x';
        _key += std::to_string(height);
    }
    auto it = _bitmaps.find(_key);
    if (it == _bitmaps.end()) {
        CachedBitmap cached;
        if (!RenderPixels(*doc, width, height, cached.bitmap)) {
            // Also stops Texture from trying this image again.
            doc->ok = false;
            return nullptr;
        }
        it = _bitmaps.emplace(_key, std::move(cached)).first;
    }
    it->second.lastUsed = _frame;
    return &it->second.bitmap;
}

void SvgImageCache::EndFrame(std::uint32_t frames) {
    ++_frame;
    // Sweeps on every 60th call. With 240 frames, a raster last used at frame 50 is kept at 240
    // (190 frames old) and freed at 300 (250 frames old).
    if (_frame % 60 != 0) return;
    for (auto it = _rasters.begin(); it != _rasters.end();) {
        // The unsigned difference stays right when the frame counter wraps.
        if (_frame - it->second.lastUsed > frames)
            it = _rasters.erase(it);
        else
            ++it;
    }
    for (auto it = _bitmaps.begin(); it != _bitmaps.end();) {
        if (_frame - it->second.lastUsed > frames)
            it = _bitmaps.erase(it);
        else
            ++it;
    }
}

}  // namespace pv
