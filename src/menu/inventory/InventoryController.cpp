/*
 * Runs the inventory panel: lists crafted guns and armour and uncombined shards, shows a chosen
 * item, and equips, levels up or combines it. Start fills the summary and BuildList makes the
 * entries from the GameManager's lists, which upgrades and combines change in place before posting
 * SaveWeaponData. The equipped ids live in DataGame, and the summary texts read them back from
 * there. One set of Equip, Upgrade and Combine buttons serves all items, so each view replaces the
 * click handlers it needs. Shard record i makes gun i + 1, but armour i.
 */
#include "menu/inventory/InventoryController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/Wallet.h"
#include "menu/MenuArt.h"
#include "menu/MenuController.h"
#include "menu/Toast.h"
#include "menu/inventory/ButtonGun.h"
#include "menu/inventory/InventoryArt.h"
#include "platform/Debug.h"
#include "platform/ObjectPool.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"
#include "services/AudioManager.h"

using engine::WaitSeconds;

namespace {
// Both are in seconds: the slide or fade of a panel part, and the scaling of the preview picture.
constexpr float kSlide = 0.5f;
constexpr float kPreviewPop = 0.2f;

void Post(EventID id, const Observer::EventParam& p = {}) {
    Observer::EventDispatcher::Instance().PostEvent(id, p);
}

void SetPicture(const engine::ComponentRef<engine::UiImage>& img, const engine::Sprite& s, bool nativeSize) {
    engine::UiImage* i = img.get();
    if (!i) return;
    i->SetSprite(s);
    // The native size comes from the sprite, so the sprite has to be set first.
    if (nativeSize) i->SetNativeSize();
}

// The run reads the equipped gun from two keys: "gunid" picks its shots, "currentguntype" its damage,
// picture and sound. Writing only the first left every run on the first gun's damage, so a new or
// levelled gun changed nothing; both follow the choice.
void SelectGun(int j) {
    DataGame::GunIdData(j);
    DataGame::CurrentGunTypeData(j);
}

// The preview's scale: as asked, but never past the frame it stands in (a long gun at twice its size
// stuck out of the frame's side).
float FitScale(engine::UiImage& img, float wanted) {
    auto* rt = img.entity()->GetComponent<engine::RectTransform>();
    auto* frame = rt ? rt->parentRect() : nullptr;
    // With no frame to measure against, the wanted scale is used unchanged.
    if (!rt || !frame) return wanted;
    constexpr float kMargin = 60;
    const engine::Vector2 size = rt->size(), room = frame->size() - engine::Vector2{kMargin, kMargin};
    // Also keeps the divisions below away from zero.
    if (size.x <= 0 || size.y <= 0) return wanted;
    // The tighter side decides. A 240 by 120 picture wanted at 2 in a 400 by 400 frame has 340 by
    // 340 of room: the limits are 2, 1.42 and 2.83, so the scale is 1.42.
    return std::min({wanted, room.x / size.x, room.y / size.y});
}

template <typename T>
bool InRange(const std::vector<T>& v, int i) {
    // Stored ids and shard offsets can fall outside a list, so callers test them here before
    // indexing.
    return i >= 0 && static_cast<size_t>(i) < v.size();
}
}  // namespace

// ---- texts ----

std::string InventoryController::LevelLine(int level, const char* gap) {
    // Level 3 gives "Level 3", then the gap, then "4". The gap text is the caller's, since the
    // summary and the detail views space it differently.
    return fmt::format("Level {}{}{}", level, gap, level + 1);
}

std::string InventoryController::Decimal(float v) {
    // fmt writes the shortest digits that read back as the same float, so 0.1f becomes 0.1.
    return fmt::format("{}", v);
}

std::string InventoryController::Decimal2(float v) {
    // Widened to double before rounding, so the quotient prints with two decimals at most: 12.3456
    // becomes 1235 after rounding, then 12.35. In float, scaled values would lose digits earlier.
    return fmt::format("{}", std::round(static_cast<double>(v) * 100) / 100);
}

void InventoryController::SetText(const engine::ComponentRef<engine::UiText>& t, std::string s) {
    // A text that is absent or already gone is skipped, so callers need not check each reference.
    if (engine::UiText* x = t.get()) x->SetText(std::move(s));
}

void InventoryController::Show(const engine::EntityRef& e, bool on) {
    if (engine::Entity* x = e.get()) x->SetActive(on);
}

