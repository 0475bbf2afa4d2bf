#pragma once
// The controller of the menu scene, the screen between runs. Each visit resets the run record for the
// next run, shows the coin, crystal and energy counters and the wave reached, slides the menu's buttons
// away while a panel is open and back when it closes, and runs the play sequence that loads the run scene
// (the scene after the menu in build order).
//
// Panels of the meta game talk to it through the bus: UpdateCoinPlusTxt carries coins still to be
// credited (the count-up credits them when it ends), UpdateCoinMinusTxt coins already taken, and
// UpdateCrystalTxt / UpdateEnergyTxt follow a change of the stored balance.
//
// Every reference is set by the scene's builder; a panel the layout does not have yet (the inventory,
// upgrade, reward and daily panels) stays empty and its operations then only play their sound and move
// the menu.
#include <functional>
#include <memory>
#include <vector>

#include "core/EventID.h"
#include "core/WaveData.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
class Button;
class RectTransform;
class SkeletonGraphic;
class Slider;
class UiImage;
class UiText;
}  // namespace engine
class AudioManager;
class GameManager;
class PlayerInfo;

class MenuController : public engine::Component {
public:
    static MenuController* Instance;

    // Where the sliding parts of the menu sit, shown and hidden (anchored positions, canvas units).
    static constexpr engine::Vector2 kInventoryShown{230, -42};
    static constexpr engine::Vector2 kInventoryHidden{-500, -29};
    static constexpr engine::Vector2 kUpgradeShown{231, -270};
    static constexpr engine::Vector2 kUpgradeHidden{-500, -188};
    static constexpr engine::Vector2 kWaveChoseShown{0, 32};
    static constexpr engine::Vector2 kWaveChoseHidden{-1500, 32};
    static constexpr engine::Vector2 kUpperUIHidden{1500, -14};
    static constexpr engine::Vector2 kCoinMinusFrom{134.7f, -33};
    static constexpr engine::Vector2 kCoinMinusTo{134.7f, -63};
    static constexpr float kSlideTime = 0.5f;
    // The values a run starts from are in assets/data/RunTuning.json.
    static constexpr int kEnergyShownMax = 25;
    static constexpr const char* kPlayStartAnimation = "Start_static";

    AudioManager* audioManager = nullptr;  // cached at creation
    std::shared_ptr<WaveData> waveData;
    std::vector<WaveInfo> waveInfos;     // set at the first frame
    GameManager* gameManager = nullptr;  // cached at creation
    std::vector<engine::ComponentRef<engine::Button>> buttons;
    int waveid = 0;

    engine::EntityRef InventoryPanel;
    engine::EntityRef Detail;
    engine::EntityRef CombineDetail;
    engine::EntityRef DailyRewardPanel;
    engine::EntityRef UpgradePanel;
    engine::EntityRef SettingPanel;
    engine::EntityRef MainPanel;
    engine::EntityRef RewardPanel;
    engine::ComponentRef<engine::Button> equipBtn;
    engine::ComponentRef<engine::Button> upgradeBtn;
    engine::ComponentRef<engine::Button> combineBtn;
    engine::ComponentRef<engine::UiImage> previewGun;
    engine::ComponentRef<engine::SkeletonGraphic> PlayAnim;
    std::vector<engine::ComponentRef<engine::SkeletonGraphic>> rewardsBtns;
    engine::ComponentRef<engine::UiText> coinText;
    engine::ComponentRef<engine::UiText> crystalTxt;
    engine::ComponentRef<engine::UiText> energyTxt;
    engine::ComponentRef<engine::RectTransform> upperUI;
    engine::ComponentRef<engine::UiText> waveTxt;
    engine::ComponentRef<engine::UiText> lvlInWave;
    engine::ComponentRef<engine::RectTransform> btnInventoryTrf;
    engine::ComponentRef<engine::RectTransform> btnUpgradeTrf;
    engine::ComponentRef<engine::RectTransform> waveChoseTrf;
    engine::ComponentRef<engine::UiImage> DailyRewardImg;
    engine::ComponentRef<engine::SkeletonGraphic> StartImg;
    engine::EntityRef btnSetting;
    engine::EntityRef btnDailyReward;
    engine::EntityRef btnPlay;
    engine::ComponentRef<engine::RectTransform> btnBackReward;
    engine::ComponentRef<engine::RectTransform> circleHolder;
    engine::ComponentRef<engine::RectTransform> endPos;
    engine::ComponentRef<engine::UiImage> fadeImg;
    engine::EntityRef LoadPanel;
    engine::ComponentRef<engine::Slider> slider;
    engine::ComponentRef<engine::RectTransform> parent;
    engine::EntityRef popUpCheckShards;
    engine::ComponentRef<engine::UiText> CoinMinusTxt;
    bool LoadOnce = false;
    // Asked before a run starts (the energy meter pays for the run); false keeps the player in the menu.
    std::function<bool()> playGate;
    // Shows the coin burst flying to the counter; run whenever coins are credited in the menu.
    std::function<void()> coinBurst;

