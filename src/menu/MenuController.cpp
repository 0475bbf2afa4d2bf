/*
 * Runs the menu as a set of short routines that wait, slide, fade and switch parts on and off.
 * Awake joins the bus for the two menu animations; Start then restores the player's progress,
 * resets the run record, fills the counters and joins the currency events. The panel routines
 * share HideMenu and ShowMenu, so the menu leaves and returns the same way for each of them.
 * Balances are read from DataGame, while the hub holds the figures the count-ups start from. A
 * normal run goes through LoadMainGame and StartRun; the developer entries bypass both and load
 * the next scene directly.
 */
#include "menu/MenuController.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/Tuning.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/SaveGameControl.h"
#include "core/Wallet.h"
#include "menu/DevStart.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"
#include "services/AudioManager.h"

using engine::NextFrame;
using engine::WaitSeconds;

MenuController* MenuController::Instance = nullptr;

namespace {

// The perks a recording run shows from its first frame.
void GrantPerks(PlayerInfo* r, std::initializer_list<bool PlayerInfo::*> perks) {
    // A missing record is passed over, so the video entries can hand in Record() unchecked. The
    // loop only turns flags on; perks outside the list keep their state.
    if (!r) return;
    for (bool PlayerInfo::*perk : perks) r->*perk = true;
}

}  // namespace

// ---- creation and first frame ----

void MenuController::Awake() {
    // The first controller keeps the slot, and OnDestroy empties it only for the one that holds
    // it, so a second controller going away does not clear the first.
    if (!Instance) Instance = this;
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RegisterListener(EventID::OpenPAnim, Observer::Callback(this, &MenuController::OpenPAnim));
    bus.RegisterListener(EventID::ClosePAnim, Observer::Callback(this, &MenuController::ClosePAnim));
    // The cover is built opaque black and clears in 0.3 seconds. fadeImg has to be set before this
    // runs, since FadeTo does nothing with an empty reference.
    FadeTo(fadeImg, 0, 0.3f);
}

void MenuController::Start() {
    if (!waveData) waveData = DataAssets::Waves();
    if (!gameManager) gameManager = GameManager::Instance;
    if (!audioManager) audioManager = AudioManager::Instance;
    if (!gameManager) {
        engine::Debug::LogError("MenuController: no GameManager; the menu needs the start scene first");
        return;
    }
    // The hub and its save component registered on the bus of the scene they were made in; this scene
    // has a bus of its own. When they were made in this very scene they are already on it.
    auto& bus = Observer::EventDispatcher::Instance();
    if (gameManager->saveGame && bus.ListenerCount(EventID::SavePlayerData) == 0)
        gameManager->saveGame->RegisterSave();
    // One listener for UpgradePlayer is taken to mean that the hub is already on this bus.
    if (bus.ListenerCount(EventID::UpgradePlayer) == 0) gameManager->RegisterManager();

    // Filled before ResetPerk and ShowStoredWave, which read the table by index.
    waveInfos = waveData->waveInfos;
    // Back from a developer start: the player's own progress, before anything reads or resets it.
    DevStart::Restore(gameManager);
    gameManager->gameState = GameState::LevelChose;
    if (audioManager) audioManager->PlayMainMenuBGM();
    ResetPerk();
    SetCoinText(DataGame::CoinData());
    if (engine::UiText* t = crystalTxt.get()) t->SetText(std::to_string(DataGame::CrystalData()));
    // The shown balance: the next count-up climbs from here.
    gameManager->currentCrystal = DataGame::CrystalData();

    // The currency events are joined after the counters show the stored balances, so a count-up
    // starts from a figure already on screen.
    bus.RegisterListener(EventID::UpdateCoinPlusTxt,
                         Observer::Callback(this, &MenuController::OnUpdateCoinPlus));
    bus.RegisterListener(EventID::UpdateCoinMinusTxt,
                         Observer::Callback(this, &MenuController::OnUpdateCoinMinus));
    bus.RegisterListener(EventID::UpdateCrystalTxt,
                         Observer::Callback(this, &MenuController::OnUpdateCrystal));
    bus.RegisterListener(EventID::UpdateEnergyTxt, Observer::Callback(this, &MenuController::OnUpdateEnergy));
    bus.RegisterListener(EventID::OpenReward, Observer::Callback(this, &MenuController::OpenReward));

    DataGame::ExpLevelidData(0);
    ShowStoredWave();
    CheckShardPopUp();
    DataGame::IsReviveData(0);
    gameManager->countToPlayAds = 0;
    // Nothing posts the energy refresh before the energy panel exists: show the stored value now.
    ShowEnergy();
}