void InventoryController::Sound(int id) const {
    if (audioManager) audioManager->SoundUIPlay(id);
}

engine::Sprite InventoryController::GunSprite(int j) const {
    // gunSprites holds picture names, and the index also serves as the id that InventoryArt
    // paints. An index outside the list gives an empty sprite.
    if (!gameManager || !InRange(gameManager->gunSprites, j)) return {};
    return InventoryArt::Gun(gameManager->gunSprites[static_cast<size_t>(j)], j);
}

engine::Sprite InventoryController::ArmorSprite(int j) const {
    if (!gameManager || !InRange(gameManager->armorSprites, j)) return {};
    return InventoryArt::Armor(gameManager->armorSprites[static_cast<size_t>(j)], j);
}

// ---- creation, first frame, animations ----

void InventoryController::Awake() {
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
    // Registered once for the component's life and not on each enable, so the event can arrive
    // while the panel is hidden.
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::CloseInventory, Observer::Callback(this, &InventoryController::OnCloseInventory));
    Show(up1, false);
}

void InventoryController::OnDestroy() {
    // The dispatcher can outlive this panel, and a callback left in it would point at a destroyed
    // component.
    Observer::EventDispatcher::Instance().RemoveListener(
        EventID::CloseInventory, Observer::Callback(this, &InventoryController::OnCloseInventory));
}

void InventoryController::OnEnable() {
    // OpenAnim uses only the panel's own references and none of the data that Start loads, so it
    // does not depend on Start having run.
    StartRoutine(OpenAnim());
}

void InventoryController::Start() {
    menuController = MenuController::Instance;
    rect = entity()->GetComponent<engine::RectTransform>();
    // Awake may have run before the managers existed, so missing ones are looked up again.
    if (!gameManager) gameManager = GameManager::Instance;
    if (!audioManager) audioManager = AudioManager::Instance;
    // Returning early leaves both item lists unset; the detail, damage and upgrade methods test
    // for that before using them.
    if (!gameManager || !gameManager->weaponsData || !gameManager->playerInfo) {
        engine::Debug::LogError("InventoryController: no GameManager; the menu needs the start scene first");
        return;
    }
    // These point at the GameManager's own lists, so an upgrade made through them and a combine
    // made through weaponsData change the same records.
    weaponInfos = &gameManager->weaponsData->weaponInfos;
    armorInfos = &gameManager->weaponsData->armorInfos;
    const PlayerInfo& player = *gameManager->playerInfo;
    const int gun = DataGame::GunIdData(), armor = DataGame::ArmorIdData();

    SetSummaryGun(gun);
    // The stored id may lie outside the list or name an armour not yet made. The range test has to
    // come first, as it protects the indexing after it.
    const bool armorCrafted = InRange(*armorInfos, armor) && (*armorInfos)[static_cast<size_t>(armor)].isCrafted;
    if (armorCrafted) {
        SetPicture(MainArmorImg, ArmorSprite(armor), false);
        SetText(HPDisplay, "Hp: " + Decimal2(StartHealth(armor)));
    } else {
        // StartHealth is not used here because it would add the selected armour's bonus even
        // though that armour is not crafted. Base 100 with hpPercent 0.1 shows 110.
        SetText(HPDisplay, "Hp: " + Decimal2(player.playerHealth * (1 + player.hpPercent)));
    }
    RefreshDamage(Variant::SetUp);
    if (InRange(*weaponInfos, gun))
        SetText(levelWeapon, LevelLine((*weaponInfos)[static_cast<size_t>(gun)].levelGun, kSummaryGap));
    BuildList();
    bool anyArmor = false;
    // The armour picture appears as soon as one armour is owned, even if the stored selection is
    // another one.
    for (const ArmorInfo& a : *armorInfos) anyArmor = anyArmor || a.isCrafted;
    if (engine::UiImage* img = MainArmorImg.get()) {
        img->entity()->SetActive(anyArmor);
        // A selection that is not crafted shows nothing rather than an item the player does not own.
        if (anyArmor && armorCrafted) SetPicture(MainArmorImg, ArmorSprite(armor), true);
    }
}

