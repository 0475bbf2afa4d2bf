/*
 * Splits outlines into convex pieces and checks the pieces by their geometry, not by an exact list
 * of points. Each piece must be convex, counterclockwise and within the vertex limit, and the
 * areas of all pieces must add up to that of the outline. Outlines that cannot be used as given
 * must come back with an error text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PolygonDecomposition.h"

namespace physics_test {
namespace {

using engine::Vector2;

// Signed area by the shoelace sum: positive for counterclockwise outlines, negative for clockwise
// ones. A repeated closing point adds nothing.
float Area(const std::vector<Vector2>& p) {
    float s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5f;
}

bool ConvexCcw(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        // The cross product of two successive edges must be positive. Zero fails too, so a
        // collinear or repeated point left in a piece is caught.
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) return false;
    }
    return true;
}

std::vector<Vector2> Circle(int n, float r) {
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

std::vector<Vector2> Star(int n, float outer, float inner) {
    std::vector<Vector2> p;
    // Even points lie on the outer radius and odd ones on the inner. Star(5, ...) gives ten points
    // 36 degrees apart, with five inward corners.
    for (int i = 0; i < 2 * n; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        float r = i % 2 ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

TEST(PolygonDecomposition, PiecesAreConvexSmallAndCoverTheOutline) {
    struct Case {
        const char* what;
        std::vector<Vector2> outline;
        // An upper limit, so a better split still passes.
        size_t maxPieces;
    };
    // One cut per inward corner is enough: the L has one and needs 2 pieces, the U has two and
    // needs 3. The 16-gon is split by the limit of 8 alone: each cut adds two corners, so two
    // pieces would have to hold 18, more than 16, and three are needed.
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        {"U", {{-2, -1}, {2, -1}, {2, 2}, {1, 2}, {1, 0}, {-1, 0}, {-1, 2}, {-2, 2}}, 3},
        {"16-gon", Circle(16, 2), 3},
        {"star", Star(5, 2, 0.8f), 6},
        {"closing point repeated, collinear point", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PolygonDecomposition d = engine::DecomposePolygon(c.outline, 8);
        EXPECT_TRUE(d.error.empty()) << d.error;
        ASSERT_FALSE(d.pieces.empty());
        EXPECT_LE(d.pieces.size(), c.maxPieces);
        float total = 0;
        for (const auto& piece : d.pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_GE(piece.size(), 3u);
            EXPECT_TRUE(ConvexCcw(piece));
            total += Area(piece);
        }
        // The absolute value is for the clockwise square, whose own area is negative while its
        // pieces count as positive. For the U both sides are 12 - 4 = 8.
        EXPECT_NEAR(total, std::fabs(Area(c.outline)), 1e-4f);
    }
}

TEST(PolygonDecomposition, UnusableOutlinesAreReported) {
    // Too few points, or no area: nothing.
    for (const auto& bad : std::vector<std::vector<Vector2>>{{{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}}) {
        engine::PolygonDecomposition d = engine::DecomposePolygon(bad);
        EXPECT_TRUE(d.pieces.empty());
        EXPECT_FALSE(d.error.empty());
    }
    // A bow tie crosses itself: reported, and its hull is used.
    engine::PolygonDecomposition d = engine::DecomposePolygon({{0, 0}, {3, 3}, {3, 0}, {0, 1}});
    // An error does not always mean an empty result: here it comes together with one usable piece.
    EXPECT_NE(d.error.find("crosses itself"), std::string::npos);
    ASSERT_EQ(d.pieces.size(), 1u);
    // The hull runs (0, 0), (3, 0), (3, 3), (0, 1), and its shoelace sum is (9 + 3) / 2 = 6.
    EXPECT_NEAR(Area(d.pieces[0]), 6, 1e-5f);
}

}  // namespace
}  // namespace physics_test