void MenuController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // Coins still counting up when the menu goes were credited when they arrived.
    coinCount_.running = false;
}

// Points into the hub's player data, or is null when the hub, the data or its first record is
// missing. Callers ask again each time and do not keep the pointer.
PlayerInfo* MenuController::Record() const {
    if (!gameManager || !gameManager->playerData || gameManager->playerData->playerInfos.empty())
        return nullptr;
    return &gameManager->playerData->playerInfos[0];
}

// Puts the record back to the start of a run. The stored wave is left alone, so ShowStoredWave can
// still read it afterwards.
void MenuController::ResetPerk() {
    if (gameManager) gameManager->mapId = 0;
    PlayerInfo* r = Record();
    if (!r) {
        engine::Debug::LogError("MenuController: the player data holds no player record to reset");
        return;
    }
    const RunTuning& t = Tuning::Run();
    r->playerHealth = t.newRunHealth;
    r->playerCurrentHealth = t.newRunHealth;
    r->playerBaseDamage = t.newRunBaseDamage;
    r->delayAttackSpeedTime = t.newRunAttackDelay;
    r->speedPlayerBullet = t.newRunBulletSpeed;
    // A run always starts at the first experience level of the first wave, whatever wave is current.
    if (!waveInfos.empty() && !waveInfos[0].ExpInLv.empty() && !waveInfos[0].ExpToPassLv.empty()) {
        // Both lists are checked for an entry before the first one is read; if either is empty,
        // the record keeps its earlier experience values.
        r->expAmount = waveInfos[0].ExpInLv[0];
        r->experience = waveInfos[0].ExpToPassLv[0];
    } else {
        engine::Debug::LogError("MenuController: wave 0 of the wave table has no experience levels");
    }
    r->currentEXP = 0;
    DataGame::CurrentCoinData(0);
    DataGame::ExpLevelidData(0);
    // Assigning a fresh PerkState resets all its fields at once, so a perk added to that type
    // needs no line here.
    r->perks() = PerkState{};
    r->itemsPosRandom.clear();
    r->activePerksId.clear();
    r->descriptionsPerksId.clear();
    DataGame::LevelIdData(0);
    DataGame::ExpLevelidData(0);
    StartRoutine(SaveAfterReset());
}

// The wait puts the save after the rest of Start, so it does not run in the middle of the reset.
engine::Routine MenuController::SaveAfterReset() {
    co_await WaitSeconds(0.1f);
    Observer::EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);
}

// The stored wave counts from 0 and the label from 1: stored wave 1 with previous level 7 and 20
// levels in the table shows "Wave 2" and "7/20". An empty table leaves the level text as it was.
void MenuController::ShowStoredWave() {
    const int wave = DataGame::WaveIdData();
    if (engine::UiText* t = waveTxt.get()) t->SetText("Wave " + std::to_string(wave + 1));
    if (waveInfos.empty()) return;
    // Past the last wave (every wave won) the counter shows the last wave's levels.
    size_t index = static_cast<size_t>(wave < 0 ? 0 : wave);
    if (index >= waveInfos.size()) {
        engine::Debug::LogWarningf("MenuController: stored wave {} is past the wave table ({} waves)", wave,
                                   waveInfos.size());
        // With five waves in the table, a stored wave of 5 lands on index 4. The subtraction
        // cannot wrap, because an empty table has already returned.
        index = waveInfos.size() - 1;
    }
    if (engine::UiText* t = lvlInWave.get())
        t->SetText(std::to_string(DataGame::PreviousLevelData()) + "/" +
                   std::to_string(waveInfos[index].ExpInLv.size()));
}

