/*
 * Checks text at three levels: Font measures and renders a string, TextLayout splits tagged text
 * into placed runs, and TextCache keeps rendered strings for reuse. A layout must be built with a
 * style and box size before its items, line count or bounds are read or it is drawn. Sprites for
 * tags are set on the TextLayout class and shared by its layouts, so the test that sets them also
 * clears them. Expectations compare sizes or count pixels instead of fixing exact glyph shapes.
 */
#include <gtest/gtest.h>

#include "platform/Debug.h"
#include "platform/render/Font.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/RichText.h"
#include "platform/render/TextCache.h"

using namespace engine;
using render_test::Near;
using render_test::ScreenPixel;

namespace {
TextStyle Style(int size = 32) {
    TextStyle s;
    s.size = size;
    return s;
}
}  // namespace

TEST(TextTest, TheGameFontLoadsAndMeasures) {
    auto font = Font::Default();
    ASSERT_TRUE(font) << Font::DefaultPath();
    // Both strings have three letters, so only a proportional font gives different widths.
    EXPECT_GT(font->MeasureWidth("WWW", 32), font->MeasureWidth("iii", 32));
    EXPECT_GT(font->MeasureWidth("Coins", 64), font->MeasureWidth("Coins", 32));
    EXPECT_EQ(font->MeasureWidth("", 32), 0);
}

TEST(TextTest, MissingFontFileIsReportedByName) {
    std::string error;
    // A failed open returns null and leaves the reason in the caller's string.
    EXPECT_EQ(Font::Open("/nonexistent/NoSuchFont.ttf", &error), nullptr);
    EXPECT_NE(error.find("NoSuchFont.ttf"), std::string::npos) << error;
}

TEST(TextTest, DrawnTextShowsItsColourInsideItsBox) {
    OffscreenRenderer r(320, 180);
    r.BeginFrame(Color::black());
    TextStyle st = Style(40);
    st.color = Color(1, 1, 0);
    st.outline = 2;
    TextLayout layout;
    layout.Build("Shard 42", st, {300, 60});
    ASSERT_GT(layout.size().x, 0);
    ASSERT_GT(layout.size().y, 0);
    // Same size as the box given to Build, since the layout was placed for that size; Draw only
    // supplies where it goes.
    const Rect box{10, 100, 300, 60};
    layout.Draw(r, box);
    r.EndFrame();
    Image img = r.Capture();
    int yellow = 0, strayYellow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color c = ScreenPixel(img, x, y);
            // Strict limits leave out the softened edge pixels, where yellow mixes with the
            // outline or background.
            bool isYellow = c.r > 0.9f && c.g > 0.9f && c.b < 0.1f;
            bool inBox = box.Contains({float(x), float(y)});
            if (isYellow && inBox) ++yellow;
            if (isYellow && !inBox) ++strayYellow;
        }
    // A loose floor that shows the text was filled in without depending on exact glyph shapes.
    EXPECT_GT(yellow, 100);
    EXPECT_EQ(strayYellow, 0);
}

TEST(TextTest, OutlineRimsTheGlyphs) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    Image plain = font->Render("O", 48, Color::white());
    Image ringed = font->Render("O", 48, Color::white(), 3, Color::black());
    // An outline of 3 adds 3 pixels on each side, so both dimensions grow by 6.
    EXPECT_EQ(ringed.width(), plain.width() + 6);
    EXPECT_EQ(ringed.height(), plain.height() + 6);
    // Along the middle row: the outline comes before the white stroke of the "O".
    int y = ringed.height() / 2;
    // -1 means not found yet; the scan keeps the first opaque dark and the first opaque white
    // column from the left.
    int firstDark = -1, firstWhite = -1;
    for (int x = 0; x < ringed.width(); ++x) {
        Color c = ringed.GetPixel(x, y);
        if (firstDark < 0 && c.a > 0.9f && c.r < 0.1f) firstDark = x;
        if (firstWhite < 0 && c.a > 0.9f && c.r > 0.9f) firstWhite = x;
    }
    ASSERT_GE(firstDark, 0);
    ASSERT_GE(firstWhite, 0);
    EXPECT_LT(firstDark, firstWhite);
}

