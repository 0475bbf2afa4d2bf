/*
 * Renders the UI into a small offscreen picture and checks actual pixels: partly filled images,
 * the stacking of elements and canvases, group fading and coloured text. Each test builds elements
 * in canvas units, calls Draw for a picture and samples it in pixels, so positions shrink by six
 * between set-up and check. Captured rows run from the top while canvas heights run from the
 * bottom, which is why the point probes flip y.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/render/OffscreenRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiText.h"

using namespace engine;

namespace {

// A 320x180 offscreen screen: one canvas unit is 1/6 of a pixel.
struct UiDrawTest : test_ui::UiFixture {
    // The base set-up comes first because it makes the canvas at 1920x1080; SetScreen then shrinks
    // the screen to match the renderer's picture, for a scale of sqrt(1/6 * 1/6).
    void SetUp() override {
        UiFixture::SetUp();
        renderer = std::make_unique<OffscreenRenderer>(320, 180);
        Renderer::SetCurrent(renderer.get());
        SetScreen(320, 180);
    }
    void TearDown() override {
        // The current renderer is a raw pointer to an object this fixture owns, so it is cleared
        // before reset destroys that object.
        Renderer::SetCurrent(nullptr);
        renderer.reset();
        UiFixture::TearDown();
    }
    // Draws one frame of UI on black and returns the picture (rows from the top).
    Image Draw() {
        // No app frame is stepped here: the picture shows whatever the elements hold at the moment
        // of the call.
        renderer->BeginFrame(Color::black());
        UiSystem::current()->Render();
        return renderer->Capture();
    }
    // Whether the pixel at (x, y), y from the bottom, is lit.
    static bool Lit(const Image& img, int x, int y) { return img.GetPixel(x, img.height() - 1 - y).r > 0.5f; }
    std::unique_ptr<OffscreenRenderer> renderer;
};

TEST_F(UiDrawTest, FillAmountDrawsOnlyTheFilledPart) {
    Entity* e = CreateUiElement(canvas->entity(), "bar");
    e->GetComponent<RectTransform>()->StretchToParent();
    auto* img = e->AddComponent<UiImage>();
    img->SetType(UiImage::Type::Filled);

    // Probes sit a few pixels to either side of an expected edge, or in the middle of a quadrant
    // for the radial fills.
    struct Probe {
        int x, y;  // pixels, from the bottom-left
        bool lit;
    };
    struct Case {
        const char* name;
        UiImage::FillMethod method;
        // Read together with method: Left and Right go with horizontal fills, Bottom with the
        // vertical one, and the Radial values with discs.
        int origin;
        bool clockwise;
        float amount;
        std::vector<Probe> probes;
    };
    // Edges follow from the 320x180 picture: a left quarter ends at x = 80, between probes 75 and
    // 85; a bottom third ends at y = 60, between 55 and 65.
    const std::vector<Case> cases = {
        {"left quarter",
         UiImage::FillMethod::Horizontal,
         UiImage::Left,
         true,
         0.25f,
         {{10, 90, true}, {75, 90, true}, {85, 90, false}, {300, 90, false}}},
        {"right half",
         UiImage::FillMethod::Horizontal,
         UiImage::Right,
         true,
         0.5f,
         {{150, 90, false}, {170, 90, true}, {310, 10, true}}},
        {"bottom third",
         UiImage::FillMethod::Vertical,
         UiImage::Bottom,
         true,
         1.0f / 3,
         {{160, 10, true}, {160, 55, true}, {160, 65, false}}},
        {"quarter disc clockwise from the top",
         UiImage::FillMethod::Radial360,
         UiImage::RadialTop,
         true,
         0.25f,
         {{240, 135, true}, {80, 135, false}, {240, 45, false}, {80, 45, false}}},
        {"three quarters anticlockwise from the right",
         UiImage::FillMethod::Radial360,
         UiImage::RadialRight,
         false,
         0.75f,
         {{240, 135, true}, {80, 135, true}, {80, 45, true}, {240, 45, false}}},
        {"nothing",
         UiImage::FillMethod::Horizontal,
         UiImage::Left,
         true,
         0,
         {{5, 5, false}, {160, 90, false}}},
    };
    // One image serves all the cases, so each pass sets all four fill values and inherits nothing
    // from the case before.
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        Image pic = Draw();
        // The probe coordinates assume this width, so a picture of another size ends the test
        // here.
        ASSERT_EQ(pic.width(), 320);
        for (const Probe& p : c.probes)
            EXPECT_EQ(Lit(pic, p.x, p.y), p.lit) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(UiDrawTest, HierarchyOrderGroupsAndSortingDecideWhatShows) {
    // A red panel with a green child; a blue canvas sorted above covers the right half.
    Entity* panel = CreateUiElement(canvas->entity(), "panel");
    panel->GetComponent<RectTransform>()->StretchToParent();
    panel->AddComponent<UiImage>()->SetColor(Color::red());
    Entity* child = CreateUiElement(panel, "child", {0, 0}, {600, 600});
    child->AddComponent<UiImage>()->SetColor({0, 1, 0, 1});
    Canvas* top = CreateCanvas(scene(), "Top", 10);
    Entity* cover = CreateUiElement(top->entity(), "cover");
    auto* coverRt = cover->GetComponent<RectTransform>();
    // Anchors from the middle to the right edge with no size delta cover exactly x = 160 to 320 in
    // pixels.
    coverRt->SetAnchors({0.5f, 0}, {1, 1});
    coverRt->SetSizeDelta({0, 0});
    cover->AddComponent<UiImage>()->SetColor({0, 0, 1, 1});
    // Made first but sorted lowest: drawn under everything.
    canvas->sortingOrder = 1;
    Canvas* under = CreateCanvas(scene(), "Under", 0);
    Entity* full = CreateUiElement(under->entity(), "full");
    full->GetComponent<RectTransform>()->StretchToParent();
    full->AddComponent<UiImage>()->SetColor(Color::white());

    Image pic = Draw();
    auto at = [&](int x, int y) { return pic.GetPixel(x, pic.height() - 1 - y); };
    EXPECT_EQ(at(20, 20), Color::red());
    // The child's 600 units are 100 pixels, so it spans x = 110 to 210. This probe lies inside it
    // but left of the blue cover at 160, and shows that a child is drawn over its parent.
    EXPECT_EQ(at(140, 90), (Color{0, 1, 0, 1}));
    EXPECT_EQ(at(250, 90), (Color{0, 0, 1, 1}));

    // A faded group: half the panel's red over the white below.
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    pic = Draw();
    Color c = at(20, 20);
    // Red is 0.5 * 1 + 0.5 * 1 = 1 and green is 0.5 * 0 + 0.5 * 1 = 0.5, the even mix of red over
    // white.
    EXPECT_NEAR(c.r, 1.0f, 0.02f);
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
}

TEST_F(UiDrawTest, TextDrawsInsideItsRectangleInItsColours) {
    Entity* e = CreateUiElement(canvas->entity(), "label", {-480, 0}, {960, 540});  // the left half
    auto* text = e->AddComponent<UiText>();
    // Comes to 50 pixels on this screen, large enough for strokes with solid interiors to sample.
    text->fontSize = 300;
    struct Case {
        const char* text;
        Color expected;
    };
    const std::vector<Case> cases = {
        {"HH", Color::white()},
        {"<color=#ff0000>HH</color>", Color::red()},
        {"<color=#00ff00>H<br>H</color>", {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        text->SetText(c.text);
        Image pic = Draw();
        int inside = 0, outside = 0;
        Color brightest = Color::black();
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                Color p = pic.GetPixel(x, y);
                float level = p.r + p.g + p.b;
                // Skips the black background and the faintest edge pixels, so neither counts as
                // text.
                if (level < 0.3f) continue;
                (x < 160 ? inside : outside)++;
                // Smoothed glyph edges blend towards black, so the brightest pixel is the one that
                // carries the text's full colour.
                if (level > brightest.r + brightest.g + brightest.b) brightest = p;
            }
        EXPECT_GT(inside, 100) << c.text;
        // The rectangle ends at canvas x = 960, which is pixel 160; one lit pixel beyond it means
        // the text spilled out.
        EXPECT_EQ(outside, 0) << c.text;
        EXPECT_NEAR(brightest.r, c.expected.r, 0.05f) << c.text;
        EXPECT_NEAR(brightest.g, c.expected.g, 0.05f) << c.text;
        EXPECT_NEAR(brightest.b, c.expected.b, 0.05f) << c.text;
    }
}

}  // namespace