void MenuController::UpdateWaveTxt(int i) {
    // An index outside the table is refused, not clamped as in ShowStoredWave, and both texts keep
    // what they showed.
    if (i < 0 || static_cast<size_t>(i) >= waveInfos.size()) {
        engine::Debug::LogErrorf("MenuController: wave {} is outside the wave table (0 to {})", i,
                                 static_cast<int>(waveInfos.size()) - 1);
        return;
    }
    if (engine::UiText* t = waveTxt.get()) t->SetText("Wave " + std::to_string(i));
    if (engine::UiText* t = lvlInWave.get())
        t->SetText("0/" + std::to_string(waveInfos[static_cast<size_t>(i)].ExpInLv.size()));
}

void MenuController::CheckShardPopUp() {
    engine::PreferenceStore& prefs = GameStorage::Prefs();
    if (DataGame::WaveIdData() == 1 && !prefs.HasKey(DataGame::CheckShardKey)) {
        SetShown(popUpCheckShards, true);
        // Written as the hint opens, not when it is closed, so the hint counts as seen from this
        // moment.
        prefs.SetInt(DataGame::CheckShardKey, 1);
    }
    if (gameManager) {
        gameManager->shardsAmount1 = 0;
        gameManager->shardsAmount2 = 0;
    }
}

// ---- helpers ----

void MenuController::UISound() const {
    if (audioManager) audioManager->SoundUIPlay(0);
}

// Starts the tween and returns at once, so a routine has to wait out the movement itself. An empty
// reference is passed over, which lets the same sequence run in a layout that lacks the part; the
// helpers below follow the same rule.
void MenuController::SlideTo(const engine::ComponentRef<engine::RectTransform>& rt,
                             engine::Vector2 to) const {
    if (engine::RectTransform* r = rt.get()) engine::TweenAnchorPos(*r, to, kSlideTime);
}

void MenuController::FadeTo(const engine::ComponentRef<engine::UiImage>& img, float alpha,
                            float duration) const {
    if (engine::UiImage* i = img.get()) engine::TweenFade(*i, alpha, duration);
}

void MenuController::FadeTo(const engine::ComponentRef<engine::SkeletonGraphic>& g, float alpha,
                            float duration) const {
    if (engine::SkeletonGraphic* s = g.get()) engine::TweenFade(*s, alpha, duration);
}

void MenuController::SetShown(const engine::EntityRef& e, bool shown) {
    if (engine::Entity* x = e.get()) x->SetActive(shown);
}

void MenuController::SetCoinText(int value) const {
    if (engine::UiText* t = coinText.get()) t->SetText(std::to_string(value));
}

void MenuController::LoadNextScene() {
    engine::SceneManager& sm = engine::SceneManager::Get();
    const int next = sm.BuildIndexOf(scene()->name()) + 1;
    // A scene with index -1 gives 0 here, and the last of three scenes gives 3; both are refused.
    if (next <= 0 || next >= sm.sceneCountInBuildSettings()) {
        engine::Debug::LogErrorf("MenuController: no scene follows '{}' in the build order", scene()->name());
        return;
    }
    sm.LoadScene(next);
}

// ---- button actions ----

void MenuController::OpenInventory() {
    UISound();
    StartRoutine(OpenPanel(InventoryPanel));
}

void MenuController::CloseInventory() {
    StartRoutine(ClosePanel(InventoryPanel, EventID::CloseInventory));
    UISound();
}

void MenuController::OpenUpgrade() {
    UISound();
    StartRoutine(OpenPanel(UpgradePanel));
}

void MenuController::CloseUpgrade() {
    UISound();
    StartRoutine(ClosePanel(UpgradePanel, EventID::CloseUpgrade));
}

void MenuController::OpenDailyReward() {
    UISound();
    StartRoutine(OpenPanel(DailyRewardPanel));
}

// The settings panel is switched directly, without the slide that the other panels start.
void MenuController::OpenSetting() {
    UISound();
    SetShown(SettingPanel, true);
}

void MenuController::CloseSetting() {
    UISound();
    SetShown(SettingPanel, false);
}

void MenuController::OpenReward() {
    StartRoutine(OpenRewardAnim());
    UISound();
}

void MenuController::CloseRewards() {
    UISound();
    StartRoutine(CloseRewardAnim());
}

void MenuController::OpenPAnim() {
    StartRoutine(OpenPAnimDelay());
}

void MenuController::ClosePAnim() {
    StartRoutine(ClosePAnimDelay());
}