// The circle and background start at once, the holder and back button 0.1 s later. The tweens are
// not awaited, so with 0.5 s each the whole opening takes about 0.6 s.
engine::Routine InventoryController::OpenAnim() {
    if (engine::RectTransform* c = circle.get()) engine::TweenAnchorPos(*c, kCircleShown, kSlide)->SetEase(engine::Ease::Linear);
    if (engine::UiImage* bg = BGImg.get()) engine::TweenFade(*bg, 1, kSlide);
    co_await WaitSeconds(0.1f);
    if (engine::RectTransform* h = HolderRect.get())
        engine::TweenAnchorPos(*h, kHolderShown, kSlide)->SetEase(engine::Ease::Linear);
    if (engine::RectTransform* b = backBtn.get()) engine::TweenAnchorPos(*b, kBackShown, kSlide)->SetEase(ease);
}

// Staggered in three steps: the circle at 0, the holder and button at 0.1 s, the background fade
// at 0.2 s. The last tween ends about 0.7 s after the start. The panel is not deactivated here.
engine::Routine InventoryController::CloseAnim() {
    if (engine::RectTransform* c = circle.get())
        engine::TweenAnchorPos(*c, kCircleHidden, kSlide)->SetEase(engine::Ease::Linear);
    co_await WaitSeconds(0.1f);
    if (engine::RectTransform* h = HolderRect.get())
        engine::TweenAnchorPos(*h, kHolderHidden, kSlide)->SetEase(engine::Ease::Linear);
    if (engine::RectTransform* b = backBtn.get()) engine::TweenAnchorPos(*b, kBackHidden, kSlide)->SetEase(ease2);
    co_await WaitSeconds(0.1f);
    if (engine::UiImage* bg = BGImg.get()) engine::TweenFade(*bg, 0, kSlide);
}

void InventoryController::CloseInventory() {
    // The close event can reach a panel that is already hidden, and that one has nothing to slide
    // out.
    if (entity()->activeInHierarchy()) StartRoutine(CloseAnim());
}

void InventoryController::OnCloseInventory() {
    CloseInventory();
}

// ---- the list ----

ButtonGun* InventoryController::AddEntry(const engine::EntityTemplate* tpl, const engine::Sprite& picture,
                                         const std::string& label, bool nativeSize) {
    // Takes an entry from the pool, clears what its last use left behind and fills in picture and
    // label. Returns null without a template, a holder or a ButtonGun on the copy; callers then go
    // without the entry. The caller binds the click and runs Relayout afterwards.
    engine::RectTransform* holder = contentHolder.get();
    if (!tpl || !holder) return nullptr;
    engine::Entity* e = engine::ObjectPool::Of(*scene()).Take(tpl, {}, {}, holder->transform());
    e->transform().SetParent(holder->transform(), false);
    e->transform().SetLocalScale({1, 1, 1});
    auto* entry = e->GetComponent<ButtonGun>();
    if (!entry) return nullptr;
    // A reused entry may still name the gun it last stood for, and only gun entries set this
    // again.
    entry->weapon = nullptr;
    SetPicture(entry->displayImg, picture, nativeSize);
    // A long gun at its own size reached over the slot's frame: at most the template's picture box.
    if (engine::UiImage* img = entry->displayImg.get(); img && nativeSize) {
        auto* rt = img->entity()->GetComponent<engine::RectTransform>();
        const engine::Vector2 size = rt->sizeDelta();
        // One factor for both sides keeps the proportions, and the 1 in the list means small
        // pictures are never enlarged. For a 120 by 100 box, a 240 by 120 gun gives the smallest
        // of 1, 0.5 and 0.83, so it shrinks to 120 by 60. The inner max avoids dividing by zero.
        const float k = std::min({1.0f, kEntryPicture.x / std::max(size.x, 1.0f), kEntryPicture.y / std::max(size.y, 1.0f)});
        rt->SetSizeDelta(size * k);
    }
    SetText(entry->name, label);
    // A copy taken back from the pool still carries the click of its last use.
    if (entry->button) entry->button->onClick.RemoveAllListeners();
    buttonGuns.push_back(entry);
    return entry;
}

