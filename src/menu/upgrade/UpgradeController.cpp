/*
 * Runs the upgrade panel, where a price buys levels of a randomly picked stat. A press checks the
 * balance and starts RunPick, which charges, moves the frame over random tiles and ends in
 * FinishPick, where the tile of the last roll gets the levels. pick_ marks a purchase in progress
 * and blocks a second one, while pickBatch_ spans the same time for storage. Opening and closing
 * animate the two halves, circle, back button and backdrop. Tile, stat, label, icon and level key
 * share one numbering.
 */
#include "menu/upgrade/UpgradeController.h"

#include <fmt/format.h>

#include <cmath>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/Wallet.h"
#include "menu/MenuArt.h"
#include "menu/Toast.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"
#include "services/AudioManager.h"

// The order must match the fields in Percent and the stat indices of UpgradeArt, because one tile
// index is used for all of them.
const char* const UpgradeController::kLabels[10] = {
    "HP Regeneration ", "Armor",          "Reflection ",     "Critical Damage ",  "Jump Power ",
    "Attack Speed ",    "Movement Speed ", "Attack Damage ", "Critical Chance ", "Health Pool "};

using engine::WaitSeconds;

namespace {

void Post(EventID id, const Observer::EventParam& p = {}) {
    Observer::EventDispatcher::Instance().PostEvent(id, p);
}

float Percent(const PlayerInfo& r, int i) {
    const float fields[] = {r.hpRegenPercent, r.armorPercent,     r.reflectPercent, r.dmgCritPercent,
                            r.jumpPercent,    r.attackSpdPercent, r.speedPercent,   r.dmgPercent,
                            r.critPercent,    r.hpPercent};
    return i >= 0 && i < 10 ? fields[i] : 0;
}

}  // namespace

// ---- creation, first frame, animations ----

void UpgradeController::Awake() {
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
    if (engine::RectTransform* l = left.get()) l->SetAnchoredPosition(kLeftHidden);
    if (engine::RectTransform* r = right.get()) r->SetAnchoredPosition(kRightHidden);
    spritesChose.clear();
    for (int i = 0; i < tileCount(); ++i) {
        const std::string path = kHighlightedIcon + std::to_string(i);
        auto tex = engine::Resources::Get<engine::Texture>(path);
        if (!tex) engine::Debug::LogWarningf("UpgradeController: no picture \"{}\"", path);
        // A missing picture still takes a slot, so that spritesChose[i] stays with tile i;
        // skipping it would shift the later icons.
        spritesChose.push_back(tex ? engine::Sprite(tex) : engine::Sprite{});
    }
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::CloseUpgrade, Observer::Callback(this, &UpgradeController::OnCloseUpgrade));
}

void UpgradeController::OnDestroy() {
    Observer::EventDispatcher::Instance().RemoveListener(
        EventID::CloseUpgrade, Observer::Callback(this, &UpgradeController::OnCloseUpgrade));
}

void UpgradeController::Start() {
    if (!gameManager) gameManager = GameManager::Instance;
    if (!audioManager) audioManager = AudioManager::Instance;
    WriteTileTexts();
    WriteBalance();
}

void UpgradeController::OnEnable() {
    WriteBalance();
    StartRoutine(OpenAnim());
}

void UpgradeController::OnDisable() {
    // A hidden panel runs no routines: a pick already paid for is settled now, on the stat under the frame.
    if (pick_.active) FinishPick();
    // The frame is hidden whether or not a pick was running, so the next opening does not show it
    // on the tile of an earlier one.
    if (engine::RectTransform* b = borderRandom.get()) b->entity()->SetActive(false);
}

void UpgradeController::AnimUpgrade() {
    if (entity()->activeInHierarchy()) StartRoutine(OpenAnim());
}

// The starts are staggered: backdrop and back button at 0, circle at 0.1 s, both halves at 0.2 s,
// so the panel is fully in place at 0.6 s.
engine::Routine UpgradeController::OpenAnim() {
    if (engine::UiImage* bg = BGImg.get()) engine::TweenFade(*bg, 1, 0.5f);
    if (engine::RectTransform* b = backBtn.get()) engine::TweenAnchorPos(*b, kBackShown, 0.5f)->SetEase(ease);
    co_await WaitSeconds(0.1f);
    if (engine::RectTransform* c = circle.get()) engine::TweenAnchorPos(*c, kCircleShown, 0.5f);
    co_await WaitSeconds(0.1f);
    if (engine::RectTransform* l = left.get()) engine::TweenAnchorPos(*l, {0, 0}, 0.4f);
    if (engine::RectTransform* r = right.get()) engine::TweenAnchorPos(*r, {0, 0}, 0.4f);
}

