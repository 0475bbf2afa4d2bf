#pragma once
// The character's shots and guns, drawn with shapes: gold-white bullets (a look per gun and per kind),
// the muzzle glow, and the three guns.
#include "platform/Math.h"

namespace engine {
class Entity;
}

namespace BulletArt {

enum class BulletKind { Normal, Bounce, Piercing };

constexpr int kGunCount = 3;

// Adds the bullet's picture (and, for the rifle, a short trail) to a bullet entity.
void AddBulletLook(engine::Entity& bullet, int gunId, BulletKind kind);
// A one-shot burst of glow at a muzzle, played by the attack on every shot.
void BuildMuzzleGlow(engine::Entity& fx, int gunId);
// The held gun's picture as child shapes: 0 a stubby pistol, 1 a wide double-barrel shotgun, 2 a long
// rifle with a curved magazine. The gun's local +x is the barrel; returns the muzzle's local point.
engine::Vector3 BuildGun(engine::Entity& gun, int gunId);
// The bullet colour of a gun.
engine::Color BulletColor(int gunId);

}  // namespace BulletArt
