#pragma once
// The enemies' shot templates, registered with the resources at start-up. Every shot is a pooled
// projectile (BulletController + BulletMovement, isEnemyBullet) on its own layer: its scan sees only
// the character and the level geometry, so it hurts the character through its IHealth and never
// another enemy, and it goes when it meets a wall, after its lifetime, or with the enemy bullet holder
// when the map is cleared.
//
//   name                 look / flight                            speed  used by
//   "EBullet/Normal"     red orb, straight or bent                4      the walkers' and wave shooters'
//   shots "EBullet/Big"        big red orb                              3      the big walker's ground-mark
//   volley "EBullet/Homing"     magenta missile, steers at the character 4      twin missiles, detector, boss
//   missiles "EBullet/Bounce"     magenta ring, solid, bounces off walls   6      the walking boss's bounce
//   barrage "EBullet/Explode"    spiked bomb, bursts where it ends        8      the flying boss's rain
//   "EBullet/Pattern"    small magenta orb                        5      pattern emitters (the shot's own
//   speed) "EBullet/GroundMark" the warning cross (XMark)                       the big walker's ground marks
//   "EBullet/Hit", "EBullet/Blast"  the bursts where a shot ends
// The shooters scale these speeds per shot (twice as fast, 70 %, 40 %).

namespace EnemyBulletTemplates {

constexpr int kEnemyBulletLayer = 11;
constexpr float kLifetime = 6;        // seconds a missing shot flies
constexpr float kScanRadius = 0.15f;  // the plain shots' scan; the big ones scan wider
constexpr float kHomingTurn = 150;    // degrees per second a missile turns

constexpr float kNormalSpeed = 4;
constexpr float kBigSpeed = 3;
constexpr float kHomingSpeed = 4;
constexpr float kBounceSpeed = 6;
constexpr float kExplodeSpeed = 8;
constexpr float kPatternSpeed = 5;

constexpr const char* kNormal = "EBullet/Normal";
constexpr const char* kBig = "EBullet/Big";
constexpr const char* kHoming = "EBullet/Homing";
constexpr const char* kBounce = "EBullet/Bounce";
constexpr const char* kExplode = "EBullet/Explode";
constexpr const char* kPattern = "EBullet/Pattern";
constexpr const char* kGroundMark = "EBullet/GroundMark";
constexpr const char* kHit = "EBullet/Hit";
constexpr const char* kBlast = "EBullet/Blast";

// What an enemy shot's scan sees: the character and the level geometry.
int EnemyShotScanMask();

}  // namespace EnemyBulletTemplates

void RegisterEnemyBulletTemplates();
