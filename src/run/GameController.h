#pragma once
// The controller of the run scene: carries the run record from map to map, counts the map's enemies
// down, opens the way out when the map is cleared and decides whether a passed gate leads to the next
// map or completes the wave. Also keeps the kill-count and progress reward counters and the perk lists.
// What the actors need of the run lives in the scene's RunContext, which this controller fills.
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
#include "core/RunContext.h"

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
    IRunCharacter* player = nullptr;  // the character, cached at first frame
    int currentPlayerBulletPattern = 0;
    int currentEnemyBulletPattern = 0;
    std::vector<engine::Collider2D*> listPlatformCol;
    engine::EntityRef winPanel;
    engine::UiText* textWave = nullptr;
    std::vector<engine::EntityRef> enemyInLevel;
    engine::UiImage* GunImg = nullptr;
    Observer::Callback _description;

    // What the actors of this scene use of the run (stats, effects, holders, targets, the enemy count...);
    // this controller fills it and keeps only the flow.
    RunContext& run() const { return RunContext::Of(*scene()); }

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
