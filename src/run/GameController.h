#pragma once
// The controller of the run scene: carries the run record from map to map, counts the map's enemies
// down, opens the way out when the map is cleared and decides whether a passed gate leads to the next
// map or completes the wave. Also keeps the kill-count and progress reward counters and the perk lists.
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/WaveData.h"
#include "core/WeaponsData.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "core/EventCallback.h"

namespace engine {
class Collider2D;
class UiText;
class UiImage;
struct EntityTemplate;
}  // namespace engine
class GameManager;
class AudioManager;
class IRunCharacter;

class GameController : public engine::Component {
public:
    static GameController* Instance;

    GameManager* gameManager = nullptr;
    IRunCharacter* playerAttack = nullptr;  // the character's attack side, cached at first frame
    AudioManager* audioManager = nullptr;
    std::shared_ptr<PlayerData> playerDataC;
    std::vector<PlayerInfo> ListPlayerInfosC;
    std::shared_ptr<WaveData> waveData;
    std::vector<WaveInfo> waveInfos;
    std::shared_ptr<WeaponsData> weaponsData;
    IRunCharacter* player = nullptr;  // the character, cached at first frame
    int currentPlayerBulletPattern = 0;
    int currentEnemyBulletPattern = 0;
    float playerShootRate = 0.5f;
    int EnemiesAmount = 0;
    std::vector<engine::EntityRef> targetEnemies;
    std::vector<engine::Collider2D*> listPlatformCol;
    engine::EntityRef winPanel;
    engine::EntityRef LosePanel;
    engine::EntityRef slotMachine;
    engine::EntityRef customDamageHolder;
    engine::Collider2D* ConfinnerMap = nullptr;
    engine::EntityRef enemyBulletHolder;
    float baseDamage = 100;
    float expAmount = 50;
    float speedPlayerBullet = 10;
    const engine::EntityTemplate* blastExplode = nullptr;
    const engine::EntityTemplate* iceExplode = nullptr;
    const engine::EntityTemplate* fireEffect = nullptr;
    const engine::EntityTemplate* iceEffect = nullptr;
    const engine::EntityTemplate* poisonEffect = nullptr;
    const engine::EntityTemplate* fxEnemyDeath = nullptr;
    engine::Vector3 winGatePoss;
    engine::UiText* textWave = nullptr;
    std::vector<engine::EntityRef> enemyInLevel;
    engine::UiImage* GunImg = nullptr;
    const engine::EntityTemplate* FloatHPEnemy = nullptr;
    Observer::Callback _description;
    engine::EntityRef banner_;

    GameController();
    ~GameController() override;

    void LoadDataNextLevel();
    void UpdateEnemyAmount();
    void OnPlayerWin();
    void PopUpSlotMachine();
    void UpdatePerksPosRandom(int pos);
    void UpdateActivePerks(int id);
    void OnUpdateDescription(std::string d);
    void UpgradeBaseDam();
    void UpgradeAttackSpeedPercent();
    void CheckRewardCollect();

    void CheckKillWalkingEReward();
    void CheckKillStandShotE();
    void CheckKillFlyingE();
    void CheckKillWalkingAndShoot();
    void CheckKillBigWalkingE();
    void CheckKillBigWalkingShotE();
    void CheckKillBossWave3();
    void CheckKillBossWave4();
    void CheckKillBossWave5();

    // How many times this map's cleared steps ran (the exit opens once per map; see UpdateEnemyAmount).
    int clearedCount() const { return clearedCount_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    PlayerInfo& Record() const;
    void RaiseMission(size_t line, size_t mission);
    engine::Routine HealthRoutine();
    engine::Routine UpgradeRoutine();
    engine::Routine WaveStartRollRoutine();
    engine::Routine WinStateRoutine();
    engine::Routine MapWinRoutine();

    int clearedCount_ = 0;
};
