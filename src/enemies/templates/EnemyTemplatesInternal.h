#pragma once
// The three parts of the registration, one per file.
namespace EnemyTemplates {
void RegisterEffects();     // pick-ups, effects, floating texts (EffectTemplates.cpp)
void RegisterEnemyKinds();  // the walkers, flyers and shooters (EnemyTemplates.cpp)
void RegisterBosses();      // the three bosses and their attack cycles (BossTemplates.cpp)
}  // namespace EnemyTemplates
