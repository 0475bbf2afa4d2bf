#pragma once
// The hub: the one object that lives for the whole process. It holds the shared player and weapon
// records, caches a few stored values for the scenes, and applies the permanent stat upgrades the menu
// sells. A later copy brought by a scene removes itself.
//
// Its entity carries two children: index 0 holds DataGame (the first-launch set-up), index 1 the save
// component SaveGameControl.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/PlayerData.h"
#include "core/WeaponsData.h"
#include "platform/Component.h"

namespace engine {
class Scene;
struct EntityTemplate;
}  // namespace engine
class SaveGameControl;
class TrelmoBridge;

class GameManager : public engine::Component {
public:
    static GameManager* Instance;

    // Shared with the save component, the run controller and the menu; edited in place by play.
    std::shared_ptr<WeaponsData> weaponsData;
    std::shared_ptr<PlayerData> playerData;
    GameState gameState = GameState::Opening;
    // Set at the first frame, and again whenever the save component restores the lists, so they always
    // refer to the lists in force.
    std::vector<WeaponInfo>* listWeaponInfos = nullptr;
    std::vector<PlayerInfo>* listPlayerInfos = nullptr;
    PlayerInfo* playerInfo = nullptr;      // the run record, playerData->playerInfos[0]
    WeaponInfo* MainWeaponInfo = nullptr;  // the weapon at the stored "currentguntype"
    int playerHP = 100;
    int playerDamage = 20;
    int enemyDamage = 20;
    float CritChance = 0.1f;
    float AttackAdditionPercent = 0.1f;
    std::vector<int> bulletTypeId;
    BulletType bulletTypes = BulletType::None;
    AttackType attackType = AttackType::None;
    int mapId = 0;  // maps played since the run began in the menu
    int waveid = 0;
    SaveGameControl* saveGame = nullptr;
    int idGunToShow = 0;
    const engine::EntityTemplate* bullet = nullptr;  // the chain shot's bullet
    bool isMusic = false;
    bool isSound = false;
    bool isTestGold = false;
    // Resource names of the item pictures, one per gun id and one per armour id.
    std::vector<std::string> gunSprites;
    std::vector<std::string> armorSprites;
    int shardsAmount1 = 0;
    int shardsAmount2 = 0;
    int goldEarn = 0;
    TrelmoBridge* trelmoBridge = nullptr;
    bool checkInter = false;
    int currentCoin = 0;
    int coinPlus = 0;
    int currentCrystal = 0;
    int currentEnergy = 0;
    int countToPlayAds = 0;

    // Upgrade steps of the two roulette kinds.
    static constexpr float kUpgradeStep = 0.01f;
    static constexpr float kPremiumUpgradeStep = 0.05f;
    static constexpr int kTestGoldCoins = 5000;
    static constexpr const char* kChainBulletTemplate = "PBullet/ChainBullet";

    ~GameManager() override;

    // Builds the hub entity with its two children in the scene, configured with the shared data
    // assets and the item picture names.
    static GameManager* Spawn(engine::Scene& scene);

    void TestGold();
    void RegisterManager();
    void OnUpgradePlayer(int randChoosen);
    void OnPremiumUpgradePlayer(int randChoosen);
    void showInterstitialAds(std::function<void()> onClose);

    // Points the caches at the lists now in force (after the save component replaced them). Does
    // nothing before the first frame, which sets them itself.
    void RefreshCaches();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Upgrade(int index, float step);
};
