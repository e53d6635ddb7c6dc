/*
 * Draws small worlds onto a canvas and compares single pixels with colours worked out by hand.
 * Sprites, texts and masks are placed in a World, BuildDrawList turns that into a draw list for
 * the given screen, SdlRenderer draws the list, and the pixels are read back from the canvas. The
 * art is SVG written into a folder of each test's own, apart from the ring mask, which is copied
 * from the source tree. Several tests draw twice, because the second frame may reuse kept rasters
 * and mask compositions and has to look the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backends/sdl/SdlCanvas.hpp"
#include "backends/sdl/SdlRenderer.hpp"
#include "backends/sdl/SdlScreenshot.hpp"
#include "engine/Camera.hpp"
#include "engine/DrawList.hpp"
#include "engine/Log.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// Takes the colour apart as 0xAARRGGBB and drops the alpha: 0xFF333333 gives (51, 51, 51).
Rgb RgbOf(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}

// Compares channel by channel, leaving room for rounding and blending: with a tolerance of 8, 153
// matches 161 but not 162.
bool Near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A 360x640 picture of a world 7.2 units wide: 50 pixels per unit, the origin at (180, 320), over a
// dark grey background. The art is SVG written to a temporary assets folder.
class SdlRendererTest : public ::testing::Test {
protected:
    // The same grey as the camera's background in SetUp: 0.2 * 255 = 51. Change both together.
    static constexpr Rgb Background{51, 51, 51};

    void SetUp() override {
        assets = fs::temp_directory_path() /
                 ("plumvane-render-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The folder's name is fixed for each test, so what a broken run left is cleared first.
        fs::remove_all(assets);
        fs::create_directories(assets / "shapes");
        Svg("shapes/red", R"(<rect width="100" height="100" fill="#ff0000"/>)");
        Svg("shapes/white", R"(<rect width="100" height="100" fill="#ffffff"/>)");
        // Left half green, right half blue: shows which way the image faces.
        Svg("shapes/halves",
            R"(<rect width="50" height="100" fill="#00ff00"/><rect x="50" width="50" height="100" fill="#0000ff"/>)");
        Svg("coin", R"(<circle cx="50" cy="50" r="50" fill="#ffd23f"/>)");
        {
            // Broken on purpose: neither the rect tag nor the svg element is closed, so the file
            // exists but cannot be parsed.
            std::ofstream broken(assets / "shapes" / "broken.svg");
            broken << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect";
        }

        std::string error;
        canvas = SdlCanvas::Create(360, 640, error);
        // A fatal failure here keeps the test's body from running, so the tests can use the canvas
        // without checking it.
        ASSERT_TRUE(canvas) << error;
        renderer = std::make_unique<SdlRenderer>(canvas->Renderer(), assets.string());

        auto& camera = world.CreateObject("camera").AddComponent<Camera>();
        // The orthographic size is half the visible height: 12.8 units over 640 pixels make 50
        // pixels a unit, and 360 / 50 gives the width of 7.2.
        camera.SetOrthographicSize(6.4f);
        camera.SetBackgroundColor(Color(0.2f, 0.2f, 0.2f));
    }
    void TearDown() override {
        // The renderer draws through the canvas's SDL renderer, so it has to go first.
        renderer.reset();
        canvas.reset();
        fs::remove_all(assets);
    }

    // Shapes are given in a 100 by 100 square that becomes the whole image. The name may hold a
    // folder, which must exist already, since opening the stream does not create it.
    void Svg(const std::string& name, const std::string& body) {
        std::ofstream(assets / (name + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">)"
            << body << "</svg>";
    }

    // The position is the sprite's centre: size 2 at (-2, 4) covers x -3 to -1 and y 3 to 5. An
    // empty image name gives a plain rectangle in the sprite's colour. The returned reference lets
    // a test go on setting the sprite up.
    SpriteRenderer& Sprite(const char* name, const std::string& image, Vector2 at, Vector2 size = {2, 2}) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetLocalXY(at);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSprite(image);
        s.SetSize(size);
        return s;
    }

    // Builds the list anew each time, so changes made to the components since the last call show
    // up in the next picture.
    void Draw() {
        BuildDrawList(world, screen, list);
        renderer->Draw(list, screen);
    }
    // The pixel at a world point.
    Rgb At(Vector2 world) const {
        // World y points up and pixel rows count down, hence the minus: (-2, 4) becomes pixel (80,
        // 120). The numbers hold only for the fixture's canvas and camera.
        return RgbOf(
            canvas->Pixel(static_cast<int>(180 + world.x * 50), static_cast<int>(320 - world.y * 50)));
    }
    Rgb AtPixel(int x, int y) const { return RgbOf(canvas->Pixel(x, y)); }

    fs::path assets;
    std::unique_ptr<SdlCanvas> canvas;
    std::unique_ptr<SdlRenderer> renderer;
    World world;
    // Has the canvas's width and height; At depends on the two agreeing.
    Screen screen{360, 640, 160.0f};
    DrawList list;
};

TEST_F(SdlRendererTest, SpritesShowTheirArtTintAndPlaceholders) {
    LogCapture log;
    Sprite("red", "shapes/red", {-2, 4});
    Sprite("tinted", "shapes/white", {2, 4}).SetColor(Color(0, 0, 1));
    Sprite("missing", "shapes/nowhere", {-2, 0});
    Sprite("broken", "shapes/broken", {2, 0});
    Sprite("plain", "", {0, -4}).SetColor(Color(0, 1, 0));
    Sprite("faded", "shapes/red", {-2, -4}).SetColor(Color(1, 1, 1, 0.5f));
    Draw();
    Draw();  // a second frame reuses the rasters and logs nothing new

    struct Probe {
        const char* what;
        Vector2 at;
        Rgb expected;
    };
    // A tint multiplies the art's colour, so white takes on the tint itself. Art that is missing
    // or broken shows as magenta. Half-faded red mixes evenly with the background: (255 + 51) / 2
    // = 153 for red and 51 / 2, about 25, for the others. The points at -2.9 and -3.1 lie 5 pixels
    // to either side of the sprite's edge at -3.
    const Probe probes[] = {
        {"background", {0, 2}, Background},
        {"red sprite", {-2, 4}, {255, 0, 0}},
        {"red sprite's corner", {-2.9f, 3.1f}, {255, 0, 0}},
        {"just outside it", {-3.1f, 4}, Background},
        {"white sprite tinted blue", {2, 4}, {0, 0, 255}},
        {"missing file", {-2, 0}, {255, 0, 255}},
        {"broken file", {2, 0}, {255, 0, 255}},
        {"plain rectangle", {0, -4}, {0, 255, 0}},
        {"half faded red over grey", {-2, -4}, {153, 25, 25}},
    };
    for (const Probe& p : probes) {
        const Rgb got = At(p.at);
        EXPECT_TRUE(Near(got, p.expected))
            << p.what << ": " << Show(got) << " instead of " << Show(p.expected);
    }
    // One line for each of the two bad images, although both were drawn in two frames.
    EXPECT_EQ(log.Count("cannot be drawn"), 2);
    EXPECT_EQ(log.Count("shapes/nowhere.svg"), 1) << "one line names the missing file";
    EXPECT_EQ(log.Count("shapes/broken.svg"), 1);
}

TEST_F(SdlRendererTest, FlipsAndTurnsFollowTheCorners) {
    Sprite("plain", "shapes/halves", {-2, 4});
    Sprite("flipped", "shapes/halves", {2, 4}).SetFlipX(true);
    SpriteRenderer& turned = Sprite("turned", "shapes/halves", {0, -2}, {4, 4});
    turned.GetGameObject().GetTransform().SetLocalRotation(
        90.0f);  // counter-clockwise: the left half goes down
    Draw();

    // The points lie half a unit to either side of each sprite's centre, in the middle of a half
    // and well away from the seam.
    EXPECT_TRUE(Near(At({-2.5f, 4}), {0, 255, 0})) << Show(At({-2.5f, 4}));
    EXPECT_TRUE(Near(At({-1.5f, 4}), {0, 0, 255})) << Show(At({-1.5f, 4}));
    EXPECT_TRUE(Near(At({1.5f, 4}), {0, 0, 255})) << "flipped: blue on the left, " << Show(At({1.5f, 4}));
    EXPECT_TRUE(Near(At({2.5f, 4}), {0, 255, 0})) << Show(At({2.5f, 4}));
    // The turned sprite covers y -4 to 0 with its seam at -2, so -3 and -1 are the middles of its
    // lower and upper halves.
    EXPECT_TRUE(Near(At({0, -3}), {0, 255, 0})) << "turned: green below, " << Show(At({0, -3}));
    EXPECT_TRUE(Near(At({0, -1}), {0, 0, 255})) << Show(At({0, -1}));
}

TEST_F(SdlRendererTest, MasksClipToTheirRectangle) {
    GameObject& maskObject = world.CreateObject("mask");
    maskObject.GetTransform().SetLocalXY({-1, 0});
    maskObject.AddComponent<SpriteMask>().SetSize({2, 6});  // x from -2 to 0
    // Both sprites reach from x -3 to 1, one unit past the mask on each side. That leaves a part
    // inside and two parts outside to look at: -1 against -2.5 and 0.5.
    Sprite("inside", "shapes/red", {-1, 2}, {4, 1})
        .SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Sprite("outside", "shapes/white", {-1, -2}, {4, 1})
        .SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    Draw();

    EXPECT_TRUE(Near(At({-1, 2}), {255, 0, 0})) << Show(At({-1, 2}));
    EXPECT_TRUE(Near(At({0.5f, 2}), Background)) << "cut off outside the mask: " << Show(At({0.5f, 2}));
    EXPECT_TRUE(Near(At({-2.5f, 2}), Background)) << Show(At({-2.5f, 2}));
    EXPECT_TRUE(Near(At({-1, -2}), Background)) << "cut out inside the mask: " << Show(At({-1, -2}));
    EXPECT_TRUE(Near(At({0.5f, -2}), {255, 255, 255})) << Show(At({0.5f, -2}));
    EXPECT_TRUE(Near(At({-2.5f, -2}), {255, 255, 255})) << Show(At({-2.5f, -2}));
}

TEST_F(SdlRendererTest, TextsDrawTheirColourRunsAndTheCoinIcon) {
    GameObject& label = world.CreateObject("label");
    label.GetTransform().SetLocalXY({0, 0});
    auto& text = label.AddComponent<TextRenderer>();
    text.SetFontSize(1.0f);  // 50 pixels a line
    text.SetColor(Color(1, 1, 1));
    // The tag <sprite=0> in the text picks an entry of this list by its index.
    text.SetInlineSprites({"coin"});
    text.SetText("Hi <color=#ff0000>red</color> <sprite=0>");
    Draw();

    // Scan the line the text sits on: white letters, red ones after them, then the coin's yellow.
    int white = 0, red = 0, yellow = 0, firstWhite = -1, firstRed = -1, firstYellow = -1;
    // Covers 20 rows above and 20 below row 320, where the label's origin lies.
    for (int y = 300; y < 340; ++y)
        for (int x = 0; x < 360; ++x) {
            Rgb c = AtPixel(x, y);
            // A tolerance of 30 still leaves out most edge pixels blended with the grey, and keeps
            // the three colours apart: white and the coin's yellow differ by 192 in blue. The scan
            // goes row by row, so the leftmost x needs a minimum; the first match found may lie
            // further right than one in a later row.
            if (Near(c, {255, 255, 255}, 30))
                white++, firstWhite = firstWhite < 0 ? x : std::min(firstWhite, x);
            if (Near(c, {255, 0, 0}, 30)) red++, firstRed = firstRed < 0 ? x : std::min(firstRed, x);
            if (Near(c, {255, 210, 63}, 30))
                yellow++, firstYellow = firstYellow < 0 ? x : std::min(firstYellow, x);
        }
    // Fatal, because without letters the checks below would say nothing. The counts are only lower
    // bounds, since the shapes depend on the installed font.
    ASSERT_GT(white, 50)
        << "the text drew nothing; is a font installed (fonts-quicksand or fonts-dejavu-core)?";
    EXPECT_GT(red, 50);
    EXPECT_GT(yellow, 200);
    EXPECT_LT(firstWhite, firstRed);
    EXPECT_LT(firstRed, firstYellow);
    // Centred on its origin: the middle of the inked part is near the middle of the picture.
    EXPECT_TRUE(Near(AtPixel(5, 320), Background)) << "nothing at the far left";
}

TEST_F(SdlRendererTest, TheRasterFollowsThePixelsPerUnit) {
    Sprite("red", "shapes/red", {0, 0});
    Draw();
    EXPECT_EQ(renderer->Images().RasterCount(), 1u);
    Draw();
    EXPECT_EQ(renderer->Images().RasterCount(), 1u) << "the same size reuses its raster";
    // A window twice as tall shows the same world at twice the pixels per unit: a new raster.
    std::string error;
    // The camera still shows 12.8 units of height, so 1280 pixels make 100 a unit. The 2-unit
    // sprite then covers 200 pixels around (360, 640): 95 from the centre is inside and 105 is
    // outside.
    auto big = SdlCanvas::Create(720, 1280, error);
    ASSERT_TRUE(big) << error;
    SdlRenderer bigRenderer(big->Renderer(), assets.string());
    Screen bigScreen{720, 1280, 160.0f};
    BuildDrawList(world, bigScreen, list);
    bigRenderer.Draw(list, bigScreen);
    EXPECT_TRUE(Near(RgbOf(big->Pixel(360 - 95, 640 - 95)), {255, 0, 0}))
        << "a 200-pixel square around the centre";
    EXPECT_TRUE(Near(RgbOf(big->Pixel(360 - 105, 640)), Background));
}

TEST_F(SdlRendererTest, ScreenshotsArePngFiles) {
    Sprite("red", "shapes/red", {0, 0});
    Draw();
    // Written into the assets folder so that TearDown removes it with the rest.
    const fs::path file = assets / "shot.png";
    std::string error;
    ASSERT_TRUE(SdlScreenshot::SavePng(canvas->Renderer(), file.string(), error)) << error;
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file begins with a byte that is not text, followed by the letters PNG, so the
    // comparison starts at the second byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    // The folders on this path do not exist. Saving must return false and give a reason, not
    // create them.
    EXPECT_FALSE(
        SdlScreenshot::SavePng(canvas->Renderer(), (assets / "no" / "such" / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
}

// The game's ring mask: alpha ramps from 0 just clockwise of the top round to 1 just before it, so a
// cut-off of 1 - progress reveals the last `progress` of the sweep.
TEST_F(SdlRendererTest, RingMasksRevealTheSweepAboveTheirCutoff) {
    fs::create_directories(assets / "world");
    // Uses the game's own picture, so a change to that asset can change this test's result. The
    // build has to define PLUMVANE_SOURCE_DIR, and the target folder must exist before the copy.
    fs::copy_file(fs::path(PLUMVANE_SOURCE_DIR) / "assets/world/progress_mask.svg",
                  assets / "world/progress_mask.svg");
    // One ring shown inside its mask above, one cut out of its mask below; each mask misses the
    // other ring.
    auto ring = [&](const char* name, float y, SpriteMaskInteraction interaction) -> SpriteMask& {
        GameObject& m = world.CreateObject(name);
        // With centres at y 3 and -3 and a size of 4, the quads cover y 1 to 5 and -5 to -1 and do
        // not touch.
        m.GetTransform().SetLocalXY({0, y});
        auto& mask = m.AddComponent<SpriteMask>();
        // This name carries its .svg ending while the other image names here leave it out; both
        // forms have to find the picture.
        mask.SetSprite("world/progress_mask.svg");
        mask.SetSize({4, 4});
        Sprite(name, "shapes/white", {0, y}, {4, 4}).SetMaskInteraction(interaction);
        return mask;
    };
    SpriteMask& inside = ring("inside", 3, SpriteMaskInteraction::VisibleInsideMask);
    SpriteMask& outside = ring("outside", -3, SpriteMaskInteraction::VisibleOutsideMask);

    // The middle of each quarter of the sweep, clockwise from the top as the screen shows it.
    const float quarters[] = {0.125f, 0.375f, 0.625f, 0.875f};
    auto onRing = [](float y, float sweep) {
        // Turns a share of the sweep into a point 1.3 units from the ring's centre. Sine for x and
        // cosine for y start at the top and go clockwise: 0 is the top, 0.25 the right side, and
        // 0.125 lies about 0.92 right of the centre and 0.92 above it.
        const float turn = 2.0f * 3.14159265f * sweep, r = 1.3f;
        return Vector2{std::sin(turn) * r, y + std::cos(turn) * r};
    };
    const Rgb white{255, 255, 255};
    struct Case {
        float progress;
        int revealed;  // quarters filled clockwise from the top
    };
    // The cut-offs become 0.75, 0.5, 0 and 1. Going from full to empty at the end also shows that
    // nothing of the previous composition stays behind.
    const Case cases[] = {{0.25f, 1}, {0.5f, 2}, {1.0f, 4}, {0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        inside.SetAlphaCutoff(1.0f - c.progress);
        outside.SetAlphaCutoff(1.0f - c.progress);
        Draw();
        Draw();  // a settled ring draws its kept composition
        for (int q = 0; q < 4; ++q) {
            // At progress 0.25 only quarter 0 is shown. The two rings are opposites: where the
            // inside one shows white, the outside one shows the background.
            const bool shown = q < c.revealed;
            const Rgb in = At(onRing(3, quarters[q])), out = At(onRing(-3, quarters[q]));
            EXPECT_TRUE(Near(in, shown ? white : Background)) << "inside, quarter " << q << ": " << Show(in);
            EXPECT_TRUE(Near(out, shown ? Background : white))
                << "outside, quarter " << q << ": " << Show(out);
        }
        // The quad's corner lies outside the round picture: never inside the mask.
        EXPECT_TRUE(Near(At({1.9f, 4.9f}), Background)) << Show(At({1.9f, 4.9f}));
        // The same corner of the lower ring, at the edge of its quad. Being outside the mask it
        // stays white at each progress, even at a cut-off of 0.
        EXPECT_TRUE(Near(At({1.9f, -1.1f}), white)) << Show(At({1.9f, -1.1f}));
        // Counted after each of the cut-offs, so a composition kept for an earlier one would push
        // it above 2.
        EXPECT_EQ(renderer->Masks().Count(), 2u) << "one composition per ring, the old cut-off freed";
    }
}

TEST_F(SdlRendererTest, PicturedMasksKeepFlipsAndFallBackToTheirQuad) {
    LogCapture log;
    // An opaque picture over x -2..0 cuts a flipped sprite (blue left, green right) at its middle.
    GameObject& cut = world.CreateObject("cut");
    cut.GetTransform().SetLocalXY({-1, 4});
    auto& opaque = cut.AddComponent<SpriteMask>();
    opaque.SetSprite("shapes/white");
    opaque.SetSize({2, 2});
    // The sprite covers x -2 to 2 and the mask only -2 to 0, so just its left half may show, which
    // is blue once flipped.
    SpriteRenderer& flipped = Sprite("flipped", "shapes/halves", {0, 4}, {4, 1});
    flipped.SetFlipX(true);
    flipped.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    // A mask whose picture is missing is its whole quad, x -2..0 again.
    GameObject& lost = world.CreateObject("lost");
    lost.GetTransform().SetLocalXY({-1, -2});
    auto& missing = lost.AddComponent<SpriteMask>();
    missing.SetSprite("shapes/lost-mask");
    // With no picture there is no alpha to compare, so even this high cut-off must not shrink the
    // quad.
    missing.SetAlphaCutoff(0.9f);
    missing.SetSize({2, 2});
    Sprite("under lost", "shapes/red", {0, -2}, {4, 1})
        .SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Draw();
    Draw();

    EXPECT_TRUE(Near(At({-1.5f, 4}), {0, 0, 255})) << "flipped: blue on the left, " << Show(At({-1.5f, 4}));
    // Blue again right up to the cut. Had the whole picture been squeezed into the visible part,
    // this point would be green.
    EXPECT_TRUE(Near(At({-0.5f, 4}), {0, 0, 255})) << Show(At({-0.5f, 4}));
    EXPECT_TRUE(Near(At({1.0f, 4}), Background)) << "cut beyond the mask: " << Show(At({1.0f, 4}));
    // This point and the next lie 5 pixels inside the quad's left and right edges, showing that
    // its full width counts.
    EXPECT_TRUE(Near(At({-1.9f, -2}), {255, 0, 0})) << "the quad's edge: " << Show(At({-1.9f, -2}));
    EXPECT_TRUE(Near(At({-0.1f, -2}), {255, 0, 0})) << Show(At({-0.1f, -2}));
    EXPECT_TRUE(Near(At({1.0f, -2}), Background)) << Show(At({1.0f, -2}));
    // Still a single line after two frames.
    EXPECT_EQ(log.Count("shapes/lost-mask.svg"), 1) << "one line names the missing picture";
}

}  // namespace
}  // namespace pv
