#pragma once
// A tuning curve for the rig: keys (time, value) joined by straight lines, flat beyond the ends.
// An empty curve reads 0, so an unset curve simply switches its effect off.
#include <algorithm>
#include <initializer_list>
#include <vector>

class RigCurve {
public:
    struct Key {
        float time;
        float value;
    };

    RigCurve() = default;
    RigCurve(std::initializer_list<Key> keys) : keys_(keys) {
        std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    }

    float Evaluate(float t) const {
        if (keys_.empty()) return 0;
        if (t <= keys_.front().time) return keys_.front().value;
        if (t >= keys_.back().time) return keys_.back().value;
        for (size_t i = 1; i < keys_.size(); ++i) {
            const Key& b = keys_[i];
            if (t > b.time) continue;
            const Key& a = keys_[i - 1];
            float span = b.time - a.time;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * ((t - a.time) / span);
        }
        return keys_.back().value;
    }

private:
    std::vector<Key> keys_;
};