engine::Routine UpgradeController::CloseAnim() {
    if (engine::RectTransform* c = circle.get())
        engine::TweenAnchorPos(*c, kCircleHidden, 0.5f)->SetEase(engine::Ease::Linear);
    co_await WaitSeconds(0.1f);
    // The halves jump to their hidden places instead of sliding, 0.1 s in, while the circle is
    // still moving; the last slide, the back button's, ends at 0.6 s.
    if (engine::RectTransform* l = left.get()) l->SetAnchoredPosition(kLeftHidden);
    if (engine::RectTransform* r = right.get()) r->SetAnchoredPosition(kRightHidden);
    if (engine::RectTransform* b = backBtn.get()) engine::TweenAnchorPos(*b, kBackHidden, 0.5f)->SetEase(ease2);
    co_await WaitSeconds(0.2f);
    if (engine::UiImage* bg = BGImg.get()) engine::TweenFade(*bg, 0, 0.2f);
}

void UpgradeController::CloseUpgrade() {
    if (entity()->activeInHierarchy()) StartRoutine(CloseAnim());
}

void UpgradeController::OnCloseUpgrade() {
    CloseUpgrade();
}

// ---- tiles ----

std::string UpgradeController::TileText(int i) const {
    const PlayerInfo* r = gameManager ? gameManager->playerInfo : nullptr;
    // Without player data the value is 0. Beyond the first stat 7.256 becomes 725.6, then 726,
    // then 7.26; rounding as a double keeps a float's stray digits out of the text.
    const float p = r ? Percent(*r, i) : 0;
    // The first stat shows the stored value as it is; the others are rounded to hundredths.
    const std::string shown =
        i == 0 ? fmt::format("{}", p) : fmt::format("{}", std::round(static_cast<double>(p) * 100) / 100);
    const int level = GameStorage::Prefs().GetInt(DataGame::LevelUpgradeKey(i), 0);
    return fmt::format("{}<br> <color=#ffffff> {} </color> - Lv. {}", i >= 0 && i < 10 ? kLabels[i] : "", shown,
                       level);
}

void UpgradeController::WriteBalance() {
    if (engine::UiText* t = balanceTxt.get())
        t->SetText(fmt::format("<sprite=1> {}    <sprite=2> {}", DataGame::CoinData(), DataGame::CrystalData()));
}

void UpgradeController::WriteTileTexts() {
    for (size_t i = 0; i < textPercents.size(); ++i)
        if (engine::UiText* t = textPercents[i].get()) t->SetText(TileText(static_cast<int>(i)));
}

// ---- the roulette ----

void UpgradeController::OnUpgradeBtnPress() {
    if (pick_.active) return;
    if (!Wallet::CanAfford(Currency::Coin, kCoinPrice)) {
        Toast::Tell(entity(), toast_text::NotEnough("COINS"),
                    toast_text::Costs("An upgrade", kCoinPrice, Wallet::Balance(Currency::Coin)), MenuArt::CoinIcon());
        return;
    }
    if (audioManager) audioManager->SoundUIPlay(1);
    StartRoutine(RunPick(false));
}

void UpgradeController::OnUpgradePremiumBtnPress() {
    if (pick_.active) return;
    if (!Wallet::CanAfford(Currency::Crystal, kCrystalPrice)) {
        Toast::Tell(entity(), toast_text::NotEnough("CRYSTALS"),
                    toast_text::Costs("A premium upgrade", kCrystalPrice, Wallet::Balance(Currency::Crystal)),
                    MenuArt::CrystalIcon());
        return;
    }
    StartRoutine(RunPick(true));
    if (audioManager) audioManager->SoundUIPlay(1);
}

bool UpgradeController::Charge(bool premium) {
    // The price and the stat it buys reach the disk together when the pick ends (or neither, if the
    // game is killed during the roulette).
    pickBatch_ = std::make_unique<StoreBatch>();
    // The spend has to come after the batch is opened to be held in it. If it fails the batch is
    // dropped at once, so no batch stays open without a pick.
    if (!Wallet::Spend(premium ? Currency::Crystal : Currency::Coin, premium ? kCrystalPrice : kCoinPrice)) {
        pickBatch_.reset();
        return false;
    }
    if (premium)
        Post(EventID::UpdateCrystalTxt);
    else
        Post(EventID::UpdateCoinMinusTxt, kCoinPrice);
    WriteBalance();
    return true;
}

