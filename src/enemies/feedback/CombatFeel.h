#pragma once
// What the fight's big moments feel like, in one place: a kill holds the clock a moment, shakes the view
// a little (a boss a lot) and sends coins flying to the heads-up counter; a heavy hit on the character
// shakes and flashes the screen's edge; explosions and boss attacks shake. The heads-up layer drains the
// coin flights and the hurt flashes it draws. Looks only: nothing here changes the fight's numbers.
#include <vector>

#include "platform/Math.h"

class CombatFeel {
public:
    static void Kill(engine::Vector3 at, bool boss);
    static void Explosion(float strength = 0.45f);
    static void BossAttack();
    // `lost` of `max` health taken in one hit.
    static void CharacterHit(float lost, float max);

    struct CoinFlight {
        engine::Vector3 from;  // world
        int coins;
    };
    // Taken by the heads-up layer each frame.
    static std::vector<CoinFlight> TakeCoinFlights();
    // How hard the character was last hit (0..1), reset when read.
    static float TakeHurt();
    static void Reset();

    static constexpr int kCoinsPerKill = 3;
    static constexpr size_t kMaxPending = 24;
};
