/*
 * Carries a single map from loading to its win. Awake fills the run's stats with defaults and
 * subscribes to events; Start then loads the character from the run record and schedules the
 * delayed upgrades. Each UpdateEnemyAmount event lowers the enemy count, and reaching 0 opens the
 * gate and pays the experience. OnPlayerWin later advances the stored level and either saves and
 * asks for the next map or reports the wave complete. State passes through the run context, the
 * hub's record and the DataGame ids, so the order of writes to them matters.
 */
#include "run/GameController.h"

#include <algorithm>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/SaveGameControl.h"
#include "core/Tuning.h"
#include "platform/Debug.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "run/LevelSystem.h"
#include "core/RunCharacter.h"
#include "player/DamageModel.h"
#include "services/AudioManager.h"
#include "services/TrelmoBridge.h"

using Observer::Callback;
using Observer::EventDispatcher;

GameController* GameController::Instance = nullptr;

GameController::GameController() = default;

// Instance is cleared only by its owner, so a second controller going away does not unregister the
// first.
GameController::~GameController() {
    if (Instance == this) Instance = nullptr;
}

// Dereferences the hub and its record without a check. Start tests both before going on, and
// callers rely on that.
PlayerInfo& GameController::Record() const { return *gameManager->playerInfo; }

void GameController::Awake() {
    // The first controller keeps the slot; a later one runs without replacing it.
    if (!Instance) Instance = this;
    const RunTuning& t = Tuning::Run();
    RunStats& stats = run().stats;
    // These are starting values only: LoadDataNextLevel overwrites them when Start finds a
    // character.
    DamageModel::SetBaseDamage(stats, t.baseDamage);
    stats.expAmount = t.expAmount;
    stats.speedPlayerBullet = t.speedPlayerBullet;
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::UpdateEnemyAmount, Callback(this, &GameController::UpdateEnemyAmount));
    bus.RegisterListener(EventID::OnPlayerWin, Callback(this, &GameController::OnPlayerWin));
    _description = Callback(this, &GameController::OnUpdateDescription);
    bus.RegisterListener(EventID::UpdateDescriptions, _description);
    bus.RegisterListener(EventID::CheckRewards, Callback(this, &GameController::CheckRewardCollect));
    bus.RegisterListener(EventID::CheckKillWalkingEnemy, Callback(this, &GameController::CheckKillWalkingEReward));
    bus.RegisterListener(EventID::CheckKillStandShotEnemy, Callback(this, &GameController::CheckKillStandShotE));
    bus.RegisterListener(EventID::CheckKillFlyingEnemy, Callback(this, &GameController::CheckKillFlyingE));
    bus.RegisterListener(EventID::CheckKillWalkingShotEnemy,
                         Callback(this, &GameController::CheckKillWalkingAndShoot));
    bus.RegisterListener(EventID::CheckKillBigWalkingEnemy, Callback(this, &GameController::CheckKillBigWalkingE));
    bus.RegisterListener(EventID::CheckKillBigWalkingShotE,
                         Callback(this, &GameController::CheckKillBigWalkingShotE));
    bus.RegisterListener(EventID::CheckKillBossWave3, Callback(this, &GameController::CheckKillBossWave3));
    bus.RegisterListener(EventID::CheckKillBossWave4, Callback(this, &GameController::CheckKillBossWave4));
    bus.RegisterListener(EventID::CheckKillBossWave5, Callback(this, &GameController::CheckKillBossWave5));
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
}

