/*
 * Picks a single ramp index and gives that same ramp to each live particle system in the list;
 * without ramps it leaves the systems alone.
 */
#include "menu/ChangeColorBG.h"

#include "platform/Random.h"
#include "platform/render/ParticleSystem.h"

void ChangeColorBG::Start() {
    if (colors.empty()) return;
    chosen_ = engine::Random::Range(0, static_cast<int>(colors.size()));
    for (const auto& ref : particlesBG) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        ps->main().startColor = engine::ColorRange(engine::Color::white(), engine::Color::black());
        ps->main().colorOverLifetime = colors[static_cast<size_t>(chosen_)];
    }
}