    // Button actions.
    void OpenInventory();
    void CloseInventory();
    void OpenUpgrade();
    void CloseUpgrade();
    void OpenDailyReward();
    void OpenSetting();
    void CloseSetting();
    void OpenReward();
    void CloseRewards();
    void OpenPAnim();
    void ClosePAnim();
    void CloseDetailWeapon();
    void CloseCombineDetail();
    void LoadMainGame();
    void UpdateWaveTxt(int i);
    void SetMapId() {}

    // Developer entries: a stored wave and level, then the run scene at once.
    void TestBoss1();
    void TestBoss2();
    void TestBoss3();
    // The first fight map of a wave (from 0), for the developer strip.
    void TestWave(int wave);
    void TestBoss4();
    void MapVideo1();
    void MapVideo2();
    void MapVideo3();

    // Bus handlers.
    void OnUpdateCoinPlus(int amount);
    void OnUpdateCoinMinus(int amount);
    void OnUpdateCrystal();
    void OnUpdateEnergy();

    // The run record (the hub's first player record) made ready for a new run.
    void ResetPerk();
    // The "Wave N" label and "reached/levels" counter of the stored wave.
    void ShowStoredWave();
    // Shows the shard hint the first time the menu opens on the second wave.
    void CheckShardPopUp();

    bool countingCoins() const { return coinCount_.running; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine OpenPAnimDelay();
    engine::Routine ClosePAnimDelay();
    engine::Routine OpenRewardAnim();
    engine::Routine CloseRewardAnim();
    engine::Routine HideMenu(float waitBeforePanel, bool showReward);
    engine::Routine ShowMenu();
    engine::Routine OpenPanel(engine::EntityRef panel);
    engine::Routine ClosePanel(engine::EntityRef panel, EventID closeEvent);
    engine::Routine SaveAfterReset();
    engine::Routine StartRun();
    engine::Routine CountCoinsUp();
    engine::Routine ShowCoinsSpent();
    engine::Routine CountCrystalsUp();
    engine::Routine RefreshEnergy();
    engine::Routine LoadRunLater(float delay);

    void UISound() const;
    void SlideTo(const engine::ComponentRef<engine::RectTransform>& rt, engine::Vector2 to) const;
    void FadeTo(const engine::ComponentRef<engine::UiImage>& img, float alpha, float duration) const;
    void FadeTo(const engine::ComponentRef<engine::SkeletonGraphic>& g, float alpha, float duration) const;
    static void SetShown(const engine::EntityRef& e, bool shown);
    PlayerInfo* Record() const;
    // Sets the stored wave and level for a developer entry and loads the run.
    void StartTestRun(int wave, int level, float delay);
    void LoadNextScene();
    void SetCoinText(int value) const;
    void ShowEnergy() const;

    struct CoinCount {
        bool running = false;
        engine::RoutineHandle routine;
    };
    CoinCount coinCount_;
};
