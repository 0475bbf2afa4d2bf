#pragma once
// The enemies' pictures, drawn by code: one puppet per enemy look (body parts on bones with the
// animations "idle", "dibo" (walk), "chay" (run), "bansung" (shoot) and "Destroyed"), and the
// pictures of pick-ups, health bars, the off-screen arrow and the hit effects. Everything is painted
// the first time it is asked for and shared through Resources afterwards.
//
// Silhouettes carry the kind: small and round walkers, winged flyers, square planted shooters, big kinds
// twice the size, bosses a third of the screen tall. Every look faces right (+x); walkers mirror it.
#include <memory>
#include <string>

#include "core/GameEnums.h"
#include "platform/Math.h"
#include "platform/render/Texture.h"

namespace engine {
class SkeletonData;
}

enum class EnemyLook {
    Walker,       // small round plum blob on two feet
    WalkerGunner, // small round blue body with a cannon snout
    Turret,       // square, planted steel turret with a red lens
    Bat,          // winged magenta flyer
    Brute,        // big round horned brute
    BruteGunner,  // big round armoured walker with three barrels
    BossFlyer,    // huge winged eye
    BossGolem,    // huge lava-cracked stone walker
    BossTitan,    // huge void titan with a crystal crown
    Saucer,       // hovering disc with a glass dome
    Dart,         // arrow-shaped diver
    Spiker,       // spiked orb chaser
    Jelly,        // drifting jellyfish
    Brood,        // bumpy egg sac on legs
    BroodChild,   // tiny pink hatchling
    Totem,        // square rune totem
    Minion,       // tiny void imp
    Count
};

// How a look moves, which decides its animations.
enum class LookMotion { Walker, Flyer, Planted };

class EnemyArt {
public:
    // World units per texture pixel of the enemy pictures.
    static constexpr float kPixelsPerUnit = 100;

    static const char* Name(EnemyLook look);
    static LookMotion Motion(EnemyLook look);
    // The look's size in world units (width, height), centred on the entity.
    static engine::Vector2 Size(EnemyLook look);
    // The puppet of a look, registered as "EnemyArt/<name>".
    static std::shared_ptr<const engine::SkeletonData> Puppet(EnemyLook look);
    // Local offsets of the look's muzzles (where its bullets start), facing right.
    static engine::Vector2 Muzzle(EnemyLook look, int index = 0);

    // Pick-ups, bars, arrow and effects.
    static engine::Sprite Coin();
    static engine::Sprite Shard(TypeShardsDrop kind);
    static engine::Sprite BarBack();
    static engine::Sprite BarFill();
    static engine::Sprite Arrow();
    static engine::Sprite Spark();     // soft round dot for the particle effects
    static engine::Sprite Bubble();    // poison bubble
    static engine::Sprite Flame();     // burn flame tongue
    static engine::Sprite Snowflake(); // ice effect
    static engine::Sprite Ring();      // shock ring of the death burst

    // Colours the effects share with the looks.
    static engine::Color BodyColor(EnemyLook look);
};
