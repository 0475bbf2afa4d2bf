#pragma once
// What every enemy shooter does the same way: launching a shot from the pool under the run's enemy
// bullet holder with the shooter's damage, the flight starts, the walker's aim-and-recover steps, the
// shot sound and the game-state guard.
#include "platform/Math.h"
#include "platform/anim/AnimationState.h"

namespace engine {
class Entity;
class Transform;
class SkeletonAnimation;
struct EntityTemplate;
}  // namespace engine
class Enemy;
class EnemyPatrol;
class Player;
class GameManager;
class AudioManager;

namespace EnemyShotKit {

// The enemy shot sound of the audio manager's effects.
constexpr int kShotSound = 0;

// Names of the enemies' skeletal animations.
constexpr const char* kAnimShoot = "bansung";
constexpr const char* kAnimWalk = "dibo";
constexpr const char* kAnimRun = "chay";
constexpr const char* kAnimIdle = "idle";

bool IsPlaying(const GameManager* gm);
void PlayShotSound(AudioManager* audio);

// Takes a shot of tpl from the pool, puts it under the enemy bullet holder at `at` with `rotation`,
// and hands it the shooter's damage. With withShooter the shot also names the shooter, so a hit on the
// character reflects damage back to it; without, a reused shot forgets its previous shooter.
engine::Entity* Launch(const engine::EntityTemplate* tpl, engine::Vector3 at, engine::Quaternion rotation,
                       const Enemy* enemy, bool withShooter = true);

// The hand-over alone, for shots placed by someone else (the pattern emitter).
void Arm(engine::Entity* shot, const Enemy* enemy, bool withShooter = true);

// Flight starts: along the shot's rotation, bent by (x, y), or steering toward the character.
void Straight(engine::Entity* shot);
void Custom(engine::Entity* shot, float x, float y);
void Homing(engine::Entity* shot);
// This flight only: speed times factor (undone when the shot goes back to the pool).
void ScaleSpeed(engine::Entity* shot, float factor);

// Turns t about the view axis so that it points at the character (nothing without one).
void PointAt(engine::Transform& t, const Player* player);

// Aiming of a walker's shooter: stops the walker, faces it toward the character if the character is to
// its left, turns the shooter at the character. The walker may be absent (a standing shooter).
void TurnToCharacter(engine::Transform& shooter, EnemyPatrol* patrol, const Player* player);
// Plays a one-shot wind-up; the entry is what the routine waits on (null: nothing to wait for).
engine::TrackEntryPtr PlayOnce(engine::SkeletonAnimation* skel, const char* name);
// TurnToCharacter, then the wind-up.
engine::TrackEntryPtr Aim(engine::Transform& shooter, EnemyPatrol* patrol, const Player* player,
                          engine::SkeletonAnimation* skel, const char* windUp);
// Back to walking: face the walking direction again, loop the recovery animation, walk on.
void Recover(EnemyPatrol* patrol, engine::SkeletonAnimation* skel, const char* anim);

}  // namespace EnemyShotKit