// The back button is locked with the other two, so the panel cannot be left through it while a
// pick runs.
void UpgradeController::SetButtonsInteractable(bool on) {
    if (engine::Button* b = btnUpgrade.get()) b->SetInteractable(on);
    if (engine::Button* b = btnUpgradePre.get()) b->SetInteractable(on);
    if (engine::Button* b = backButton.get()) b->SetInteractable(on);
}

void UpgradeController::Roll() {
    if (tileCount() == 0) return;
    // The last value left here is the outcome, as FinishPick reads randChoosen. Rolls are
    // independent, so the same tile can come up twice running.
    randChoosen = engine::Random::Range(0, tileCount());
    engine::RectTransform* tile = btnsTransforms[static_cast<size_t>(randChoosen)].get();
    if (!tile) return;
    if (engine::Entity* fx = upgradePartical.get()) {
        fx->transform().SetParent(tile->transform(), false);
        if (auto* rt = fx->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 0});
    }
    if (engine::RectTransform* frame = borderRandom.get()) {
        frame->transform()->SetParent(tile->transform(), false);
        frame->transform()->SetAsFirstSibling();  // under the tile's icon and text
        frame->SetAnchoredPosition({0, 0});
        const engine::Rect r = tile->rect();
        frame->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, r.width);
        frame->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, r.height);
    }
}

engine::Routine UpgradeController::RunPick(bool premium) {
    if (pick_.active || !Charge(premium)) co_return;
    pick_ = {true, premium, 0};
    SetButtonsInteractable(false);
    if (engine::RectTransform* b = borderRandom.get()) b->entity()->SetActive(true);
    if (engine::Entity* fx = upgradePartical.get()) fx->SetActive(false);
    // Each roll is followed by one wait and the loop by one more, so the last tile is held for two
    // and the pick takes (kRolls + 1) * kRollTime in all.
    while (pick_.rolls < kRolls) {
        Roll();
        ++pick_.rolls;
        co_await WaitSeconds(kRollTime);
    }
    co_await WaitSeconds(kRollTime);
    FinishPick();
}

void UpgradeController::FinishPick() {
    if (!pick_.active) return;
    const bool premium = pick_.premium;
    // Cleared first, so that a purchase is settled once even though both RunPick and OnDisable
    // call this; a second call returns at the check above.
    pick_.active = false;
    SetButtonsInteractable(true);
    if (engine::Entity* fx = upgradePartical.get()) fx->SetActive(true);
    engine::PreferenceStore& prefs = GameStorage::Prefs();
    const std::string key = DataGame::LevelUpgradeKey(randChoosen);
    // A stat at level 4 goes to 5, or to 4 + kPremiumLevels for a premium pick; a key not yet
    // stored counts as 0.
    prefs.SetInt(key, prefs.GetInt(key, 0) + (premium ? kPremiumLevels : 1));
    Post(premium ? EventID::UpgradePlayerPremium : EventID::UpgradePlayer, randChoosen);
    if (randChoosen >= 0 && static_cast<size_t>(randChoosen) < icons.size() &&
        static_cast<size_t>(randChoosen) < spritesChose.size())
        if (engine::UiImage* icon = icons[static_cast<size_t>(randChoosen)].get())
            icon->SetSprite(spritesChose[static_cast<size_t>(randChoosen)]);
    // The texts come after the level is stored, since TileText reads it back from the preferences.
    WriteTileTexts();
    // Let go last, so the level written above falls in the same batch as the price.
    pickBatch_.reset();
}

// ---- other operations ----

void UpgradeController::GetCoin() {
    // Nothing is written to the wallet here; the amount travels with the event, as the coins do in
    // RewardsController::Claim.
    Post(EventID::UpdateCoinPlusTxt, kFreeCoins);
}

void UpgradeController::UpgradeJumpPercent() {
    if (!gameManager || !gameManager->playerInfo) return;
    // Raises the value by one step without charging, and without touching the level shown as Lv.
    // on the tile.
    gameManager->playerInfo->jumpPercent += GameManager::kUpgradeStep;
    Post(EventID::SavePlayerData);
}
