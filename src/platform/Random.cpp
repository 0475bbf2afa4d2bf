/*
 * Draws numbers from one shared mt19937, seeded with 12345 until InitState reseeds it.
 */
#include "platform/Random.h"

namespace engine {
namespace {
std::mt19937& gen() {
    static std::mt19937 g(12345u);
    return g;
}
}  // namespace

// Folds the upper 32 bits into the lower, so seeds differing only there still differ.
void Random::InitState(uint64_t seed) { gen().seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(gen());
}

float Random::Range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // Both ends reachable: draw on a closed grid of 2^24 steps.
    uint32_t r = gen()() >> 8;
    // r runs from 0 to 16777215, so the factor reaches both 0 and 1.
    return lo + (hi - lo) * (static_cast<float>(r) / static_cast<float>((1u << 24) - 1));
}

float Random::value() { return Range(0.0f, 1.0f); }

std::mt19937& Random::engine() { return gen(); }

}  // namespace engine
