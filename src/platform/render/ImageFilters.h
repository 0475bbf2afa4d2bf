#pragma once
// Filters on single-channel float planes (alpha masks) for the painter's soft effects: a blur that
// approximates a Gaussian, and an exact Euclidean distance transform for outlines.
#include <vector>

namespace engine {

class ImageFilters {
public:
    // Three box blurs of radius r in each direction (close to a Gaussian of sigma ~ r).
    static void Blur(std::vector<float>& plane, int width, int height, float radius);
    // For every pixel, the Euclidean distance (in pixels, centre to centre) to the nearest pixel whose
    // value is at least `threshold`, exact up to maxDistance and some value above it beyond that;
    // out is resized to width * height.
    static void DistanceTo(const std::vector<float>& plane, int width, int height, float threshold,
                           float maxDistance, std::vector<float>& out);
};

}  // namespace engine