void GameController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameController::Start() {
    // Awake may have run before the hub set its Instance, so the lookup is tried once more.
    if (!gameManager) gameManager = GameManager::Instance;
    if (!gameManager || !gameManager->playerInfo) {
        engine::Debug::LogError("GameController: no hub with a run record; the run cannot start");
        return;
    }
    if (gameManager->saveGame) gameManager->saveGame->RegisterSave();
    // Assigned data wins; the hub's and the default assets only fill what was left empty.
    if (!playerDataC) playerDataC = gameManager->playerData;
    if (!waveData) waveData = DataAssets::Waves();
    RunContext& ctx = run();
    if (!ctx.weaponsData) ctx.weaponsData = gameManager->weaponsData;
    ListPlayerInfosC = playerDataC->playerInfos;
    ctx.waveInfos = waveData->waveInfos;
    player = scene()->FindObjectOfType<IRunCharacter>();
    // Both names refer to the one character: player is used for health and perks, playerAttack for
    // shooting.
    playerAttack = player;
    if (!player) engine::Debug::LogWarning("GameController: no character in the run scene");
    gameManager->gameState = GameState::Playing;
    // Must come before the experience lines below, because it writes the record's expAmount into
    // the stats, and the wave table's value is meant to replace that.
    LoadDataNextLevel();
    StartRoutine(HealthRoutine());

    const int wave = DataGame::WaveIdData();
    const int level = DataGame::LevelIdData();
    const int expLevel = DataGame::ExpLevelidData();
    engine::Debug::Log("wave: " + std::to_string(wave) + " Expid " + std::to_string(expLevel));
    // The wave and level ids index the tables through at(), so an id outside them throws instead
    // of reading foreign memory.
    const WaveInfo& info = ctx.waveInfos.at(static_cast<size_t>(wave));
    ctx.stats.expAmount = info.ExpInLv.at(static_cast<size_t>(level));
    {
        // Fast Learner lasts the run: every map's experience is raised by the takes so far.
        const PerkTuning& t = Tuning::Perks();
        // Multiplies the fresh table value, so the bonus is counted once per map and does not
        // build on the previous map's raised amount.
        ctx.stats.expAmount *= PerkTuning::Stepped(Record().fastLearnerCount, t.fastLearnerFirst, t.fastLearnerNext,
                                                   t.fastLearnerCap);
    }
    if (LevelSystem::Instance) LevelSystem::Instance->experience = info.ExpToPassLv.at(static_cast<size_t>(expLevel));
    // Levels count from 0 but are shown from 1: level 0 in a wave with 10 entries reads "Stage 1 /
    // 10".
    if (textWave)
        textWave->SetText("Stage " + std::to_string(level + 1) + " / " + std::to_string(info.EnemyAmount.size()));

    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::UpdatePerksPosRandom, Callback(this, &GameController::UpdatePerksPosRandom));
    bus.RegisterListener(EventID::UpdateActivePerks, Callback(this, &GameController::UpdateActivePerks));
    if (LevelSystem::Instance) {
        LevelSystem::Instance->RegisterEXP();
        // A level-up of this map opens this map's perk roll; the bar outlives the controller.
        LevelSystem::Instance->onLevelUp = [self = engine::ComponentRef<GameController>(this)] {
            // The callback holds a reference that can be tested, not a bare pointer, so a level-up
            // after this controller is gone does nothing.
            if (GameController* gc = self.get()) gc->PopUpSlotMachine();
        };
    }
    // The opening perk roll belongs to the wave's first map; on later maps a roll comes from a
    // level-up.
    if (level == 0) StartRoutine(WaveStartRollRoutine());

    if (GunImg) {
        const int gun = DataGame::CurrentGunTypeData();
        // A gun id without a sprite leaves the image as it was.
        if (gun >= 0 && static_cast<size_t>(gun) < gameManager->gunSprites.size())
            if (auto tex = engine::Resources::Get<engine::Texture>(gameManager->gunSprites[static_cast<size_t>(gun)]))
                GunImg->SetTexture(tex);
    }
    // Started last, after the character has its record values, since the upgrades build on them.
    StartRoutine(UpgradeRoutine());
    if (TrelmoBridge::instance) TrelmoBridge::instance->LogEvent(TrelmoBridge::WaveEventName(wave, level));
}

// Hands the run record to the character and the stats. A mapId other than 0 continues with the
// damage and health carried in the record, while mapId 0 builds them from the equipped gun and
// armour.
void GameController::LoadDataNextLevel() {
    if (!player) return;
    PlayerInfo& r = Record();
    RunContext& ctx = run();
    player->SetMaxHealth(r.playerHealth);
    EventDispatcher::Instance().PostEvent(EventID::UpgradeHpPercent, r.hpPercent);
    if (gameManager->mapId != 0) {
        DamageModel::SetBaseDamage(ctx.stats, r.playerBaseDamage);
        player->SetCurrentHealth(r.playerCurrentHealth);
    } else {
        const auto gun = static_cast<size_t>(DataGame::CurrentGunTypeData());
        const auto armour = static_cast<size_t>(DataGame::ArmorIdData());
        // The gun's bonus sits on a fixed base of 100, so a bonus of 20 starts the run at 120.
        DamageModel::SetBaseDamage(ctx.stats, ctx.weaponsData->weaponInfos.at(gun).AdditionDamage + 100);
        // Reads the maximum back instead of using the record's number, so a change made by a
        // listener of UpgradeHpPercent above is kept and the armour comes on top: 100 with armour
        // of 50 gives 150.
        player->SetMaxHealth(player->MaxHealth() + ctx.weaponsData->armorInfos.at(armour).AdditionHP);
        engine::Debug::Log(fmt::format("{}", player->MaxHealth()));
    }
    ctx.stats.expAmount = r.expAmount;
    playerAttack->SetDelayShotTime(r.delayAttackSpeedTime);
    ctx.stats.speedPlayerBullet = r.speedPlayerBullet;
    player->CopyPerks(r);
}

