#pragma once
// Every enemy, pick-up and hit-effect template, registered with the resources at start-up (before the
// character is built: it looks its floating text up by name). Also registers the enemies' shots.
//
//   "Enemy/Walking" ... "Enemy/BossWave5"   one per EnemyType, in the enum's order
//   "Enemy/Hover", "Enemy/Diver", "Enemy/Chaser", "Enemy/Drifter", "Enemy/Brood", "Enemy/PatternStand"
//   "Enemy/BroodChild", "Enemy/Minion"      children of the brood and of the last boss (not for maps)
//   "Drop/Coin", "Drop/Shard"               pick-ups; "Drop/Shard/<kind>" per shard kind
//   "FX/EnemyDeath", "FX/Poison", "FX/Burn", "FX/Ice"   hit and death effects
//   "FloatingHP", "FloatingHPEnemy"         the two floating damage texts
// Tuned numbers come from assets/data/EnemyData.json (EnemyData); docs/enemies.md has the roster.
#include <string>

#include "core/GameEnums.h"

class RunContext;
namespace engine {
class Entity;
}

namespace EnemyTemplates {

constexpr const char* kCoin = "Drop/Coin";
constexpr const char* kShard = "Drop/Shard";
constexpr const char* kDeathFx = "FX/EnemyDeath";
constexpr const char* kPoisonFx = "FX/Poison";
constexpr const char* kBurnFx = "FX/Burn";
constexpr const char* kIceFx = "FX/Ice";
constexpr const char* kFloatingHP = "FloatingHP";
constexpr const char* kFloatingHPEnemy = "FloatingHPEnemy";
constexpr const char* kBroodChild = "Enemy/BroodChild";
constexpr const char* kMinion = "Enemy/Minion";

// The template of an EnemyType ("Enemy/Walking" for Walking).
std::string TypeTemplate(EnemyType type);
// The pick-up showing one shard kind ("Drop/Shard/ShotGun").
std::string ShardTemplate(TypeShardsDrop kind);

// Hands the run context its effect templates (death, poison, burn, ice, the two explosions and the
// enemies' floating text) and puts the boss-kill shower beside the run controller; the run scene calls
// it when it builds the controller.
void AssignRunEffects(RunContext& run, engine::Entity* controller);

}  // namespace EnemyTemplates

// Registers everything above (and the enemies' shots). Later calls only set the physics layers again
// (a new app starts with fresh physics settings); the templates stay.
void RegisterEnemyTemplates();
