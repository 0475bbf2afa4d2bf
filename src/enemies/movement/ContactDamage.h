#pragma once
// The touch attack shared by the walkers and flyers: a short circle cast towards the character and, on a
// solid hit of the "Player"-tagged body, knock-back plus contact damage, at most once per rate window.
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Component;
}

class ContactDamage {
public:
    // The hit of an enemy with this damage; the Titan Shield takes a fifth off in whole numbers.
    static int Amount(int enemyDamage, bool titanShield);

    // Casts radius over distance from origin along direction (zero: an overlap test) against mask and,
    // on a hit that is not a trigger, tries the hit. True when damage was dealt.
    static bool Check(engine::Component& self, engine::Vector2 origin, engine::Vector2 direction,
                      float distance, float radius, int mask, bool needPlaying, float rate,
                      float& nextTimeDealDamage);

    // The hit itself: the game state (when asked), the tag, the rate window, then knock-back and damage.
    static bool Try(engine::Component& self, const engine::RaycastHit2D& hit, bool needPlaying, float rate,
                    float& nextTimeDealDamage);
};