engine::Routine GameController::HealthRoutine() {
    // The short wait puts this after the health values that Start sets in the same frame.
    co_await engine::WaitSeconds(0.1f);
    if (player) player->SetHPNextLv();
}

// Applies the record's upgrades in two batches, 0.1 s and 0.5 s after the start. Critical damage
// and chance come in the second, once the base damage has been raised in the first.
engine::Routine GameController::UpgradeRoutine() {
    co_await engine::WaitSeconds(0.1f);
    auto& bus = EventDispatcher::Instance();
    {
        const PlayerInfo& r = Record();
        bus.PostEvent(EventID::UpgradeJumpPercent, r.jumpPercent);
        bus.PostEvent(EventID::UpgradeArmorPercent, r.armorPercent);
    }
    UpgradeBaseDam();
    UpgradeAttackSpeedPercent();
    {
        const PlayerInfo& r = Record();
        bus.PostEvent(EventID::UpgradeHPRegen, r.hpRegenPercent);
        bus.PostEvent(EventID::UpgradeMoveSpeedPercent, r.speedPercent);
    }
    co_await engine::WaitSeconds(0.4f);
    // Looked up again after the wait, so no reference to the record is held across a suspension.
    const PlayerInfo& r = Record();
    EventDispatcher::Instance().PostEvent(EventID::UpgradeDmgCrit, r.dmgCritPercent);
    EventDispatcher::Instance().PostEvent(EventID::UpgradeCrit, r.critPercent);
}

engine::Routine GameController::WaveStartRollRoutine() {
    // Shooting stops first and the roll opens half a second later, 0.6 s after the map's start.
    co_await engine::WaitSeconds(0.1f);
    if (playerAttack) playerAttack->StopShoot();
    co_await engine::WaitSeconds(0.5f);
    PopUpSlotMachine();
}

// Shows the perk roll in place of the banner. Either may be missing, and opening it twice changes
// nothing further in the two active flags.
void GameController::PopUpSlotMachine() {
    RunContext& ctx = run();
    if (ctx.slotMachine) ctx.slotMachine->SetActive(true);
    if (ctx.banner) ctx.banner->SetActive(false);
}

void GameController::UpdateEnemyAmount() {
    RunContext& ctx = run();
    // A reference into the run context, so the decrement is seen by everyone who reads the count
    // there.
    int& EnemiesAmount = ctx.enemiesAmount;
    EnemiesAmount -= 1;
    // From 2, the first event leaves 1 and returns here; the second reaches 0 and goes on to clear
    // the map.
    if (EnemiesAmount > 0) return;
    // Only the deactivation that brings the count to 0 clears the map. Deactivations past that (pooled
    // enemies handed back, the scene being unloaded) would otherwise grant the map's experience again.
    if (EnemiesAmount < 0) {
        engine::Debug::LogWarning("GameController: enemy count below 0 (" + std::to_string(EnemiesAmount) +
                                  "); the map was already cleared");
        return;
    }
    ++clearedCount_;
    // The gate opens at once, whereas the game state turns to Win only after the delay in
    // WinStateRoutine.
    EventDispatcher::Instance().PostEvent(EventID::GateOpen);
    StartRoutine(WinStateRoutine());
    if (ctx.enemyBulletHolder) ctx.enemyBulletHolder->SetActive(false);
    if (player) player->BandAidBuff();
    if (playerAttack) playerAttack->StopShoot();
    if (LevelSystem::Instance) LevelSystem::Instance->AddExperience(ctx.stats.expAmount);
    // Cleared enemies must not stay in the target list; only the character's last target is put
    // back.
    ctx.targetEnemies.clear();
    if (playerAttack) ctx.targetEnemies.push_back(engine::EntityRef(playerAttack->LastTarget()));
}

engine::Routine GameController::WinStateRoutine() {
    co_await engine::WaitSeconds(Tuning::Run().winStateDelay);
    // A character that died meanwhile cannot win the map.
    if (gameManager && gameManager->gameState != GameState::Lose) gameManager->gameState = GameState::Win;
}