// Start calls this only after checking that the GameManager and its weapon data exist. The four
// loops set the order in the grid: guns, armour, gun shards, armour shards.
void InventoryController::BuildList() {
    auto& data = *gameManager->weaponsData;
    for (size_t i = 0; i < data.weaponInfos.size(); ++i) {
        if (!data.weaponInfos[i].isCrafted) continue;
        const int j = static_cast<int>(i);
        ButtonGun* e = AddEntry(btnTemplate, GunSprite(j), data.weaponInfos[i].name, false);
        if (!e) continue;
        // The entry keeps the record's address, so weaponInfos must not be resized while entries
        // exist.
        e->weapon = &data.weaponInfos[i];
        // The click carries the index and not a copy of the record, so the view shows the levels
        // and bonuses as they are when it is clicked.
        if (e->button) e->button->onClick.AddListener([this, j] { OpenWeaponDetail(j, Variant::SetUp); });
    }
    for (size_t i = 0; i < data.armorInfos.size(); ++i) {
        if (!data.armorInfos[i].isCrafted) continue;
        const int j = static_cast<int>(i);
        ButtonGun* e = AddEntry(btnTemplate, ArmorSprite(j), data.armorInfos[i].name, true);
        if (e && e->button) e->button->onClick.AddListener([this, j] { OpenArmorDetail(j, Variant::SetUp); });
    }
    // Sized like the shard list so that index i means the same record in both. Shards without an
    // entry keep an empty reference.
    gunShardEntries_.assign(data.shardsGunInfos.size(), {});
    for (size_t i = 0; i < data.shardsGunInfos.size(); ++i) {
        const ShardGun& s = data.shardsGunInfos[i];
        // Record 0 belongs to gun 1, record 1 to gun 2, and so on; gun 0 has no shards. Shards
        // left over for a gun already made are not listed.
        const bool crafted = i + 1 < data.weaponInfos.size() && data.weaponInfos[i + 1].isCrafted;
        if (s.shardsAmount <= 0 || crafted) continue;
        const int k = static_cast<int>(i);
        ButtonGun* e = AddEntry(btnShards, GunSprite(k + 1), s.name, true);
        if (!e) continue;
        SetText(e->shardAmountTxt, std::to_string(s.shardsAmount));
        if (e->button) e->button->onClick.AddListener([this, k] { OpenWeaponCombine(k); });
        gunShardEntries_[i] = e->entity()->ref();
    }
    armorShardEntries_.assign(data.shardsArmorInfos.size(), {});
    for (size_t i = 0; i < data.shardsArmorInfos.size(); ++i) {
        const ShardArmor& s = data.shardsArmorInfos[i];
        // Armour has no such shift: record i belongs to armour i.
        const bool crafted = i < data.armorInfos.size() && data.armorInfos[i].isCrafted;
        if (s.shardsAmount <= 0 || crafted) continue;
        const int k = static_cast<int>(i);
        ButtonGun* e = AddEntry(btnShards, ArmorSprite(k), s.name, true);
        if (!e) continue;
        SetText(e->shardAmountTxt, std::to_string(s.shardsAmount));
        if (e->button) e->button->onClick.AddListener([this, k] { OpenArmorCombine(k); });
        armorShardEntries_[i] = e->entity()->ref();
    }
    Relayout();
}

// Places the entries in child order and counts only active ones, so an entry given back to the
// pool leaves no gap. Call it after each addition, removal or reordering.
void InventoryController::Relayout() {
    engine::RectTransform* holder = contentHolder.get();
    if (!holder) return;
    int n = 0;
    for (engine::Transform* child : holder->transform()->children()) {
        engine::Entity* e = child->entity();
        if (!e->activeSelf()) continue;  // given back to the pool
        auto* rt = e->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        const int col = n % kColumns, row = n / kColumns;
        // The half puts each entry at the middle of its cell, and rows go down, hence the minus.
        // With 4 columns, the entry with n = 5 is in column 1, row 1, at 1.5 cells right and 1.5
        // cells down.
        rt->SetAnchoredPosition({kCell.x * (static_cast<float>(col) + 0.5f), -kCell.y * (static_cast<float>(row) + 0.5f)});
        ++n;
    }
}

engine::Entity* InventoryController::GunShardEntry(int i) const {
    // Null for an index outside the list, for shards that got no entry and for shards already
    // combined.
    return InRange(gunShardEntries_, i) ? gunShardEntries_[static_cast<size_t>(i)].get() : nullptr;
}

engine::Entity* InventoryController::ArmorShardEntry(int i) const {
    return InRange(armorShardEntries_, i) ? armorShardEntries_[static_cast<size_t>(i)].get() : nullptr;
}

// ---- the detail view ----

