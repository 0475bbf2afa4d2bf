#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/render/ImageFilters.h"
#include "platform/render/Painter.h"
#include "platform/render/Texture.h"
#include "platform/render/RenderTestUtil.h"

using namespace engine;
using render_test::Near;

namespace {
float AlphaAt(const Image& img, int x, int y) { return img.GetPixel(x, y).a; }
}  // namespace

TEST(PainterTest, EdgesGetPartialCoverage) {
    for (int ss : {1, 2, 4}) {
        Painter p(64, 64, ss);
        p.FillCircle({32.25f, 32}, 20, Color::white());  // rims a quarter into pixels 12 and 52
        // Half a column: the coverage is the covered fraction, whatever the sample rate.
        p.FillRect({50.5f, 10, 4, 10}, Color::white());
        Image img = p.ToImage();
        EXPECT_FLOAT_EQ(AlphaAt(img, 32, 32), 1.0f) << ss;
        EXPECT_FLOAT_EQ(AlphaAt(img, 2, 2), 0.0f) << ss;
        EXPECT_NEAR(AlphaAt(img, 50, 15), 0.5f, 0.02f) << ss;
        EXPECT_NEAR(AlphaAt(img, 52, 15), 1.0f, 0.01f) << ss;
        // Somewhere on the rim the circle is neither in nor out.
        int partial = 0;
        for (int x = 0; x < 64; ++x) {
            float a = AlphaAt(img, x, 32);
            if (a > 0.05f && a < 0.95f) ++partial;
        }
        EXPECT_EQ(partial, 2) << "one soft pixel each side at supersample " << ss;
    }
}

TEST(PainterTest, FillRulesDecideNestedContours) {
    // Two squares wound the same way, one inside the other.
    Path nested;
    nested.AddRect({4, 4, 24, 24}).AddRect({12, 12, 8, 8});
    struct Case {
        FillRule rule;
        float centre;
    } cases[] = {{FillRule::NonZero, 1.0f}, {FillRule::EvenOdd, 0.0f}};
    for (const Case& c : cases) {
        Painter p(32, 32);
        p.Fill(nested, Color::white(), c.rule);
        Image img = p.ToImage();
        EXPECT_FLOAT_EQ(AlphaAt(img, 16, 16), c.centre) << int(c.rule);
        EXPECT_FLOAT_EQ(AlphaAt(img, 6, 6), 1.0f) << int(c.rule);
    }
}

TEST(PainterTest, ConcavePolygonLeavesItsNotchEmpty) {
    Painter p(40, 40);
    // A "U": the notch between the arms stays clear.
    p.FillPolygon({{5, 5}, {15, 5}, {15, 25}, {25, 25}, {25, 5}, {35, 5}, {35, 35}, {5, 35}}, Color::white());
    Image img = p.ToImage();
    EXPECT_FLOAT_EQ(AlphaAt(img, 20, 10), 0.0f);
    EXPECT_FLOAT_EQ(AlphaAt(img, 10, 10), 1.0f);
    EXPECT_FLOAT_EQ(AlphaAt(img, 20, 30), 1.0f);
}

TEST(PainterTest, TranslucentStrokesCoverCornersOnce) {
    Painter p(64, 64);
    p.StrokePolyline({{8, 32}, {32, 32}, {32, 8}, {56, 20}}, 8, Color(1, 1, 1, 0.5f));
    Image img = p.ToImage();
    float straight = AlphaAt(img, 20, 32);
    EXPECT_NEAR(straight, 0.5f, 0.01f);
    EXPECT_NEAR(AlphaAt(img, 32, 32), straight, 0.01f);  // the corner
    EXPECT_NEAR(AlphaAt(img, 32, 8), straight, 0.01f);   // the next corner
    EXPECT_NEAR(AlphaAt(img, 8, 33), straight, 0.01f);   // the round end cap
    EXPECT_FLOAT_EQ(AlphaAt(img, 20, 40), 0.0f);
}