void MenuController::CloseDetailWeapon() {
    SetShown(Detail, false);
    // Listeners add up, so one left on the button would still fire when the view is next used.
    if (engine::Button* b = equipBtn.get()) b->onClick.RemoveAllListeners();
    // Back to twice the size, with x negative so that the picture is mirrored. The combine view
    // shares this image and restores it too.
    if (engine::UiImage* img = previewGun.get()) img->transform()->SetLocalScale({-2, 2, 2});
    UISound();
}

void MenuController::CloseCombineDetail() {
    SetShown(CombineDetail, false);
    if (engine::Button* b = combineBtn.get()) b->onClick.RemoveAllListeners();
    if (engine::UiImage* img = previewGun.get()) img->transform()->SetLocalScale({-2, 2, 2});
    UISound();
}

void MenuController::LoadMainGame() {
    // A second tap while the sequence runs would fill the bar twice and load twice.
    if (LoadOnce) return;
    // Asked after the repeat check, so a second tap does not pay again. LoadOnce is set only once
    // the gate agrees, so a refused player can try again; with no gate set the run simply starts.
    if (playGate && !playGate()) return;
    LoadOnce = true;
    StartRoutine(StartRun());
}

// ---- hiding and showing the menu ----

engine::Routine MenuController::HideMenu(float waitBeforePanel, bool showReward) {
    // The parts leave in turn: inventory at 0.1 seconds, upgrade and wave card at 0.2, buttons off
    // at 0.3. The main panel follows after waitBeforePanel, so at 0.6 seconds for an ordinary
    // panel and at 0.8 for the rewards.
    co_await WaitSeconds(0.1f);
    SlideTo(btnInventoryTrf, kInventoryHidden);
    co_await WaitSeconds(0.1f);
    SlideTo(btnUpgradeTrf, kUpgradeHidden);
    FadeTo(DailyRewardImg, 0, 0.2f);
    FadeTo(PlayAnim, 0, 0.2f);
    SlideTo(waveChoseTrf, kWaveChoseHidden);
    co_await WaitSeconds(0.1f);
    SetShown(btnDailyReward, false);
    SetShown(btnPlay, false);
    SetShown(btnSetting, false);
    co_await WaitSeconds(waitBeforePanel);
    SetShown(MainPanel, false);
    if (showReward) SetShown(RewardPanel, true);
}

engine::Routine MenuController::ShowMenu() {
    SetShown(MainPanel, true);
    SetShown(RewardPanel, false);
    co_await WaitSeconds(0.1f);
    SlideTo(btnInventoryTrf, kInventoryShown);
    co_await WaitSeconds(0.1f);
    SlideTo(btnUpgradeTrf, kUpgradeShown);
    FadeTo(DailyRewardImg, 1, 0.2f);
    FadeTo(PlayAnim, 1, 0.2f);
    SlideTo(waveChoseTrf, kWaveChoseShown);
    // The last slides set off at 0.2 seconds and take 0.5, so the buttons return at 0.7, when the
    // movement is over.
    co_await WaitSeconds(0.5f);
    SetShown(btnDailyReward, true);
    SetShown(btnPlay, true);
    SetShown(btnSetting, true);
}

engine::Routine MenuController::OpenPAnimDelay() {
    co_await HideMenu(0.3f, false);
}

engine::Routine MenuController::ClosePAnimDelay() {
    co_await ShowMenu();
}

engine::Routine MenuController::OpenRewardAnim() {
    co_await HideMenu(0.5f, true);
}

engine::Routine MenuController::CloseRewardAnim() {
    Observer::EventDispatcher::Instance().PostEvent(EventID::CloseReward);
    // The reward panel stays active during this wait; ShowMenu is what switches it off.
    co_await WaitSeconds(0.7f);
    co_await ShowMenu();
}

engine::Routine MenuController::OpenPanel(engine::EntityRef panel) {
    // Started beside this routine, not awaited: the panel appears at 0.5 seconds, just before
    // HideMenu switches the main panel off at 0.6.
    OpenPAnim();
    co_await WaitSeconds(0.5f);
    SetShown(panel, true);
}

