/*
 * Checks how anchors, pivots, offsets and sizes become rectangles, in canvas units and in screen
 * pixels, and how tweens drive those same values. Elements hang from the fixture's canvas, and
 * fixed expectations are worked out from its centre at (960, 540). Rectangles are read straight
 * after a setter, with no frame in between, so the layout has to answer with current values. A new
 * window size, in contrast, is followed by one frame before the rectangles are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/ui/UiFixture.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {

struct RectLayoutTest : test_ui::UiFixture {};

// Compares within a hundredth of a unit, because scaling by a square root leaves rounding error;
// what labels the failing case.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

TEST_F(RectLayoutTest, AnchorsAndPivotsUnderTwoWindowSizes) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // Expected rectangle in canvas units (origin bottom-left) for a canvas of size W x H.
        std::function<Rect(float W, float H)> expected;
    };
    const std::vector<Case> cases = {
        {"centred, pivot bottom-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 20},
         {100, 50},
         [](float W, float H) {
             return Rect{W / 2 + 10, H / 2 + 20, 100, 50};
         }},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 80},
         [](float W, float H) {
             // The pivot point lies 10 in from the corner, at (W - 10, H - 10). It is also the
             // rectangle's own top-right corner, so the full 200 and 80 come off as well.
             return Rect{W - 210, H - 90, 200, 80};
         }},
        {"bottom edge stretched, 20 in from each side",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {-40, 60},
         [](float W, float) {
             // On a stretched axis the size delta is added to the anchor span: W - 40 wide about W
             // / 2 leaves 20 at each side.
             return Rect{20, 5, W - 40, 60};
         }},
        {"full stretch with a 10 margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         [](float W, float H) {
             return Rect{10, 10, W - 20, H - 20};
         }},
    };
    // 16:9 at the reference size, then a squarer window (the scale blends width and height).
    for (Vector2 screen : {Vector2{1920, 1080}, Vector2{1280, 1024}}) {
        SetScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
        StepFrames(1);
        float k = canvas->scaleFactor();
        // Geometric mean of the two ratios to the reference size: 1280x1024 gives sqrt(0.667 *
        // 0.948), about 0.795.
        float expectedK = std::sqrt((screen.x / 1920) * (screen.y / 1080));
        EXPECT_NEAR(k, expectedK, 1e-4f);
        Vector2 cs = canvas->canvasSize();
        for (const Case& c : cases) {
            Entity* e = CreateUiElement(canvas->entity(), c.name);
            auto* rt = e->GetComponent<RectTransform>();
            rt->SetAnchors(c.anchorMin, c.anchorMax);
            rt->SetPivot(c.pivot);
            rt->SetSizeDelta(c.sizeDelta);
            rt->SetAnchoredPosition(c.anchored);
            Rect want = c.expected(cs.x, cs.y);
            ExpectRect(rt->canvasRect(), want, c.name);
            ExpectRect(rt->screenRect(), Rect{want.x * k, want.y * k, want.width * k, want.height * k},
                       c.name);
            Destroy(e);
        }
        StepFrames(1);
    }
}

TEST_F(RectLayoutTest, ChildrenFollowTheirParentAndTheScreen) {
    Entity* panel = CreateUiElement(canvas->entity(), "panel", {0, 0}, {800, 400});
    Entity* bar = CreateUiElement(panel, "bar");
    auto* barRt = bar->GetComponent<RectTransform>();
    barRt->SetAnchors({0, 1}, {1, 1});  // across the panel's top
    barRt->SetPivot({0.5f, 1});
    barRt->SetSizeDelta({0, 50});
    barRt->SetAnchoredPosition({0, 0});
    // The panel spans 560 to 1360 across and 340 to 740 up, so a bar 50 high hung from its top
    // starts at 690.
    ExpectRect(barRt->canvasRect(), {560, 690, 800, 50}, "under the panel");

    // Resizing the parent carries the stretched child along at once.
    panel->GetComponent<RectTransform>()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
    ExpectRect(barRt->canvasRect(), {460, 690, 1000, 50}, "wider panel");
    barRt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(barRt->canvasRect().width, 300, 0.01f);
    // The anchors still span the parent's 1000, so a width of 300 is stored as 300 - 1000.
    EXPECT_NEAR(barRt->sizeDelta().x, -700, 0.01f);

    // A window resize keeps anchored positions; screen pixels scale with the canvas.
    SetScreen(960, 540);
    StepFrames(1);
    // Both window sides halve, so the scale is 0.5 and the canvas stays 1920x1080. The bar, 300
    // wide about 960, starts at 810.
    ExpectRect(barRt->canvasRect(), {810, 690, 300, 50}, "after resize");
    ExpectRect(barRt->screenRect(), {405, 345, 150, 25}, "after resize, pixels");
}

TEST_F(RectLayoutTest, TransformScaleAndMovesComposeWithTheLayout) {
    Entity* e = CreateUiElement(canvas->entity(), "e", {100, 0}, {200, 100});
    auto* rt = e->GetComponent<RectTransform>();
    e->transform().SetLocalScale({2, 2, 1});
    // The pivot stays at (1060, 540) while 200x100 doubles around it, so the corner is at 1060 -
    // 200 and 540 - 100.
    ExpectRect(rt->canvasRect(), {860, 440, 400, 200}, "scaled about the pivot");
    // Moving the transform directly is moving the anchored position.
    e->transform().SetLocalPosition({-50, 30, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-50, 30}));
}

TEST_F(RectLayoutTest, AnchorTweensPlaceAtOnceWhenInstantAndEndExactly) {
    Entity* e = CreateUiElement(canvas->entity(), "e", {0, 0}, {100, 100});
    auto* rt = e->GetComponent<RectTransform>();
    bool arrived = false;
    TweenAnchorPos(*rt, {-220, 295}, 0);
    // Visible in the same frame, before any step.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-220, 295}));
    ExpectRect(rt->canvasRect(), {960 - 220 - 50, 540 + 295 - 50, 100, 100}, "instant tween");

    TweenAnchorPosX(*rt, 0, 0.3f)->OnComplete([&] { arrived = true; });
    StepSeconds(0.15f);
    // Half way in time, the test asks just for a value strictly between the ends, so it holds for
    // different easing curves.
    EXPECT_GT(rt->anchoredPosition().x, -220);
    EXPECT_LT(rt->anchoredPosition().x, 0);
    EXPECT_EQ(rt->anchoredPosition().y, 295);
    // Brings the total to 0.35 s, past the 0.3 s duration. The exact comparison below requires the
    // tween to land on its target, not merely near it.
    StepSeconds(0.2f);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{0, 295}));

    TweenSize(*rt, {300, 40}, 0.2f);
    auto* img = e->AddComponent<UiImage>();
    TweenFade(*img, 0.25f, 0.2f);
    StepSeconds(0.3f);
    EXPECT_EQ(rt->sizeDelta(), (Vector2{300, 40}));
    EXPECT_EQ(img->alpha(), 0.25f);
}

}  // namespace
