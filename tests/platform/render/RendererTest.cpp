/*
 * Draws small scenes into an offscreen target and compares single pixels of the result with
 * colours worked out by hand. A scene runs from BeginFrame, which clears to a colour, through the
 * draw calls to EndFrame, and Capture then hands back the game view as an Image. Probes are given
 * in screen coordinates, where y grows upward from the bottom of the view, while output
 * coordinates grow downward from the top of the whole output. The view is fitted to 16:9 unless
 * SetAspect(0) turns that off, so an output of another shape gives a smaller view.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/render/OffscreenRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTestUtil.h"
#include "support/TestApp.h"

using namespace engine;
using render_test::Near;
using render_test::ScreenPixel;

namespace {
// Unlike the black of the bars, and with three unequal channels, so a swapped channel shows up as
// a wrong colour.
const Color kBackground(0.2f, 0.3f, 0.4f);

// A 2x1 picture: red on the left, blue on the right.
std::shared_ptr<Texture> RedBlue() {
    Image img(2, 1);
    img.SetPixel(0, 0, Color(1, 0, 0));
    img.SetPixel(1, 0, Color(0, 0, 1));
    auto t = Texture::Create(std::move(img));
    // With filtering on, the two texels would blend between their centres and a probe near the
    // seam would read a mixture.
    t->smooth = false;
    return t;
}
}  // namespace

TEST(RendererTest, ViewportKeepsTheGameAspectWithBars) {
    struct Case {
        int w, h;
        float aspect;
        Rect want;
    } cases[] = {
        {1000, 1000, 16.0f / 9.0f, {0, 219, 1000, 562}},   // letterbox, centred
        {1920, 1080, 16.0f / 9.0f, {0, 0, 1920, 1080}},    // exact fit
        {2000, 1000, 16.0f / 9.0f, {111, 0, 1777, 1000}},  // pillarbox
        {800, 600, 0, {0, 0, 800, 600}},                   // no aspect: the whole output
    };
    for (const Case& c : cases) {
        // Fractions are dropped: 1000 / (16/9) = 562.5 gives a height of 562, and the bar is (1000
        // - 562) / 2 = 219. For 2000x1000 the width 1777.8 becomes 1777 and the side bar 111.5
        // becomes 111.
        Rect v = Renderer::ComputeViewport(c.w, c.h, c.aspect);
        EXPECT_EQ(v, c.want) << c.w << "x" << c.h << " -> " << v.x << "," << v.y << " " << v.width << "x" << v.height;
    }
}

TEST(RendererTest, BarsAreBlackAndTheViewMapsFromTheOutput) {
    OffscreenRenderer r(400, 400);
    // 400 / (16/9) = 225 rows of view, and (400 - 225) / 2 = 87.5 becomes a top bar of 87. The
    // mappings below rest on these numbers.
    ASSERT_EQ(r.viewport(), Rect(0, 87, 400, 225));
    r.BeginFrame(kBackground);
    r.EndFrame();
    // The screenshot is the game view only; the whole output has the bars.
    Image view = r.Capture();
    EXPECT_EQ(view.width(), 400);
    EXPECT_EQ(view.height(), 225);
    EXPECT_TRUE(Near(view.GetPixel(200, 100), kBackground));
    // Output pixel (0, bottom of the view) is screen (0, 0).
    EXPECT_EQ(r.OutputToScreen({0, 87 + 225}), Vector2(0, 0));
    // Output row 87 is the top edge of the view, so its screen y is the full view height, 225. x
    // passes through unchanged because the view starts at column 0.
    EXPECT_EQ(r.OutputToScreen({10, 87}), Vector2(10, 225));
}

TEST(RendererTest, PrimitivesCoverTheirShapeAndNothingElse) {
    const Color c(1, 0.5f, 0);
    struct Case {
        const char* name;
        std::function<void(Renderer&)> draw;
        // Outside points sit close to the shape, to catch one drawn as its bounding box. For the
        // circle of radius 20, (112, 72) is about 17 from the centre and (116, 76) about 22.6, yet
        // both lie within the enclosing square.
        Vector2 inside, outside;
    } cases[] = {
        {"rect", [&](Renderer& r) { r.FillRect({20, 30, 40, 20}, c); }, {40, 40}, {40, 55}},
        {"circle", [&](Renderer& r) { r.FillCircle({100, 60}, 20, c); }, {112, 72}, {116, 76}},
        {"polygon",
         [&](Renderer& r) {
             // The slanted edge is the line x + y = 210: the probe (160, 30) sums to 190 and is
             // inside, (180, 50) sums to 230 and is outside.
             Vector2 tri[3] = {{150, 20}, {190, 20}, {150, 60}};
             r.FillConvexPolygon(tri, 3, c);
         },
         {160, 30},
         {180, 50}},
        {"polyline",
         [&](Renderer& r) {
             Vector2 pts[3] = {{20, 100}, {80, 100}, {80, 140}};
             LineStyle s;
             // Half of the width lies on each side of the path, so the stretch at y = 100 covers y
             // 96 to 104: the probe at 102 is in it, the one at 110 is not.
             s.startWidth = s.endWidth = 8;
             s.startColor = s.endColor = c;
             r.DrawPolyline(pts, 3, s);
         },
         {50, 102},
         {50, 110}},
        {"ring", [&](Renderer& r) { r.DrawCircle({150, 120}, 20, c, 6); }, {170, 120}, {150, 120}},
    };
    for (const Case& k : cases) {
        // A new target for each shape keeps earlier ones out of the picture, and 320x180 is
        // exactly 16:9, so there are no bars.
        OffscreenRenderer r(320, 180);
        r.BeginFrame(kBackground);
        k.draw(r);
        r.EndFrame();
        Image img = r.Capture();
        EXPECT_TRUE(Near(ScreenPixel(img, int(k.inside.x), int(k.inside.y)), c)) << k.name << " inside";
        EXPECT_TRUE(Near(ScreenPixel(img, int(k.outside.x), int(k.outside.y)), kBackground)) << k.name << " outside";
    }
}

TEST(RendererTest, TranslucentPolylineCornersAreNotDoubleBlended) {
    OffscreenRenderer r(200, 200);
    r.BeginFrame(Color::black());
    Vector2 pts[3] = {{20, 50}, {100, 50}, {100, 150}};
    LineStyle s;
    s.startWidth = s.endWidth = 16;
    // Half-transparent white over black gives 0.5. A spot painted twice would reach 0.75, far
    // outside the 0.03 tolerance.
    s.startColor = s.endColor = Color(1, 1, 1, 0.5f);
    r.DrawPolyline(pts, 3, s);
    r.EndFrame();
    Image img = r.Capture();
    Color straight = ScreenPixel(img, 50, 50);
    EXPECT_TRUE(Near(straight, Color(0.5f, 0.5f, 0.5f), 0.03f));
    // Inside the corner, where the two segments meet.
    EXPECT_TRUE(Near(ScreenPixel(img, 103, 47), straight, 0.03f));
    // This point lies in both 16-wide segments, so it shows double blending; (103, 47) above is
    // past the end of both, so it shows whether the join is filled.
    EXPECT_TRUE(Near(ScreenPixel(img, 97, 53), straight, 0.03f));
}

TEST(RendererTest, TexturedQuadsTurnCounterClockwiseAndFlipInPlace) {
    auto tex = RedBlue();
    struct Case {
        float rotation;
        uint8_t flip;
        Vector2 probe;  // a point in the left (or turned) half
        Color want;
    } cases[] = {
        {0, kFlipNone, {90, 100}, Color(1, 0, 0)},
        {0, kFlipX, {90, 100}, Color(0, 0, 1)},
        {90, kFlipNone, {100, 90}, Color(1, 0, 0)},  // the left half turns down
        {90, kFlipNone, {100, 110}, Color(0, 0, 1)},
    };
    for (const Case& k : cases) {
        // The view is only 112 high here, so the quad's top rows, y 112 to 120, are cut off; the
        // highest probe, y = 110, is still visible.
        OffscreenRenderer r(200, 200);
        r.BeginFrame(kBackground);
        // The empty source rect takes the whole picture. The quad spans 80 to 120 both ways around
        // its centre pivot, so the left half is centred 10 to the left, and a quarter turn
        // counter-clockwise moves that centre to (100, 90).
        r.DrawTexture(*tex, {}, {100, 100}, {40, 40}, k.rotation, {0.5f, 0.5f}, k.flip);
        r.EndFrame();
        EXPECT_TRUE(Near(ScreenPixel(r.Capture(), int(k.probe.x), int(k.probe.y)), k.want))
            << "rotation " << k.rotation << " flip " << int(k.flip);
    }
}

TEST(RendererTest, TintAlphaAndAdditiveBlending) {
    Image white(4, 4, Color::white());
    Texture tex(white);
    OffscreenRenderer r(100, 100);
    r.SetAspect(0);
    r.BeginFrame(Color::black());
    r.DrawTexture(tex, {}, {25, 50}, {20, 20}, 0, {0.5f, 0.5f}, kFlipNone, Color(1, 0, 0, 0.5f));
    // Added twice on purpose: 0.25 + 0.25 = 0.5 on black, whereas an opaque overwrite would stay
    // at 0.25.
    r.FillRect({60, 40, 20, 20}, Color(0.25f, 0.25f, 0.25f), BlendMode::Additive);
    r.FillRect({60, 40, 20, 20}, Color(0.25f, 0.25f, 0.25f), BlendMode::Additive);
    r.EndFrame();
    Image img = r.Capture();
    EXPECT_TRUE(Near(ScreenPixel(img, 25, 50), Color(0.5f, 0, 0)));
    EXPECT_TRUE(Near(ScreenPixel(img, 70, 50), Color(0.5f, 0.5f, 0.5f)));
}

TEST(RendererTest, ClipLimitsDrawingAndNestedClipsIntersect) {
    OffscreenRenderer r(100, 100);
    // At 16:9 the view would be only 56 high and the probes at y 70 and 95 would fall outside it.
    r.SetAspect(0);
    r.BeginFrame(Color::black());
    r.PushClip({0, 0, 50, 100});
    // This clip spans x 25 to 100 and y 0 to 50; cut with the outer one, only x 25 to 50 and y 0
    // to 50 stay drawable. Each black probe below lies outside at least one of the two.
    r.PushClip({25, 0, 75, 50});
    r.FillRect({0, 0, 100, 100}, Color::white());
    r.PopClip();
    r.PopClip();
    r.FillRect({90, 90, 10, 10}, Color::red());  // no clip any more
    r.EndFrame();
    Image img = r.Capture();
    EXPECT_TRUE(Near(ScreenPixel(img, 30, 20), Color::white()));
    EXPECT_TRUE(Near(ScreenPixel(img, 10, 20), Color::black()));
    EXPECT_TRUE(Near(ScreenPixel(img, 30, 70), Color::black()));
    EXPECT_TRUE(Near(ScreenPixel(img, 70, 20), Color::black()));
    EXPECT_TRUE(Near(ScreenPixel(img, 95, 95), Color::red()));
}

TEST(RendererTest, TexturesUploadAgainAfterEditsAndOnANewRenderer) {
    auto tex = Texture::Create(Image(4, 4, Color::red()));
    OffscreenRenderer r(64, 64);
    // Draws a complete frame with the same texture object, so a stale copy on the renderer shows
    // as the old colour in the centre.
    auto drawCentre = [&](Renderer& rr) {
        rr.BeginFrame(Color::black());
        rr.DrawTexture(*tex, {}, {32, 32}, {16, 16});
        rr.EndFrame();
        return ScreenPixel(rr.Capture(), 32, 32);
    };
    EXPECT_TRUE(Near(drawCentre(r), Color::red()));
    tex->EditImage().Fill(Color(0, 1, 0));
    EXPECT_TRUE(Near(drawCentre(r), Color(0, 1, 0)));
    // A recreated target frees the old copies; the texture must notice and upload again.
    r.Resize(64, 64);
    EXPECT_TRUE(Near(drawCentre(r), Color(0, 1, 0)));
    // One texture now serves two live renderers in turn; going back to the first must work as well
    // as going to the second.
    OffscreenRenderer other(64, 64);
    EXPECT_TRUE(Near(drawCentre(other), Color(0, 1, 0)));
    EXPECT_TRUE(Near(drawCentre(r), Color(0, 1, 0)));
}

TEST(RendererTest, ScreenshotIsAReloadablePng) {
    testing_support::TempDir dir;
    OffscreenRenderer r(160, 90);
    r.BeginFrame(kBackground);
    // Fills the bottom left quarter only, so a picture saved upside down would fail the probe at
    // (10, 10).
    r.FillRect({0, 0, 80, 45}, Color(1, 1, 0));
    r.EndFrame();
    std::string path = (dir.path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(r.SaveScreenshot(path, &error)) << error;
    auto back = Image::LoadPNG(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 160);
    EXPECT_EQ(back->height(), 90);
    EXPECT_TRUE(Near(ScreenPixel(*back, 10, 10), Color(1, 1, 0)));
    EXPECT_TRUE(Near(ScreenPixel(*back, 150, 80), kBackground));

    // Saving does not create folders: it returns false and puts the path in the error text.
    EXPECT_FALSE(r.SaveScreenshot((dir.path() / "missing" / "shot.png").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}
