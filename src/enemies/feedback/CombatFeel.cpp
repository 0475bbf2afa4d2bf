/*
 * Turns fight events into camera shakes and hit stops at once, and parks coin flights and a hurt
 * level in file-level state until a reader takes them.
 */
#include "enemies/feedback/CombatFeel.h"

#include <algorithm>

#include "rig/CameraShake.h"

namespace {
std::vector<CombatFeel::CoinFlight>& Pending() {
    static std::vector<CombatFeel::CoinFlight> list;
    return list;
}
float hurt = 0;
}  // namespace

void CombatFeel::Kill(engine::Vector3 at, bool boss) {
    CameraShake::HitStop(boss ? 0.18f : 0.05f);
    CameraShake::Add(boss ? 1.0f : 0.18f);
    auto& list = Pending();
    // Past kMaxPending the flight is dropped but the shake still happens, so the list stays
    // bounded even when nobody drains it.
    if (list.size() < kMaxPending) list.push_back({at, boss ? kCoinsPerKill * 4 : kCoinsPerKill});
}

void CombatFeel::Explosion(float strength) { CameraShake::Add(strength); }

void CombatFeel::BossAttack() { CameraShake::Add(0.3f); }

void CombatFeel::CharacterHit(float lost, float max) {
    if (lost <= 0 || max <= 0) return;
    const float share = std::clamp(lost / max, 0.0f, 1.0f);
    // Losing 5 of 100 gives 0.35 + 0.15 = 0.5, and about 22% or more gives 1. The outer max keeps
    // the strongest hit between two reads.
    hurt = std::max(hurt, std::min(1.0f, 0.35f + share * 3));
    // A tenth of the health or more in one hit is a big one.
    if (share >= 0.1f) CameraShake::Add(0.3f + share);
}

std::vector<CombatFeel::CoinFlight> CombatFeel::TakeCoinFlights() {
    std::vector<CoinFlight> out;
    out.swap(Pending());
    return out;
}

float CombatFeel::TakeHurt() {
    const float h = hurt;
    hurt = 0;
    return h;
}

void CombatFeel::Reset() {
    Pending().clear();
    hurt = 0;
    CameraShake::Reset();
}
