#pragma once
// What the actors of a run scene (the character, enemies, rig and perks) use of the run: the numbers of
// the map, the effect templates, the holders bullets and damage numbers are parented to, the camera's
// confining shape, the enemies the attack may aim at and how many are left, the exit's position and the
// panels a perk or the character opens. One per run scene, a scene service: the run controller and the
// map fill it, actors read it through their own scene, and a test builds one in its own scene.
#include <memory>
#include <vector>

#include "core/ScreenKeepOut.h"
#include "core/WaveData.h"
#include "core/WeaponsData.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace engine {
class Collider2D;
struct EntityTemplate;
}  // namespace engine

// The run's numbers for the current map; the run record carries them from map to map.
class RunStats {
public:
    float expAmount = 50;          // experience the map grants when it is cleared
    float speedPlayerBullet = 10;  // speed of the character's bullets

    // The damage of the character's shots. Its one writer is the character's damage model
    // (player/DamageModel), so every rule that changes it is found in one place.
    float baseDamage() const { return baseDamage_; }

private:
    friend class DamageModel;
    float baseDamage_ = 100;
};

// Pooled effects the run hands out (looked up once when the run scene is built).
struct RunEffects {
    const engine::EntityTemplate* blastExplode = nullptr;  // death blast perk
    const engine::EntityTemplate* iceExplode = nullptr;    // death ice perk
    const engine::EntityTemplate* fireEffect = nullptr;    // burn tick
    const engine::EntityTemplate* iceEffect = nullptr;     // ice shot slow
    const engine::EntityTemplate* poisonEffect = nullptr;  // poison tick
    const engine::EntityTemplate* fxEnemyDeath = nullptr;
    const engine::EntityTemplate* floatHPEnemy = nullptr;  // the floating damage number
};

class RunContext final : public engine::SceneService {
public:
    explicit RunContext(engine::Scene& /*scene*/) {}

    // The scene's context, made on first use.
    static RunContext& Of(engine::Scene& scene) { return scene.Service<RunContext>(); }
    // The scene's context when the scene has one (a scene without a run has none).
    static RunContext* Find(const engine::Scene* scene) {
        return scene ? scene->FindService<RunContext>() : nullptr;
    }

    RunStats stats;
    RunEffects effects;
    engine::EntityRef enemyBulletHolder;   // parent of the bullets of both sides; hidden when the map is cleared
    engine::EntityRef customDamageHolder;  // the attack's extra damage numbers
    engine::ComponentRef<engine::Collider2D> confiner;  // the map's bounds, for the camera and the chasers' path grid
    // The aim points of living enemies, in the order they came up; the attack picks from these.
    std::vector<engine::EntityRef> targetEnemies;
    int enemiesAmount = 0;  // raised by each enemy at its first frame, counted down as they go
    engine::Vector3 winGatePos;  // where the character is drawn to when it walks into the exit
    engine::EntityRef losePanel;
    engine::EntityRef banner;
    engine::EntityRef slotMachine;  // the perk roll
    std::shared_ptr<WeaponsData> weaponsData;
    std::vector<WaveInfo> waveInfos;
    ScreenKeepOut hudKeepOut;  // what the heads-up layer covers, refreshed by it every frame
};