TEST(TextTest, RichTextTags) {
    // A single sprite makes index 0 valid and index 7 out of range for the cases below.
    TextLayout::SetSprites({Sprite(Texture::Create(Image(8, 8, Color::white())))});
    struct Case {
        const char* text;
        int lines;
        int items;
        int sprites;
        // Red is counted in runs, not letters. In the nested case "a" is red, "b" green and "c"
        // red again, because a closing tag returns to the enclosing colour: three items, two of
        // them red.
        int redRuns;
    } cases[] = {
        {"plain words", 1, 1, 0, 0},
        {"a <color=#ff0000>red</color> b", 1, 3, 0, 1},
        {"one<br>two\nthree", 3, 3, 0, 0},
        {"coins <sprite=0> 10", 1, 3, 1, 0},
        {"<sprite=7> missing", 1, 1, 0, 0},            // no such sprite: nothing drawn for it
        {"<b>bold?</b> <color=#zz>", 1, 1, 0, 0},      // unknown and bad tags stay as text
        {"<color=#ff0000>a<color=#00ff00>b</color>c</color>", 1, 3, 0, 2},
    };
    for (const Case& c : cases) {
        TextLayout L;
        L.Build(c.text, Style(), {0, 0});
        int sprites = 0, red = 0;
        for (const auto& it : L.items()) {
            // A negative sprite index marks a text run; sprite items are kept out of the red
            // count.
            if (it.sprite >= 0) ++sprites;
            if (it.sprite < 0 && Near(it.color, Color(1, 0, 0))) ++red;
        }
        EXPECT_EQ(L.lineCount(), c.lines) << c.text;
        EXPECT_EQ(static_cast<int>(L.items().size()), c.items) << c.text;
        EXPECT_EQ(sprites, c.sprites) << c.text;
        EXPECT_EQ(red, c.redRuns) << c.text;
    }
    TextLayout literal;
    literal.Build("<b>x</b>", Style(), {0, 0});
    // Unknown tags do not even split the run. The size is asserted first because the next line
    // indexes the list.
    ASSERT_EQ(literal.items().size(), 1u);
    EXPECT_EQ(literal.items()[0].text, "<b>x</b>");
    // The sprite list outlives this test, so it is emptied for the ones that follow.
    TextLayout::SetSprites({});
}

TEST(TextTest, WrappingKeepsLinesInsideTheBox) {
    TextStyle st = Style(24);
    st.wrap = true;
    TextLayout L;
    L.Build("the quick brown fox jumps over the lazy dog", st, {120, 400});
    EXPECT_GT(L.lineCount(), 2);
    // The extra half pixel allows for rounding in the measured widths.
    for (const auto& it : L.items()) EXPECT_LE(it.rect.xMax(), 120.5f) << it.text;
    // A word wider than the box stays whole on its own line.
    TextLayout L2;
    L2.Build("a extraordinarily b", st, {40, 400});
    // "a", the long word and "b" take a line each: the wide word is neither split nor joined by
    // its neighbours.
    EXPECT_EQ(L2.lineCount(), 3);
    // No wrapping asked: one line, however long.
    st.wrap = false;
    TextLayout L3;
    L3.Build("the quick brown fox jumps over the lazy dog", st, {120, 400});
    EXPECT_EQ(L3.lineCount(), 1);
}

TEST(TextTest, AlignmentPlacesTheTextInTheBox) {
    const Vector2 box{400, 200};
    // f: which point of the text's bounds must meet the same point of the box (0 start, 1 end).
    struct Case {
        TextAlignH h;
        TextAlignV v;
        Vector2 f;
    } cases[] = {
        {TextAlignH::Left, TextAlignV::Top, {0, 0}},
        {TextAlignH::Center, TextAlignV::Middle, {0.5f, 0.5f}},
        {TextAlignH::Right, TextAlignV::Bottom, {1, 1}},
    };
    for (const Case& c : cases) {
        TextStyle st = Style();
        st.alignH = c.h;
        st.alignV = c.v;
        TextLayout L;
        L.Build("Hello", st, box);
        const Rect& b = L.bounds();
        // For the centred case this reads: left edge plus half the text width must be near 0.5 *
        // 400 = 200. For the right case, left edge plus full width must be near 400.
        EXPECT_NEAR(b.x + c.f.x * b.width, c.f.x * box.x, 1.0f) << int(c.h);
        EXPECT_NEAR(b.y + c.f.y * b.height, c.f.y * box.y, 1.0f) << int(c.v);
    }
}

TEST(TextTest, CacheReusesAndStaysBounded) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    // Three entries at most; the byte limit of 1 GiB is far too large to matter, so the count
    // alone causes eviction here.
    TextCache cache(3, size_t(1) << 30);
    auto a = cache.Get(*font, "alpha", 20, Color::white(), 0, Color::black());
    EXPECT_EQ(cache.Get(*font, "alpha", 20, Color::white(), 0, Color::black()), a);
    EXPECT_NE(cache.Get(*font, "alpha", 20, Color::red(), 0, Color::black()), a);  // another colour
    // Size is part of the key too, so one string can hold several entries.
    EXPECT_NE(cache.Get(*font, "alpha", 21, Color::white(), 0, Color::black()), a);
    // Ten new strings against a limit of three push out the entries made above.
    for (int i = 0; i < 10; ++i) cache.Get(*font, "n" + std::to_string(i), 20, Color::white(), 0, Color::black());
    EXPECT_EQ(cache.size(), 3u);
    // Evicted, but the holder's texture is still whole.
    EXPECT_GT(a->width(), 0);
    // The texture held in "a" is still alive, so a newly made one cannot have the same address and
    // the comparison really shows a fresh render.
    EXPECT_NE(cache.Get(*font, "alpha", 20, Color::white(), 0, Color::black()), a);
    // A byte budget too small for two entries keeps only the newest.
    cache.SetLimits(100, a->image().byteSize() + 1);
    // Lowering the limits evicts at once. The survivor is the "alpha" fetched just above, which
    // has the same size as "a" and so fits with one byte to spare.
    EXPECT_EQ(cache.size(), 1u);
    // Empty text has nothing to render and gives null, which callers have to handle.
    EXPECT_EQ(cache.Get(*font, "", 20, Color::white(), 0, Color::black()), nullptr);
}
