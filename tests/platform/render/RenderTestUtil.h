#pragma once
// Pixel helpers for the rendering tests.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Math.h"
#include "platform/render/Image.h"

namespace render_test {

// The pixel at a screen point (origin bottom-left, as the renderer draws).
inline engine::Color ScreenPixel(const engine::Image& img, int x, int y) {
    return img.GetPixel(x, img.height() - 1 - y);
}

inline ::testing::AssertionResult Near(const engine::Color& got, const engine::Color& want, float tol = 0.02f) {
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol &&
        std::fabs(got.a - want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                         << ") want (" << want.r << ", " << want.g << ", " << want.b << ", " << want.a
                                         << ")";
}

}  // namespace render_test
