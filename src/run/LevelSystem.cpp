/*
 * Counts the experience of a run, fills its bar and raises the level when the bar is full, after
 * which a callback opens the perk roll. One instance survives scene loads and reacts to events:
 * AddExperience adds to the count, while BarCheckRoutine reloads count and threshold from the
 * player and the wave table. Bar changes go through SetValueFill, which either jumps or starts a
 * routine that glides to the target, depending on animateBar.
 */
#include "run/LevelSystem.h"

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "player/PlayerAttack.h"

using Observer::Callback;
using Observer::EventDispatcher;

LevelSystem* LevelSystem::Instance = nullptr;

LevelSystem::~LevelSystem() {
    // The check matters for duplicates: destroying one must not clear the pointer to the instance
    // in use.
    if (Instance == this) Instance = nullptr;
}

void LevelSystem::Awake() {
    gameManager = GameManager::Instance;
    if (!Instance) {
        Instance = this;
        engine::DontDestroyOnLoad(entity()->rootEntity());
    } else if (Instance != this) {
        // A later copy removes itself and leaves before registering, so it does not react to bar
        // colour events.
        engine::Destroy(entity());
        return;
    }
    EventDispatcher::Instance().RegisterListener(EventID::UpdateColorExpBar,
                                                 Callback(this, &LevelSystem::OnUpdateColorExpBar));
}

void LevelSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelSystem::Start() {
    // A copy turned away in Awake sets up nothing here, should its Start still run.
    if (Instance != this) return;
    EventDispatcher::Instance().RegisterListener(EventID::CheckExp, Callback(this, &LevelSystem::CheckEXPBarRestart));
    playerAttack = PlayerAttack::Instance;
    StartRoutine(BarCheckRoutine());
}

// Both indices are checked by at, so a wave or level outside the table throws. A negative one
// turns into a huge size_t and throws too.
float LevelSystem::ExpToPass(int expLevel) const {
    // The hub's wave table stays valid across run scene reloads; the cached controller does not.
    return DataAssets::Waves()
        ->waveInfos.at(static_cast<size_t>(DataGame::WaveIdData()))
        .ExpToPassLv.at(static_cast<size_t>(expLevel));
}

void LevelSystem::SetLevelText(int expLevel) {
    // Levels are stored from 0 and shown from 1.
    if (levelTxt) levelTxt->SetText("Lv " + std::to_string(expLevel + 1));
}

// With 90 of 100 collected, adding 30 gives 120: the level goes up, 20 carries over and the next
// threshold is loaded. One call raises the level once at most; any further surplus stays in
// currentExp.
void LevelSystem::AddExperience(float amount) {
    currentExp += amount;
    SetValueFill(currentExp / experience);
    if (currentExp < experience) return;
    const int expLevel = DataGame::ExpLevelidData() + 1;
    DataGame::ExpLevelidData(expLevel);
    // Must use the old threshold, so it comes before experience is replaced below.
    currentExp -= experience;
    StartRoutine(LevelUpBarRoutine());
    SetLevelText(expLevel);
    experience = ExpToPass(expLevel);
    // A dead character keeps its defeat; the roll still comes and its closing leaves the state alone.
    if (gameManager && gameManager->gameState != GameState::Lose) gameManager->gameState = GameState::Pausing;
    StartRoutine(PerkRollRoutine());
}

void LevelSystem::RegisterEXP() {
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::AddExperience, Callback(this, &LevelSystem::AddExperience));
    StartRoutine(BarCheckRoutine());
    OnUpdateColorExpBar();
}

void LevelSystem::OnUpdateColorExpBar() {
    if (!image) return;
    // A negative wave becomes a huge value and fails the bounds check, so the bar keeps its
    // colour.
    const auto wave = static_cast<size_t>(DataGame::WaveIdData());
    if (wave < colors.size()) image->SetColor(colors[wave]);
}

void LevelSystem::SetValueFill(float percentage) {
    // Stored before anything else because FillRoutine reads it every frame; one that is already
    // running turns towards the new target as well.
    m_value = percentage;
    if (animateBar)
        StartRoutine(FillRoutine());
    else if (image)
        image->SetFillAmount(percentage);
}

void LevelSystem::CheckEXPBarRestart() { StartRoutine(BarCheckRoutine()); }

void LevelSystem::EnableSlotMachine() {
    if (onLevelUp) onLevelUp();
}

engine::Routine LevelSystem::FillRoutine() {
    ++fillRoutines_;
    // The destructor lowers the count however the routine ends, even if it is dropped while
    // waiting. It holds a reference to a member, so the system must outlive the routine.
    struct Count {
        int& n;
        ~Count() { --n; }
    } count{fillRoutines_};
    while (image && image->fillAmount() != m_value) {
        const float f = image->fillAmount();
        // Covers a share of the remaining distance each frame, so the bar slows as it gets close:
        // from 0.2 towards 1 with a share of 0.1 it moves to 0.28.
        image->SetFillAmount(engine::Mathf::Lerp(f, m_value, engine::Time::deltaTime * speedAnim));
        // The image keeps the fill within 0..1; a target outside it is reached when the fill stops moving.
        if (image->fillAmount() == f) break;
        co_await engine::NextFrame();
    }
}

engine::Routine LevelSystem::LevelUpBarRoutine() {
    SetValueFill(1);
    co_await engine::WaitSeconds(0.6f);
    // Animation is off while the bar drops to empty, otherwise it would slide backwards.
    animateBar = false;
    co_await engine::WaitSeconds(0.01f);
    SetValueFill(0);
    animateBar = true;
    co_await engine::WaitSeconds(0.01f);
    // Read after the waits, so it shows the carried-over experience against the new level's
    // threshold.
    SetValueFill(currentExp / experience);
}

engine::Routine LevelSystem::PerkRollRoutine() {
    // Waits in real time, unlike the other routines, because the game has usually been set to
    // Pausing by now.
    co_await engine::WaitRealSeconds(0.5f);
    EnableSlotMachine();
}

engine::Routine LevelSystem::BarCheckRoutine() {
    const int expLevel = DataGame::ExpLevelidData();
    engine::Debug::Log("Exp " + std::to_string(expLevel));
    co_await engine::WaitSeconds(0.1f);
    animateBar = false;
    if (gameManager && gameManager->playerInfo) currentExp = gameManager->playerInfo->currentEXP;
    // The level is read again since it may have changed during the wait; the value taken at the
    // top serves the log.
    experience = ExpToPass(DataGame::ExpLevelidData());
    m_value = currentExp / experience;
    co_await engine::WaitSeconds(0.05f);
    SetValueFill(m_value);
    SetLevelText(DataGame::ExpLevelidData());
    co_await engine::WaitSeconds(0.05f);
    animateBar = true;
    // Back in level selection the system is no longer needed and removes its own entity, as the
    // last step.
    if (gameManager && gameManager->gameState == GameState::LevelChose) engine::Destroy(entity());
}