void GameController::OnPlayerWin() {
    const int level = DataGame::LevelIdData() + 1;
    // Stored before the branch, so both outcomes already see the advanced level.
    DataGame::LevelIdData(level);
    const WaveInfo& info = run().waveInfos.at(static_cast<size_t>(DataGame::WaveIdData()));
    // ExpInLv has an entry per level, which makes its size the wave's length. With 10 entries,
    // finishing level 8 stores 9 and continues; finishing level 9 stores 10 and completes the
    // wave.
    if (static_cast<size_t>(level) < info.ExpInLv.size())
        StartRoutine(MapWinRoutine());
    else
        EventDispatcher::Instance().PostEvent(EventID::CompleteWave);
}

engine::Routine GameController::MapWinRoutine() {
    // Perks and experience have to be in the record before SavePlayerData is posted below, or the
    // save would miss this map's progress.
    if (player) player->savePerk();
    // The experience bar lives across maps; its progress goes into the run record with the character's.
    if (LevelSystem::Instance && gameManager && gameManager->playerData && !gameManager->playerData->playerInfos.empty())
        gameManager->playerData->playerInfos[0].currentEXP = LevelSystem::Instance->currentExp;
    co_await engine::WaitSeconds(0.1f);
    auto& bus = EventDispatcher::Instance();
    // The save request goes out ahead of NextMap, so the record is handled before the map change
    // is asked for.
    bus.PostEvent(EventID::SavePlayerData);
    bus.PostEvent(EventID::NextMap);
    // Each save file syncs to the disk: one a frame, so no frame waits for both.
    co_await engine::NextFrame();
    EventDispatcher::Instance().PostEvent(EventID::SaveWeaponData);
    co_await engine::WaitSeconds(0.1f);
}

// Repeats are kept, since each take has its own position; UpdateActivePerks below stores an id
// only once.
void GameController::UpdatePerksPosRandom(int pos) { Record().itemsPosRandom.push_back(pos); }

void GameController::UpdateActivePerks(int id) {
    auto& list = Record().activePerksId;
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

void GameController::OnUpdateDescription(std::string d) { Record().descriptionsPerksId.push_back(std::move(d)); }

void GameController::UpgradeBaseDam() {
    // Restricted to the wave's first level, because raising on every map would apply the same
    // percentage again and again.
    if (DataGame::LevelIdData() == 0) DamageModel::RaiseBaseDamage(run().stats, Record().dmgPercent);
}

void GameController::UpgradeAttackSpeedPercent() {
    PlayerInfo& r = Record();
    // Shortens the delay stored in the record itself, so calls compound: 0.5 s at 0.1 becomes
    // 0.45, then 0.405.
    r.delayAttackSpeedTime -= r.delayAttackSpeedTime * r.attackSpdPercent;
}

// Moves the first five rewards' counters for the current wave toward the level reached, by at most
// one per event. At level 3 a counter of 2 becomes 3 and then stays there, so repeated events
// cannot push it past the level.
void GameController::CheckRewardCollect() {
    const auto wave = static_cast<size_t>(DataGame::WaveIdData());
    const int level = DataGame::LevelIdData();
    auto& rewards = gameManager->playerData->rewards;
    for (size_t i = 0; i < 5; ++i) {
        int& amount = rewards.at(i).amountMissions.at(wave);
        if (amount < level) amount += 1;
    }
    EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);
}

// Adds one to a kill counter; line picks the reward entry and mission the counter inside it, and
// at() throws for a pair the save data lacks. Unlike CheckRewardCollect it requests no save, so a
// kill costs no disk work here.
void GameController::RaiseMission(size_t line, size_t mission) {
    gameManager->playerData->rewards.at(line).amountMissions.at(mission) += 1;
}

// One such kill advances two missions at once.
void GameController::CheckKillWalkingEReward() {
    RaiseMission(5, 0);
    RaiseMission(5, 1);
}
void GameController::CheckKillStandShotE() { RaiseMission(5, 2); }
void GameController::CheckKillFlyingE() { RaiseMission(5, 3); }
void GameController::CheckKillWalkingAndShoot() { RaiseMission(5, 4); }
void GameController::CheckKillBigWalkingE() { RaiseMission(6, 0); }
void GameController::CheckKillBigWalkingShotE() { RaiseMission(6, 1); }
// Boss counters sit at the wave number minus one: wave 3 uses 2 and wave 5 uses 4.
void GameController::CheckKillBossWave3() { RaiseMission(6, 2); }
void GameController::CheckKillBossWave4() { RaiseMission(6, 3); }
void GameController::CheckKillBossWave5() { RaiseMission(6, 4); }