void InventoryController::RemoveViewActions() {
    // The buttons are shared by all items. Without this, a click would also act on the item viewed
    // before.
    for (auto* b : {equipBtn.get(), upgradeBtn.get(), combineBtn.get()})
        if (b) b->onClick.RemoveAllListeners();
}

void InventoryController::SetViewActions(std::function<void()> equip, std::function<void()> upgrade) {
    RemoveViewActions();
    if (engine::Button* b = equipBtn.get()) b->onClick.AddListener(std::move(equip));
    if (engine::Button* b = upgradeBtn.get()) b->onClick.AddListener(std::move(upgrade));
}

void InventoryController::ShowDetail(const engine::Sprite& picture, float scale) {
    if (menuController) Show(menuController->Detail, true);
    if (engine::UiImage* img = previewGun.get()) {
        img->SetSprite(picture);
        img->SetNativeSize();
        // FitScale measures the picture's current size, so it has to follow SetNativeSize.
        const float s = FitScale(*img, scale);
        engine::TweenScale(*img->transform(), engine::Vector3(s, s, s), kPreviewPop);
    }
}

// SetUp comes from the entries BuildList made, Combined from those added after a combine. With
// SetUp, opening the view plays the click sound and already stores the gun as the selection. With
// Combined, the selection is written by EquipWeapon.
void InventoryController::OpenWeaponDetail(int j, Variant v) {
    if (!weaponInfos || !InRange(*weaponInfos, j)) return;
    const WeaponInfo& w = (*weaponInfos)[static_cast<size_t>(j)];
    if (v == Variant::SetUp) Sound(0);
    ShowDetail(GunSprite(j), 2);
    SetText(dam, DamageLine(j));
    SetText(nextLevel, NextWeaponLine(w));
    SetText(name, w.name);
    if (v == Variant::SetUp) SelectGun(j);
    // The level line always belongs to the item on view.
    SetText(levelWeapon, LevelLine(w.levelGun, v == Variant::SetUp ? kSetUpGap : kCombinedGap));
    SetViewActions([this, j, v] { EquipWeapon(j, v); }, [this, j, v] { UpgradeWeapon(j, v); });
}

// Unlike a gun, armour is not selected by being viewed; EquipArmor stores it. The variant affects
// only the sounds and the level-up effect.
void InventoryController::OpenArmorDetail(int j, Variant v) {
    if (!armorInfos || !InRange(*armorInfos, j)) return;
    const ArmorInfo& a = (*armorInfos)[static_cast<size_t>(j)];
    if (v == Variant::SetUp) Sound(0);
    ShowDetail(ArmorSprite(j), 1);
    SetText(dam, HealthLine(a));
    SetText(nextLevel, NextArmorLine(a));
    SetText(name, a.name);
    SetText(levelWeapon, LevelLine(a.levelArmor, kCombinedGap));
    SetViewActions([this, j] { EquipArmor(j); }, [this, j, v] { UpgradeArmor(j, v); });
}

void InventoryController::SetSummaryGun(int j) {
    SetPicture(MainGunImg, GunSprite(j), true);
}

void InventoryController::SetSummaryArmor(int j) {
    // Start hides this picture when no armour is owned, so the first one worn has to show it
    // again.
    if (engine::UiImage* img = MainArmorImg.get()) img->entity()->SetActive(true);
    SetPicture(MainArmorImg, ArmorSprite(j), true);
}

float InventoryController::ShotDamage(int j) const {
    if (!weaponInfos || !InRange(*weaponInfos, j)) return 0;
    const float upgrade = gameManager && gameManager->playerInfo ? gameManager->playerInfo->dmgPercent : 0;
    // dmgPercent is a fraction and applies to bonus and base together: a bonus of 5 on a base of
    // 10 with 0.2 gives 18. An index outside the list gives 0.
    return ((*weaponInfos)[static_cast<size_t>(j)].AdditionDamage + kShotBase) * (1 + upgrade);
}

float InventoryController::StartHealth(int j) const {
    if (!gameManager || !gameManager->playerInfo) return 0;
    const PlayerInfo& p = *gameManager->playerInfo;
    const float bonus = armorInfos && InRange(*armorInfos, j) ? (*armorInfos)[static_cast<size_t>(j)].AdditionHP : 0;
    // The percentage raises only the player's own health, not the armour's bonus: 100 with 0.1 and
    // an armour of 20 gives 130. Without a valid armour the bonus is 0.
    return p.playerHealth * (1 + p.hpPercent) + bonus;
}