TEST(PainterTest, CurvedStrokesFollowTheCurve) {
    Painter p(64, 64);
    p.StrokeQuadratic({4, 60}, {32, -20}, {60, 60}, 4, Color::white(), LineCap::Butt);
    p.StrokeCubic({4, 62}, {20, 40}, {44, 40}, {60, 62}, 2, Color::white(), LineCap::Butt);
    Image img = p.ToImage();
    // Quadratic midpoint: (32, 20); cubic midpoint: (32, 45.5).
    EXPECT_GT(AlphaAt(img, 32, 20), 0.9f);
    EXPECT_GT(AlphaAt(img, 32, 45), 0.9f);
    EXPECT_FLOAT_EQ(AlphaAt(img, 32, 32), 0.0f);
}

TEST(PainterTest, GradientsRunFromTheirStartToTheirEnd) {
    Painter p(64, 32);
    p.FillRect({0, 0, 64, 16}, Paint::Linear({0, 0}, {64, 0}, Color::red(), Color(0, 0, 1)));
    p.FillRect({0, 16, 64, 16}, Paint::Radial({32, 24}, 16, Color::white(), Color::black()));
    Image img = p.ToImage();
    EXPECT_TRUE(Near(img.GetPixel(0, 8), Color::red(), 0.03f));
    EXPECT_TRUE(Near(img.GetPixel(63, 8), Color(0, 0, 1), 0.03f));
    EXPECT_TRUE(Near(img.GetPixel(32, 8), Color(0.5f, 0, 0.5f), 0.03f));
    EXPECT_TRUE(Near(img.GetPixel(32, 24), Color::white(), 0.05f));
    EXPECT_TRUE(Near(img.GetPixel(60, 24), Color::black(), 0.03f));
}

TEST(PainterTest, TransformsPlaceShapes) {
    Painter p(64, 64);
    p.Save();
    p.Translate({32, 32});
    p.Rotate(90);  // clockwise on the picture: +x turns to +y (down)
    p.FillRect({4, -2, 20, 4}, Color::white());
    p.Restore();
    p.FillCircle({4, 4}, 2, Color::white());  // after Restore: untransformed
    Image img = p.ToImage();
    EXPECT_GT(AlphaAt(img, 32, 45), 0.9f);
    EXPECT_FLOAT_EQ(AlphaAt(img, 45, 32), 0.0f);
    EXPECT_GT(AlphaAt(img, 4, 4), 0.9f);
}

TEST(PainterTest, OutlinePassRingsTheShapeBehindIt) {
    Painter p(64, 64);
    p.FillCircle({32, 32}, 16, Color::white());
    p.OutlinePass(Color::black(), 3);
    Image img = p.ToImage();
    EXPECT_TRUE(Near(img.GetPixel(32, 32), Color::white()));          // the shape stays on top
    EXPECT_TRUE(Near(img.GetPixel(32 + 17, 32), Color::black()));     // just outside the rim
    EXPECT_LT(AlphaAt(img, 32 + 21, 32), 0.05f);                      // beyond the outline
    EXPECT_GT(AlphaAt(img, 32 + 18, 32), 0.9f);
}

TEST(PainterTest, GlowFadesWithDistance) {
    Painter p(96, 96);
    p.FillCircle({48, 48}, 10, Color::white());
    p.GlowPass(Color(1, 0.8f, 0.2f), 8);
    Image img = p.ToImage();
    // The rim is at 48 + 10.
    float near = AlphaAt(img, 48 + 11, 48), mid = AlphaAt(img, 48 + 15, 48), far = AlphaAt(img, 48 + 34, 48);
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    EXPECT_GT(mid, 0.05f);
    EXPECT_LT(far, 0.01f);
    EXPECT_TRUE(Near(img.GetPixel(48, 48), Color::white()));
}

TEST(PainterTest, DropShadowFallsOnTheOffsetSide) {
    Painter p(64, 64);
    p.FillRect({16, 16, 24, 24}, Color::white());
    p.DropShadowPass({6, 6}, 1, Color(0, 0, 0, 0.6f));
    Image img = p.ToImage();
    EXPECT_GT(AlphaAt(img, 44, 44), 0.4f);
    EXPECT_FLOAT_EQ(AlphaAt(img, 12, 12), 0.0f);
}

