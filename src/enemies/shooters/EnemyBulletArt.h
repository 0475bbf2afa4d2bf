#pragma once
// The enemies' shots, drawn with shapes: red or magenta with a dark ring, so they never read as the
// character's gold shots or blend into a wave's background; plus the hit and blast bursts and the
// ground marker of the big walker's volley.
namespace engine {
class Entity;
}

namespace EnemyBulletArt {

enum class ShotLook {
    Orb,      // the common round shot (red)
    Big,      // the big walker's heavy shot (red, twice the size)
    Missile,  // the homing shot (magenta, pointed along its flight)
    Ring,     // the bouncing shot (magenta ring)
    Bomb,     // the falling explosive shot (red-orange, spiked)
    Pattern,  // the pattern emitters' small shot (magenta)
};

// Radius of the collider that matches a look.
float ColliderRadius(ShotLook look);
// Adds the look as child shapes of a shot entity.
void AddShotLook(engine::Entity& shot, ShotLook look);
// A short burst where a shot ends; big for the explosive shot.
void BuildBurst(engine::Entity& fx, bool big);
// The warning cross on the ground.
void BuildGroundMark(engine::Entity& mark);

}  // namespace EnemyBulletArt