// The summary and the detail view show the same figure for a gun: what its shot does in a run.
std::string InventoryController::DamageLine(int j) const {
    // Rounded down, so 16.9 shows as 16.
    return "Damage: " + std::to_string(static_cast<int>(std::floor(ShotDamage(j))));
}

std::string InventoryController::HealthLine(const ArmorInfo& a) {
    return "Health: +" + Decimal2(a.AdditionHP);
}

// Has to follow the same growth as UpgradeWeapon, or the promised figure would differ from the
// result. At 10 percent growth, a bonus of 5 on a base of 10 goes from 15 to 16.5, which shows as
// 16 when dmgPercent is 0.
std::string InventoryController::NextWeaponLine(const WeaponInfo& w) const {
    const float upgrade = gameManager && gameManager->playerInfo ? gameManager->playerInfo->dmgPercent : 0;
    const float next = (w.AdditionDamage + kShotBase) * (1 + kGrowthPercent / 100) * (1 + upgrade);
    return "Next level: Damage " + std::to_string(static_cast<int>(std::floor(next)));
}

// Mirrors the step in UpgradeArmor, which grows the bonus alone: at 10 percent, +50 announces +55.
std::string InventoryController::NextArmorLine(const ArmorInfo& a) {
    return "Next level: Health +" + Decimal2(a.AdditionHP * (1 + kGrowthPercent / 100));
}

// Shows the stored gun, which need not be the one on view. The variant makes no difference to the
// result.
void InventoryController::RefreshDamage(Variant) {
    const int gun = DataGame::GunIdData();
    if (!weaponInfos || !InRange(*weaponInfos, gun)) return;
    SetText(DmgDisplay, "Attack: " + std::to_string(static_cast<int>(std::floor(ShotDamage(gun)))));
}

void InventoryController::RefreshHealth(Variant) {
    const int armor = DataGame::ArmorIdData();
    // With an armour id outside the list, the line keeps its last text.
    if (!gameManager || !gameManager->playerInfo || !armorInfos || !InRange(*armorInfos, armor)) return;
    SetText(HPDisplay, "Hp: " + Decimal2(StartHealth(armor)));
}

void InventoryController::EquipWeapon(int j, Variant v) {
    if (v == Variant::SetUp) Sound(0);
    if (menuController) Show(menuController->Detail, false);
    if (gameManager) gameManager->idGunToShow = j;
    // Stored before RefreshDamage, which reads the gun id back from the store.
    SelectGun(j);
    SetSummaryGun(j);
    RefreshDamage(v);
}

void InventoryController::EquipArmor(int j) {
    if (menuController) Show(menuController->Detail, false);
    // RefreshHealth reads this id back, so it has to be written first.
    DataGame::ArmorIdData(j);
    SetSummaryArmor(j);
    // The health line follows the armour now worn (it would otherwise wait for the next level-up).
    RefreshHealth(Variant::SetUp);
}

// Takes the price and returns true, or tells the player the cost and the balance and returns
// false. Callers open a StoreBatch first so that the charge is stored together with the level it
// pays for.
bool InventoryController::PayUpgrade() {
    if (Wallet::Spend(Currency::Coin, kUpgradePrice)) return true;
    Toast::Tell(entity(), toast_text::NotEnough("COINS"),
                toast_text::Costs("A level-up", kUpgradePrice, Wallet::Balance(Currency::Coin)), MenuArt::CoinIcon());
    return false;
}

void InventoryController::UpgradeWeapon(int j, Variant v) {
    if (!weaponInfos || !InRange(*weaponInfos, j)) return;
    // The charge and the weapon's new level reach the disk together, or neither does.
    StoreBatch batch;
    if (!PayUpgrade()) {
        Post(EventID::SaveWeaponData);
        RefreshDamage(v);
        return;
    }
    // Level and growth both go to the weapon on view, whatever the stored selection is.
    WeaponInfo& w = (*weaponInfos)[static_cast<size_t>(j)];
    // `w` refers to the record in the GameManager's list, so the new level is seen by the list
    // entries and the save alike.
    ++w.levelGun;
    SetText(levelWeapon, LevelLine(w.levelGun, v == Variant::SetUp ? kSetUpGap : kCombinedGap));
    Post(EventID::UpdateCoinMinusTxt, kUpgradePrice);
    if (v == Variant::SetUp) Sound(1);
    // The shot's damage grows by a tenth: the starter gun has no bonus, and a tenth of its bonus was nothing.
    w.AdditionDamage = w.AdditionDamage + (w.AdditionDamage + kShotBase) * kGrowthPercent / 100;
    // Both lines are computed from AdditionDamage, so they can only be rebuilt after it has grown.
    SetText(dam, DamageLine(j));
    SetText(nextLevel, NextWeaponLine(w));
    // Posted after level and bonus have both changed and while the batch is still open.
    Post(EventID::SaveWeaponData);
    RefreshDamage(v);
    if (v == Variant::SetUp) Show(up1, true);
}