TEST(PainterTest, EraseCutsAndBehindPaintsUnderneath) {
    Painter p(32, 32);
    p.FillRect({0, 0, 32, 32}, Color::red());
    p.SetBlend(PaintBlend::Erase);
    p.FillCircle({16, 16}, 6, Color::white());
    p.SetBlend(PaintBlend::Behind);
    p.FillRect({0, 0, 16, 32}, Color(0, 0, 1));
    Image img = p.ToImage();
    EXPECT_TRUE(Near(img.GetPixel(13, 16), Color(0, 0, 1)));  // the hole, filled from behind
    EXPECT_FLOAT_EQ(AlphaAt(img, 19, 16), 0.0f);               // the hole where nothing is behind
    EXPECT_TRUE(Near(img.GetPixel(4, 4), Color::red()));       // red stays on top
}

TEST(PainterTest, TransparentPixelsTakeTheirNeighboursColour) {
    Painter p(16, 16);
    p.FillRect({0, 0, 8, 16}, Color(0, 1, 0));
    Image img = p.ToImage();
    Color beside = img.GetPixel(8, 8);
    EXPECT_FLOAT_EQ(beside.a, 0.0f);
    // No black fringe when the texture is filtered.
    EXPECT_TRUE(Near(beside.WithAlpha(1), Color(0, 1, 0)));
}

TEST(PainterTest, DrawImageComposesPictures) {
    Image src(2, 2, Color(1, 0, 0));
    Painter p(32, 32);
    p.DrawImage(src, {8, 8, 16, 16}, 0.5f);
    Image img = p.ToImage();
    EXPECT_TRUE(Near(img.GetPixel(16, 16), Color(1, 0, 0, 0.5f)));
    EXPECT_FLOAT_EQ(AlphaAt(img, 2, 2), 0.0f);
}

namespace {
// The most any channel differs (0..255) among what can be seen: every channel of a pixel that shows or
// that filtering mixes into one that shows (its neighbours), and only the alpha of the rest.
int MaxDifference(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 256;
    auto shows = [&](int x, int y) { return a.GetPixel(x, y).a > 0 || b.GetPixel(x, y).a > 0; };
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool seen = false;
            for (int dy = -1; dy <= 1 && !seen; ++dy)
                for (int dx = -1; dx <= 1 && !seen; ++dx) seen = shows(x + dx, y + dy);
            const uint8_t* p = a.data() + (static_cast<size_t>(y) * a.width() + x) * 4;
            const uint8_t* q = b.data() + (static_cast<size_t>(y) * b.width() + x) * 4;
            for (int k = seen ? 0 : 3; k < 4; ++k) worst = std::max(worst, std::abs(int(p[k]) - int(q[k])));
        }
    return worst;
}
}  // namespace

// Big pictures are painted a band of rows at a time; every kind of drawing and effect must come out as
// in the whole picture, also where a shape or an effect crosses from one band into the next.
TEST(PainterTest, PaintingInBandsMatchesTheWholePicture) {
    struct Case {
        const char* name;
        std::function<void(Painter&)> paint;
    };
    const Case cases[] = {
        {"shapes and ramps",
         [](Painter& p) {
             p.FillRect({0, 0, 300, 700}, Paint::Linear({0, 0}, {40, 700}, Color(0.1f, 0.2f, 0.5f), Color(0.9f, 0.5f, 0.1f)));
             p.FillCircle({150, 350}, 260, Paint::Radial({150, 350}, 260, Color(1, 1, 0.5f, 0.4f), Color(1, 1, 1, 0)));
             p.StrokePolyline({{10, 20}, {290, 240}, {30, 480}, {280, 690}}, 9, Color(0.2f, 0.9f, 0.3f, 0.7f));
             p.SetBlend(PaintBlend::Erase);
             p.FillEllipse({150, 330}, {60, 140}, Color(1, 1, 1, 0.6f), 30);
         }},
        {"outline, glow and shadow passes",
         [](Painter& p) {
             for (int i = 0; i < 7; ++i) p.FillCircle({60.0f + 30 * (i % 3), 50.0f + 95 * i}, 40, Color(0.9f, 0.3f, 0.2f));
             p.OutlinePass();
             p.GlowPass(Color(1, 0.8f, 0.2f, 0.6f), 10);
             p.DropShadowPass({0, 7}, 6, Color(0, 0, 0, 0.5f));
         }},
        {"a glowing path and a picture",
         [](Painter& p) {
             Path bar;
             bar.AddRoundedRect({60, 100, 180, 500}, 60);
             p.Glow(bar, Color(0.3f, 0.8f, 1, 0.9f), 30);
             Image checker(4, 4);
             for (int y = 0; y < 4; ++y)
                 for (int x = 0; x < 4; ++x) checker.SetPixel(x, y, (x + y) % 2 ? Color(1, 0, 0) : Color(0, 0, 1, 0.5f));
             p.DrawImage(checker, {20, 200, 260, 300}, 0.8f);
         }},
    };
    for (const Case& c : cases) {
        Painter whole(300, 700);
        c.paint(whole);
        const Image expected = whole.ToImage();
        EXPECT_LE(MaxDifference(Painter::PaintBanded(300, 700, c.paint), expected), 1) << c.name;
    }
}

