#pragma once
// A colour ramp over 0..1: keys of (time, colour with alpha), blended linearly between keys and held
// beyond the first and last. Used by painter gradients and by particles' colour over lifetime.
#include <initializer_list>
#include <vector>

#include "platform/Math.h"

namespace engine {

struct GradientKey {
    float time = 0;
    Color color;
};

class ColorGradient {
public:
    ColorGradient() = default;
    ColorGradient(Color a, Color b) : keys_{{0, a}, {1, b}} {}
    ColorGradient(std::initializer_list<GradientKey> keys);
    explicit ColorGradient(std::vector<GradientKey> keys);

    // Keys are kept sorted by time; times are clamped to 0..1.
    void SetKeys(std::vector<GradientKey> keys);
    void AddKey(float time, Color c);
    const std::vector<GradientKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    // White when there are no keys.
    Color Evaluate(float t) const;

private:
    void Sort();
    std::vector<GradientKey> keys_;
};

}  // namespace engine
