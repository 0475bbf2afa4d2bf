/*
 * Checks camera conversions against hand-worked points and against their own inverses, then the
 * order in which a draw list runs its callbacks. Each callback appends its id to one vector, so
 * that vector records the order drawn. Sorting layers are shared by the whole process, so the list
 * case sets its own names first and clears them last.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera2D.h"
#include "platform/render/DrawList.h"

using namespace engine;

namespace {
// A failure is reported at a line in here, so the label is what tells which call it came from.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}
}  // namespace

TEST(CameraTest, KnownPointsOfTheView) {
    // The size is half the view's height: 1080 pixels over 2 * 5 units gives 108 per unit.
    Camera2D cam({0, 0, -10}, 5, {1920, 1080});
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 108);
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {960, 540, 10}, "centre");
    ExpectNear(cam.WorldToScreenPoint({0, 5, 0}), {960, 1080, 10}, "top edge: y up on screen");
    ExpectNear(cam.ScreenToWorldPoint({0, 0, 0}), {-5 * 16.0f / 9.0f, -5, -10}, "screen origin is bottom-left");
    ExpectNear(cam.ViewportToWorldPoint({1, 1, 0}), {5 * 16.0f / 9.0f, 5, -10}, "viewport top-right");
    ExpectNear(cam.ViewportToScreenPoint({0.5f, 0.25f, 3}), {960, 270, 3}, "viewport to screen");
    Rect w = cam.worldRect();
    EXPECT_NEAR(w.width, 10 * 16.0f / 9.0f, 1e-4f);
    // The right edge is at 5 * 16 / 9 = 8.89: a rectangle starting at 8.8 just overlaps it, one at
    // 9.0 misses.
    EXPECT_TRUE(cam.Sees({8.8f, 0, 1, 1}));
    EXPECT_FALSE(cam.Sees({9.0f, 0, 1, 1}));
}

TEST(CameraTest, ConversionsRoundTrip) {
    struct Case {
        Vector3 pos;
        float size;
        Vector2 screen;
    } cams[] = {{{0, 0, -10}, 5, {1920, 1080}}, {{12.5f, -3, -10}, 7.5f, {1000, 562}}, {{-4, 40, -1}, 2, {333, 777}}};
    // The last point is outside all three views, so a conversion that clamped to the screen would
    // fail.
    const Vector3 points[] = {{0, 0, 0}, {3.25f, -1.5f, 0}, {-100, 55, 2}};
    for (const Case& c : cams) {
        Camera2D cam(c.pos, c.size, c.screen);
        for (Vector3 p : points) {
            ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p)), p, "world-screen-world");
            ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p)), p, "world-viewport-world");
            Vector3 s{p.x + 400, p.y + 300, 5};
            ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, "screen-world-screen");
        }
    }
}

TEST(DrawListTest, SortsByLayerThenOrderThenSubmission) {
    SortingLayers::Set({"Background", "Default", "Foreground"});
    DrawList list;
    std::vector<int> drawn;
    auto draw = [](void* o, void* ctx) { static_cast<std::vector<int>*>(ctx)->push_back(*static_cast<int*>(o)); };
    int ids[6] = {0, 1, 2, 3, 4, 5};
    const int fg = SortingLayers::IndexOf("Foreground"), bg = SortingLayers::IndexOf("Background"),
              def = SortingLayers::IndexOf("Default");
    list.Add(fg, 0, draw, &ids[0]);
    list.Add(def, 5, draw, &ids[1]);
    list.Add(def, -2, draw, &ids[2]);
    list.Add(bg, 100, draw, &ids[3]);
    list.Add(def, 5, draw, &ids[4]);  // ties with 1: after it
    list.Add(SortingLayers::IndexOf("NoSuchLayer"), 0, draw, &ids[5]);  // unknown: the default layer
    list.Sort();
    list.Draw(&drawn);
    // Layer beats order: 3 comes first despite its 100. Inside the default layer the orders run
    // -2, 0, 5, 5.
    EXPECT_EQ(drawn, (std::vector<int>{3, 2, 5, 1, 4, 0}));
    SortingLayers::Set({});
    EXPECT_EQ(SortingLayers::names(), std::vector<std::string>{"Default"});
}
