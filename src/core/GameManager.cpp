/*
 * Builds the hub entity with its data and save children, and holds the runtime state reachable
 * through Instance. Spawn wires the data references, Awake settles which hub stays, and Start
 * copies stored values, resolves pointers into the data lists and registers the upgrade listeners,
 * so each stage relies on the one before. An upgrade event then changes the first player record
 * and posts a save request.
 */
#include "core/GameManager.h"

#include <fmt/format.h>

#include <iterator>
#include <stdexcept>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameServices.h"
#include "core/SaveKeeper.h"
#include "core/SaveGameControl.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

GameManager* GameManager::Instance = nullptr;

// The comparison keeps a duplicate hub from clearing the pointer to the one that stays.
GameManager::~GameManager() {
    if (Instance == this) Instance = nullptr;
}

GameManager* GameManager::Spawn(engine::Scene& scene) {
    // One batch: every component exists and is configured before the first creation step runs.
    engine::Scene::Batch batch(scene);
    engine::Entity* e = scene.CreateEntity("GameManager");
    auto* hub = e->AddComponent<GameManager>();
    hub->playerData = DataAssets::Player();
    hub->weaponsData = DataAssets::Weapons();
    // The position in each list becomes the sprite number, so three weapons give Sprites/Gun0 to
    // Sprites/Gun2, in weapon order.
    for (size_t i = 0; i < hub->weaponsData->weaponInfos.size(); ++i)
        hub->gunSprites.push_back(fmt::format("Sprites/Gun{}", i));
    for (size_t i = 0; i < hub->weaponsData->armorInfos.size(); ++i)
        hub->armorSprites.push_back(fmt::format("Sprites/Armor{}", i));
    hub->bullet = engine::Resources::FindTemplate(kChainBulletTemplate);
    // Child order matters: Start looks for SaveGameControl at children[1], so a child created
    // ahead of it would break that lookup.
    e->CreateChild("DataGame")->AddComponent<DataGame>();
    engine::Entity* saveEntity = e->CreateChild("SaveGameControl");
    auto* save = saveEntity->AddComponent<SaveGameControl>();
    saveEntity->AddComponent<SaveKeeper>();
    // The save component shares the hub's data objects, so it sees the upgrades made through the
    // hub.
    save->playerData = hub->playerData;
    save->weaponsData = hub->weaponsData;
    return hub;
}

void GameManager::Awake() {
    engine::KeepFirstInstance(Instance, this);
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    // A duplicate hub must not go on to register, or one upgrade event could be applied twice.
    if (Instance != this) return;
    waveid = DataGame::WaveIdData();
    mapId = DataGame::LevelIdData();
    bulletTypeId.push_back(0);
    // Both list pointers must be set before RefreshCaches, which returns at once while either is
    // null.
    listPlayerInfos = &playerData->playerInfos;
    listWeaponInfos = &weaponsData->weaponInfos;
    RefreshCaches();
    saveGame = nullptr;
    const auto& children = transform()->children();
    if (children.size() > 1) saveGame = children[1]->entity()->GetComponent<SaveGameControl>();
    currentCoin = DataGame::CoinData();
    idGunToShow = DataGame::GunIdData();
    TestGold();
    RegisterManager();
    trelmoBridge = GameServices::publisherBridge;
}

// The cached weapon and player pointers refer to elements inside the vectors. Call this again
// after anything that replaces or resizes those lists, or the pointers dangle.
void GameManager::RefreshCaches() {
    if (!listPlayerInfos || !listWeaponInfos) return;
    listPlayerInfos = &playerData->playerInfos;
    listWeaponInfos = &weaponsData->weaponInfos;
    const int gun = DataGame::CurrentGunTypeData();
    if (gun < 0 || static_cast<size_t>(gun) >= listWeaponInfos->size())
        throw std::out_of_range(fmt::format("stored currentguntype {} is outside the weapon list (0 to {})",
                                            gun, static_cast<int>(listWeaponInfos->size()) - 1));
    MainWeaponInfo = &(*listWeaponInfos)[static_cast<size_t>(gun)];
    if (listPlayerInfos->empty()) throw std::out_of_range("the player data holds no player record");
    playerInfo = &(*listPlayerInfos)[0];
}

void GameManager::TestGold() {
    if (isTestGold) DataGame::CoinData(kTestGoldCoins);
}

// The bus keeps duplicate registrations, so a second call on the same bus would add every upgrade
// step twice.
void GameManager::RegisterManager() {
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RegisterListener(EventID::UpgradePlayer, Observer::Callback(this, &GameManager::OnUpgradePlayer));
    bus.RegisterListener(EventID::UpgradePlayerPremium,
                         Observer::Callback(this, &GameManager::OnPremiumUpgradePlayer));
}

void GameManager::Upgrade(int index, float step) {
    PlayerInfo& r = playerData->playerInfos.at(0);
    // The position in this table is the meaning of the event's number: 0 raises hpRegenPercent and
    // 9 raises hpPercent. Reordering it would redirect upgrades. An index outside 0 to 9 changes
    // nothing, yet the save event is still posted.
    float* const fields[] = {&r.hpRegenPercent, &r.armorPercent,     &r.reflectPercent, &r.dmgCritPercent,
                             &r.jumpPercent,    &r.attackSpdPercent, &r.speedPercent,   &r.dmgPercent,
                             &r.critPercent,    &r.hpPercent};
    if (index >= 0 && index < static_cast<int>(std::size(fields))) *fields[index] += step;
    Observer::EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);
}

// The bus unwraps the argument as an int, so a post that carries none throws BadEventParam back to
// the poster.
void GameManager::OnUpgradePlayer(int randChoosen) {
    Upgrade(randChoosen, kUpgradeStep);
}

void GameManager::OnPremiumUpgradePlayer(int randChoosen) {
    Upgrade(randChoosen, kPremiumUpgradeStep);
}

void GameManager::showInterstitialAds(std::function<void()> onClose) {
    // Calling an empty std::function throws, so the wrapper lets callers pass no close action.
    auto notification = [onClose = std::move(onClose)] {
        if (onClose) onClose();
    };
    // With no ad service installed the result is false and onClose is not called here.
    checkInter = GameServices::showInterstitial ? GameServices::showInterstitial(notification) : false;
    engine::Debug::Log(checkInter ? "True" : "False");
}