void InventoryController::UpgradeArmor(int j, Variant v) {
    if (!armorInfos || !InRange(*armorInfos, j)) return;
    // As for guns, one batch spans the charge and the new level.
    StoreBatch batch;
    if (!PayUpgrade()) {
        Post(EventID::SaveWeaponData);
        RefreshHealth(v);
        return;
    }
    ArmorInfo& a = (*armorInfos)[static_cast<size_t>(j)];
    ++a.levelArmor;
    SetText(levelWeapon, LevelLine(a.levelArmor, kCombinedGap));
    Post(EventID::UpdateCoinMinusTxt, kUpgradePrice);
    if (v == Variant::SetUp) Sound(1);
    // The growth is a share of the armour's own bonus, with no base added as there is for guns.
    a.AdditionHP = a.AdditionHP + a.AdditionHP * kGrowthPercent / 100;
    SetText(dam, HealthLine(a));
    SetText(nextLevel, NextArmorLine(a));
    Post(EventID::SaveWeaponData);
    RefreshHealth(v);
    if (v == Variant::SetUp) Show(up1, true);
}

// ---- combining ----

void InventoryController::OpenWeaponCombine(int i) {
    // The shard index and the gun index one above it are both checked, since both lists are read
    // below.
    if (!gameManager || !InRange(gameManager->weaponsData->shardsGunInfos, i) || !InRange(*weaponInfos, i + 1)) return;
    const ShardGun& s = gameManager->weaponsData->shardsGunInfos[static_cast<size_t>(i)];
    Sound(0);
    Show(PanelCombine, true);
    if (engine::UiImage* img = previewCombine.get()) {
        SetPicture(previewCombine, GunSprite(i + 1), true);
        const float s = FitScale(*img, 2);
        engine::TweenScale(*img->transform(), engine::Vector3(s, s, s), kPreviewPop);
    }
    SetText(nameCombine, (*weaponInfos)[static_cast<size_t>(i + 1)].name + " - x" + std::to_string(s.shardsAmount));
    // Reads as held over needed, such as 12/30.
    SetText(maxShardTxt, fmt::format("{}/{}", s.shardsAmount, s.maxAmount));
    if (engine::Button* b = combineBtn.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this, i] { CombineWeapon(i); });
    }
}

void InventoryController::OpenArmorCombine(int i) {
    // Here the shard record and the armour share the index, so `i` is checked against both lists.
    if (!gameManager || !InRange(gameManager->weaponsData->shardsArmorInfos, i) || !InRange(*armorInfos, i)) return;
    const ShardArmor& s = gameManager->weaponsData->shardsArmorInfos[static_cast<size_t>(i)];
    Sound(0);
    Show(PanelCombine, true);
    if (engine::UiImage* img = previewCombine.get()) {
        SetPicture(previewCombine, ArmorSprite(i), true);
        const float s = FitScale(*img, 2);
        engine::TweenScale(*img->transform(), engine::Vector3(s, s, s), kPreviewPop);
    }
    SetText(nameCombine, (*armorInfos)[static_cast<size_t>(i)].name + " - x" + std::to_string(s.shardsAmount));
    SetText(maxShardTxt, fmt::format("{}/{}", s.shardsAmount, s.maxAmount));
    if (engine::Button* b = combineBtn.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this, i] { CombineArmor(i); });
    }
}

void InventoryController::CombineWeapon(int i) {
    Combine(i, true);
}

void InventoryController::CombineArmor(int i) {
    Combine(i, false);
}