TEST(PainterTest, DeferredPicturesPaintWhenNeededOrFromTheQueue) {
    PictureQueue::Clear();
    int runs = 0;
    auto paint = [&runs](Painter& p) {
        ++runs;
        p.FillRect({0, 0, 400, 600}, Color(0.2f, 0.6f, 0.9f));
        p.FillCircle({200, 300}, 150, Color(1, 1, 1));
    };
    Painter whole(400, 600);
    paint(whole);
    const Image expected = whole.ToImage();

    // Asked for, a picture knows its size and costs nothing until someone needs its pixels.
    runs = 0;
    auto drawn = Painter::Deferred(400, 600, "Test/Drawn", paint);
    EXPECT_EQ(drawn->width(), 400);
    EXPECT_EQ(drawn->height(), 600);
    EXPECT_TRUE(drawn->pending());
    EXPECT_EQ(runs, 0);
    EXPECT_LE(MaxDifference(drawn->image(), expected), 1);  // needed now: painted in full
    EXPECT_FALSE(drawn->pending());

    // The queue paints one band per step: several steps for a big picture, and then it is done.
    auto queued = Painter::Deferred(400, 600, "Test/Queued", paint);
    int steps = 0;
    while (PictureQueue::PaintOne()) ++steps;
    EXPECT_GT(steps, 2);
    EXPECT_FALSE(queued->pending());
    EXPECT_LE(MaxDifference(queued->image(), expected), 1);
    EXPECT_TRUE(PictureQueue::empty());

    // However small a frame's budget, every frame gets on with it.
    auto slow = Painter::Deferred(400, 600, "Test/Slow", paint);
    int frames = 0;
    while (!PictureQueue::PaintFor(0.0) && frames < 100) ++frames;
    EXPECT_FALSE(slow->pending());
    EXPECT_GT(frames, 2);

    // A picture nobody holds any more is not painted at all.
    runs = 0;
    Painter::Deferred(400, 600, "Test/Dropped", paint);
    EXPECT_TRUE(PictureQueue::empty());
    EXPECT_FALSE(PictureQueue::PaintOne());
    EXPECT_EQ(runs, 0);
}

// The outline's distances: exact Euclidean distances to the nearest inside pixel, capped just past the
// reach, against a plain search over every pixel.
TEST(PainterTest, OutlineDistancesAreExactUpToTheirCap) {
    struct Case {
        int w, h;
        float density, reach;
    };
    const Case cases[] = {{37, 23, 0.02f, 4}, {64, 80, 0.002f, 11}, {50, 50, 0.3f, 2.5f}, {20, 31, 0.0f, 6}};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed) / 4294967296.0f;
    };
    for (const Case& c : cases) {
        std::vector<float> plane(static_cast<size_t>(c.w) * c.h);
        for (float& v : plane) v = next() < c.density ? 1.0f : next() * 0.4f;
        std::vector<float> got;
        ImageFilters::DistanceTo(plane, c.w, c.h, 0.5f, c.reach, got);
        const float cap = std::ceil(c.reach) + 1;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                float best = cap;
                for (int yy = 0; yy < c.h; ++yy)
                    for (int xx = 0; xx < c.w; ++xx)
                        if (plane[static_cast<size_t>(yy) * c.w + xx] >= 0.5f)
                            best = std::min(best, std::sqrt(static_cast<float>((x - xx) * (x - xx) + (y - yy) * (y - yy))));
                ASSERT_FLOAT_EQ(got[static_cast<size_t>(y) * c.w + x], best) << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}
