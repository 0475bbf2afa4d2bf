#pragma once
// The stat upgrade panel: the player pays, a highlight frame jumps between the ten stat tiles like a
// roulette and stops on one, and that stat gains an upgrade. The ordinary upgrade costs coins and adds one
// step and one level; the premium upgrade costs crystals and adds five steps and three levels (the hub
// applies the steps on UpgradePlayer / UpgradePlayerPremium). Levels are kept in the preference store under
// "levelUpgrade" + stat index.
//
// A pick started is always finished: the panel's back button is locked while the frame runs, and a panel
// hidden in the middle of a pick (by any other path) settles it at once on the stat under the frame.
#include <memory>
#include <string>
#include <vector>

#include "core/GameStorage.h"
#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/render/Texture.h"

namespace engine {
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine
class AudioManager;
class GameManager;

class UpgradeController : public engine::Component {
public:
    static constexpr int kCoinPrice = 3500;
    // One price for the premium pick, checked before it starts and taken once.
    static constexpr int kCrystalPrice = 500;
    static constexpr int kRolls = 15;
    static constexpr float kRollTime = 0.1f;
    static constexpr int kPremiumLevels = 3;
    static constexpr int kFreeCoins = 2000;
    static constexpr const char* kHighlightedIcon = "SpritesUpgrade/icon";  // + stat index
    static constexpr engine::Vector2 kLeftHidden{-1000, 0}, kRightHidden{1000, 0};
    static constexpr engine::Vector2 kBackShown{15, 30}, kBackHidden{-800, -10};
    static constexpr engine::Vector2 kCircleShown{-634, -456}, kCircleHidden{1800, -456};
    // Tile labels by stat index.
    static const char* const kLabels[10];

    engine::ComponentRef<engine::RectTransform> left, right;
    std::vector<engine::ComponentRef<engine::UiText>> textPercents;
    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    engine::ComponentRef<engine::RectTransform> borderRandom;
    engine::EntityRef upgradePartical;
    std::vector<engine::ComponentRef<engine::RectTransform>> btnsTransforms;
    std::vector<engine::ComponentRef<engine::UiImage>> icons;
    std::vector<engine::Sprite> spritesChose;
    int randChoosen = 0;
    engine::ComponentRef<engine::Button> btnUpgrade, btnUpgradePre;
    engine::ComponentRef<engine::RectTransform> backBtn, circle;
    engine::ComponentRef<engine::Button> backButton;  // locked while a pick runs
    engine::Ease ease = engine::Ease::OutBack, ease2 = engine::Ease::InBack;
    engine::ComponentRef<engine::UiImage> BGImg;
    engine::ComponentRef<engine::UiText> balanceTxt;  // coins and crystals, since the menu's counters hide

    void OnUpgradeBtnPress();
    void OnUpgradePremiumBtnPress();
    void CloseUpgrade();
    void AnimUpgrade();
    void GetCoin();
    void UpgradeJumpPercent();

    bool picking() const { return pick_.active; }
    // Rolls of the current (or last) pick.
    int rolls() const { return pick_.rolls; }
    // The text of stat i's tile.
    std::string TileText(int i) const;
    void WriteTileTexts();
    void WriteBalance();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Pick {
        bool active = false;
        bool premium = false;
        int rolls = 0;
    };

    engine::Routine RunPick(bool premium);
    engine::Routine OpenAnim();
    engine::Routine CloseAnim();
    void OnCloseUpgrade();
    bool Charge(bool premium);
    void Roll();
    void FinishPick();
    void SetButtonsInteractable(bool on);
    int tileCount() const { return static_cast<int>(btnsTransforms.size()); }

    Pick pick_;
    std::unique_ptr<StoreBatch> pickBatch_;  // open from the charge to the end of the pick
};