engine::Routine MenuController::ClosePanel(engine::EntityRef panel, EventID closeEvent) {
    auto& bus = Observer::EventDispatcher::Instance();
    // The panel hears of the closing first and stays active for half a second. ClosePAnim then
    // goes over the bus, where this controller's own listener brings the menu back.
    bus.PostEvent(closeEvent);
    co_await WaitSeconds(0.5f);
    SetShown(panel, false);
    Observer::EventDispatcher::Instance().PostEvent(EventID::ClosePAnim);
}

// ---- the run start ----

engine::Routine MenuController::StartRun() {
    if (engine::SkeletonGraphic* anim = PlayAnim.get()) anim->SetAnimation(0, kPlayStartAnimation, true);
    UISound();
    if (audioManager) audioManager->FadeStopMusic();
    co_await WaitSeconds(0.5f);
    co_await WaitSeconds(0.1f);
    SlideTo(btnInventoryTrf, kInventoryHidden);
    co_await WaitSeconds(0.1f);
    SlideTo(btnUpgradeTrf, kUpgradeHidden);
    co_await WaitSeconds(0.1f);
    SlideTo(waveChoseTrf, kWaveChoseHidden);
    SlideTo(upperUI, kUpperUIHidden);
    SetShown(btnSetting, false);
    SetShown(btnDailyReward, false);
    // This fade starts 0.8 seconds into the sequence and lasts 0.5, so the load panel, switched on
    // at 1.2, appears just before the cover is fully black.
    FadeTo(fadeImg, 1, 0.5f);
    co_await WaitSeconds(0.4f);
    SetShown(LoadPanel, true);
    // The bar counts frames, not loading progress: a hundred steps of 0.01 fill it from 0 to 1,
    // about 1.7 seconds at 60 frames a second. The scene is loaded only afterwards.
    for (int i = 0; i < 100; ++i) {
        if (engine::Slider* s = slider.get()) s->SetValue(s->value() + 0.01f);
        co_await NextFrame();
    }
    co_await WaitSeconds(0.1f);
    LoadNextScene();
}

// ---- developer entries ----

void MenuController::StartTestRun(int wave, int level, float delay) {
    // Comes before the stored wave and level are overwritten, because Restore brings the player's
    // own progress back at the next menu. Neither playGate nor LoadOnce is consulted on this path.
    DevStart::Begin(gameManager);
    DataGame::WaveIdData(wave);
    DataGame::LevelIdData(level);
    StartRoutine(LoadRunLater(delay));
}

engine::Routine MenuController::LoadRunLater(float delay) {
    if (delay > 0) co_await WaitSeconds(delay);
    LoadNextScene();
}

void MenuController::TestBoss1() {
    // Waves count from 0 here: this is the wave the menu labels 1, and TestBoss2 starts the one
    // labelled 3.
    StartTestRun(0, 24, 0.1f);
}

void MenuController::TestBoss2() {
    StartTestRun(2, 30, 0);
}

void MenuController::TestBoss3() {
    StartTestRun(3, 30, 0);
}

void MenuController::TestWave(int wave) {
    StartTestRun(wave, 1, 0);
}

void MenuController::TestBoss4() {
    StartTestRun(4, 30, 0);
}

void MenuController::MapVideo1() {
    // Needed ahead of GrantPerks, which writes into the player's own record. StartTestRun calls
    // Begin once more before it sets the wave.
    DevStart::Begin(gameManager);
    GrantPerks(Record(), {&PlayerInfo::isDeathBlast, &PlayerInfo::isCrossShot});
    StartTestRun(0, 1, 0);
}

void MenuController::MapVideo2() {
    DevStart::Begin(gameManager);
    GrantPerks(Record(), {&PlayerInfo::isDeathBlast, &PlayerInfo::isBackShot, &PlayerInfo::isCrossShot,
                          &PlayerInfo::isFlamethrower});
    StartTestRun(0, 2, 0);
}

void MenuController::MapVideo3() {
    DevStart::Begin(gameManager);
    GrantPerks(Record(), {&PlayerInfo::isDeathBlast, &PlayerInfo::isBackShot, &PlayerInfo::isCrossShot,
                          &PlayerInfo::isPoisonShot});
    StartTestRun(0, 3, 0);
}

// ---- currency counters ----