// Serves guns and armour alike; `gun` picks the lists and the item's index. With enough shards it
// takes them, marks the item crafted, replaces the shard entry with an item entry and selects the
// item. With too few it tells the player and closes the panel, changing nothing.
void InventoryController::Combine(int i, bool gun) {
    if (!gameManager) return;
    WeaponsData& data = *gameManager->weaponsData;
    const int item = gun ? i + 1 : i;
    if (gun ? (!InRange(data.shardsGunInfos, i) || !InRange(data.weaponInfos, item))
            : (!InRange(data.shardsArmorInfos, i) || !InRange(data.armorInfos, item)))
        return;
    // A reference into the record, so the subtraction below changes the stored count itself. With
    // 12 held and 10 needed, 2 remain there.
    int& held = gun ? data.shardsGunInfos[static_cast<size_t>(i)].shardsAmount
                    : data.shardsArmorInfos[static_cast<size_t>(i)].shardsAmount;
    const int needed = gun ? data.shardsGunInfos[static_cast<size_t>(i)].maxAmount
                           : data.shardsArmorInfos[static_cast<size_t>(i)].maxAmount;
    const bool made = held >= needed;
    if (!made) {
        engine::Debug::Log("not enough shards");
        Toast::Tell(entity(), toast_text::NotEnough("SHARDS"),
                    fmt::format("You have {} of the {} shards it takes", held, needed), InventoryArt::ShardStack());
    } else {
        Sound(1);
        held -= needed;  // a surplus stays on the record
        if (gun) {
            data.weaponInfos[static_cast<size_t>(item)].isCrafted = true;
            CombineSuccessWeaponInfo(item);
        } else {
            data.armorInfos[static_cast<size_t>(item)].isCrafted = true;
            CombineSuccessArmorInfo(item);
        }
        std::vector<engine::EntityRef>& entries = gun ? gunShardEntries_ : armorShardEntries_;
        if (InRange(entries, i)) {
            if (engine::Entity* e = entries[static_cast<size_t>(i)].get()) {
                // Dropped from buttonGuns before the pool gets the entry back, because the pool
                // may hand the same object out again for another item.
                std::erase_if(buttonGuns, [e](ButtonGun* b) { return b->entity() == e; });
                engine::ObjectPool::Of(*scene()).GiveBack(e);
            }
            // Cleared so that GunShardEntry and ArmorShardEntry do not return an entry that has
            // gone back to the pool.
            entries[static_cast<size_t>(i)] = {};
        }
        // The CombineSuccess call has already laid out the list, but with the shard entry still in
        // it; this closes the gap it left.
        Relayout();
        // Sent once the shard count and the crafted mark have both changed, so a save made now
        // holds the two together.
        Post(EventID::SaveWeaponData);
    }
    Show(PanelCombine, false);
    // Only an item the player now owns becomes the selection: an uncrafted one would go into the next run.
    if (!made) return;
    if (gun) {
        SelectGun(item);
        SetSummaryGun(item);
    } else {
        DataGame::ArmorIdData(item);
        SetSummaryArmor(item);
    }
}

void InventoryController::CombineSuccessWeaponInfo(int j) {
    if (!weaponInfos || !InRange(*weaponInfos, j)) return;
    // The buttons may still act on the item viewed last; they stay without actions until a view is
    // opened again.
    RemoveViewActions();
    ButtonGun* e = AddEntry(btnTemplate, GunSprite(j), (*weaponInfos)[static_cast<size_t>(j)].name, false);
    if (!e) return;
    e->weapon = &(*weaponInfos)[static_cast<size_t>(j)];
    // Relayout follows the child order, so moving the new gun to the front has to come before it.
    e->transform()->SetAsFirstSibling();
    if (e->button) e->button->onClick.AddListener([this, j] { OpenWeaponDetail(j, Variant::Combined); });
    Relayout();
}

// Takes the same steps as for a gun, except that no record is attached: an armour entry is known
// only by the index in its click.
void InventoryController::CombineSuccessArmorInfo(int j) {
    if (!armorInfos || !InRange(*armorInfos, j)) return;
    RemoveViewActions();
    ButtonGun* e = AddEntry(btnTemplate, ArmorSprite(j), (*armorInfos)[static_cast<size_t>(j)].name, true);
    if (!e) return;
    e->transform()->SetAsFirstSibling();
    if (e->button) e->button->onClick.AddListener([this, j] { OpenArmorDetail(j, Variant::Combined); });
    Relayout();
}
