/*
 * Holds colour keys and blends between the two around a given time. Key changes here end in
 * Sort(), because Evaluate relies on ascending times within 0..1.
 */
#include "platform/render/ColorGradient.h"

#include <algorithm>

namespace engine {

ColorGradient::ColorGradient(std::initializer_list<GradientKey> keys) : keys_(keys) { Sort(); }
ColorGradient::ColorGradient(std::vector<GradientKey> keys) : keys_(std::move(keys)) { Sort(); }

void ColorGradient::SetKeys(std::vector<GradientKey> keys) {
    keys_ = std::move(keys);
    Sort();
}

void ColorGradient::AddKey(float time, Color c) {
    keys_.push_back({time, c});
    Sort();
}

void ColorGradient::Sort() {
    for (auto& k : keys_) k.time = Mathf::Clamp01(k.time);
    // Stable, so keys with equal times keep their given order; between other keys, such a pair
    // makes a hard edge.
    std::stable_sort(keys_.begin(), keys_.end(), [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color ColorGradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::white();
    if (t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const GradientKey& b = keys_[i];
        if (t <= b.time) {
            const GradientKey& a = keys_[i - 1];
            float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t at 0.3 give a fraction of 0.1 / 0.4 = 0.25.
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    // A NaN t fails each comparison above and ends up here.
    return keys_.back().color;
}

}  // namespace engine