void MenuController::OnUpdateCoinPlus(int amount) {
    if (!gameManager) return;
    if (amount > 0 && coinBurst) coinBurst();
    // The coins are credited as they arrive (with the claim's batch, when a claim sent them), so a
    // crash or a scene change during the count-up loses nothing; the count-up only shows them. One
    // already running takes the new coins into its target.
    if (coinCount_.running) {
        // A larger coinPlus can also quicken the running count: 150 and then 100 make 250, past
        // the 200 at which the steps change from 10 to 100.
        gameManager->coinPlus += amount;
        Wallet::Add(Currency::Coin, amount);
        return;
    }
    gameManager->coinPlus = amount;
    // Read before the credit, so the count-up starts at the old balance.
    gameManager->currentCoin = DataGame::CoinData();
    Wallet::Add(Currency::Coin, amount);
    coinCount_.running = true;
    coinCount_.routine = StartRoutine(CountCoinsUp());
}

// Climbs towards the stored balance, read anew each frame so that later coins extend the count.
// From 1000 with 50 coins it shows 1000, 1010 and so on to 1050; the next step, 1060, is past the
// balance, so 1050 is set and the flag cleared. If coins are spent meanwhile and the balance drops
// below the shown figure, the count ends at the lower balance.
engine::Routine MenuController::CountCoinsUp() {
    co_await engine::EndOfFrame();
    int shown = gameManager->currentCoin;
    for (;;) {
        if (shown > DataGame::CoinData()) {
            coinCount_.running = false;
            SetCoinText(DataGame::CoinData());
            co_return;
        }
        SetCoinText(shown);
        co_await NextFrame();
        shown += gameManager->coinPlus <= 200 ? 10 : 100;
    }
}

void MenuController::OnUpdateCoinMinus(int amount) {
    if (engine::UiText* t = CoinMinusTxt.get()) t->SetText("-" + std::to_string(amount));
    StartRoutine(ShowCoinsSpent());
}

engine::Routine MenuController::ShowCoinsSpent() {
    co_await engine::EndOfFrame();
    // The coins have already left the store, so the counter jumps to the new balance without
    // counting.
    SetCoinText(DataGame::CoinData());
    engine::UiText* t = CoinMinusTxt.get();
    if (!t) co_return;
    t->entity()->SetActive(true);
    engine::TweenAnchorPos(*t->rectTransform(), kCoinMinusTo, 0.4f);
    engine::TweenFade(*t, 0.4f, 0.4f);
    co_await WaitSeconds(0.5f);
    // Looked up again, as the text may have gone during the wait.
    if (!(t = CoinMinusTxt.get())) co_return;
    t->entity()->SetActive(false);
    t->rectTransform()->SetAnchoredPosition(kCoinMinusFrom);
    t->SetAlpha(1);
}

void MenuController::OnUpdateCrystal() {
    StartRoutine(CountCrystalsUp());
}

// Starts at the last settled balance: from 95 to a stored 120 it shows 95, 105, 115 and then 120,
// because 125 would be past it. A balance that went down is shown at once.
engine::Routine MenuController::CountCrystalsUp() {
    int shown = gameManager ? gameManager->currentCrystal : 0;
    for (;;) {
        if (shown > DataGame::CrystalData()) {
            if (engine::UiText* t = crystalTxt.get()) t->SetText(std::to_string(DataGame::CrystalData()));
            // Whoever changes the balance next need not say what was shown: this is it.
            if (gameManager) gameManager->currentCrystal = DataGame::CrystalData();
            co_return;
        }
        if (engine::UiText* t = crystalTxt.get()) t->SetText(std::to_string(shown));
        co_await NextFrame();
        shown += 10;
    }
}

void MenuController::OnUpdateEnergy() {
    StartRoutine(RefreshEnergy());
}

// Reads the store after a short wait, so a value written just after the event is still picked up.
engine::Routine MenuController::RefreshEnergy() {
    co_await WaitSeconds(0.05f);
    ShowEnergy();
}

// The maximum is printed but not applied: a stored 30 shows as "30/25".
void MenuController::ShowEnergy() const {
    if (engine::UiText* t = energyTxt.get())
        t->SetText(std::to_string(DataGame::EnergyData()) + "/" + std::to_string(kEnergyShownMax));
}
