// Numbers in saves and preferences read and write the same on every platform.
#include <gtest/gtest.h>

#include <limits>

#include "platform/NumberText.h"

namespace engine {
namespace {

// Covers ordinary fractions, whole numbers, a negative, a tiny value and the largest finite float,
// so both plain and exponent forms go through the round trip.
TEST(NumberTextTest, ShortestTextReadsBackAsTheSameFloat) {
    const float values[] = {0.4f, 12.0f, -3.0f, 0.85f, 1e-7f, 3.4028235e38f, 0.1f + 0.2f, 550.0f};
    for (float v : values) {
        double back = 0;
        ASSERT_TRUE(ParseDouble(ShortestText(v), back)) << ShortestText(v);
        // The parsed double is narrowed first because the text carries just enough digits for a
        // float.
        EXPECT_EQ(static_cast<float>(back), v) << ShortestText(v);
    }
    EXPECT_EQ(ShortestText(0.4f), "0.4");
    EXPECT_EQ(ShortestText(12.0f), "12");
    // Widening 0.4f directly would give about 0.400000006, so equality with 0.4 needs the detour
    // through the short text.
    EXPECT_EQ(ShortestDouble(0.4f), 0.4);
}

TEST(NumberTextTest, ParseDoubleTakesOnlyAWholeDecimalNumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Underflow and overflow differ: 1e-400 is accepted as 0, while 1e999 is refused.
    const Case cases[] = {
        {"1.5", true, 1.5},     {"-2", true, -2},     {"3e2", true, 300},  {"1e-400", true, 0},
        {"", false, 0},         {" 1", false, 0},     {"1 ", false, 0},    {"1.5x", false, 0},
        {"0x10", false, 0},     {"1e999", false, 0},  {"-1e999", false, 0}, {"abc", false, 0},
    };
    for (const Case& c : cases) {
        double out = -42;
        EXPECT_EQ(ParseDouble(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok) EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    }
}

}  // namespace
}  // namespace engine
