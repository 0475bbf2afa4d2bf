/*
 * Decides which menu button should be tapped next by comparing the stored game data with the
 * panels now open. Next tries the errands in a fixed order and stops at the first that has a
 * button or reports itself busy; the choice is made afresh on every call, so the effect of a tap
 * shows up in the next one. Candidates pass through Offer, which holds a button back until it has
 * stayed in place for several calls. Begin must open a visit, and Tapped must follow a tap before
 * Next runs again, because it charges the tap to the errand and role chosen last. Observe measures
 * progress from the stored data and not from the taps.
 */
#include "app/autoplay/MenuErrands.h"

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/PlayerData.h"
#include "core/WeaponsData.h"
#include "menu/MenuController.h"
#include "menu/inventory/ButtonGun.h"
#include "menu/inventory/InventoryController.h"
#include "menu/rewards/ClaimRewardBtn.h"
#include "menu/rewards/RewardsBtn.h"
#include "menu/rewards/RewardsController.h"
#include "menu/upgrade/UpgradeController.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace {
constexpr int kStillFrames = 3;  // a button must keep its place this many frames before a tap
constexpr int kTapBudget = 12;   // taps per errand and visit
constexpr int kUpgradeStats = 10;
constexpr int kWaitFrames = 240;  // frames a visit waits for the mission cards before it gives up

// An unset reference counts as not shown, the same as an inactive entity.
bool Shown(const engine::EntityRef& e) {
    engine::Entity* x = e.get();
    return x && x->activeInHierarchy();
}

engine::Button* ButtonOf(engine::Entity* e) { return MenuErrands::Tappable(e); }

engine::Button* ButtonOf(const engine::ComponentRef<engine::Button>& b) { return b ? ButtonOf(b->entity()) : nullptr; }

// The first tappable button below `root` whose entity has this name.
engine::Button* FindButton(engine::Entity* root, const std::string& name) {
    // An inactive entity hides its whole subtree, so the search does not go below it.
    if (!root || !root->activeInHierarchy()) return nullptr;
    // A matching name without a tappable button does not end the search; the children are still
    // looked through.
    if (root->name() == name)
        if (engine::Button* b = ButtonOf(root)) return b;
    for (engine::Transform* c : root->transform().children())
        if (engine::Button* b = FindButton(c->entity(), name)) return b;
    return nullptr;
}

// The result is null as long as there is no hub or it has no weapon data, and callers treat that
// as nothing to do.
WeaponsData* Weapons() {
    GameManager* hub = GameManager::Instance;
    return hub ? hub->weaponsData.get() : nullptr;
}

// Points at the live records inside the player data, not at a copy.
std::vector<Rewards>* MissionRecords() {
    GameManager* hub = GameManager::Instance;
    return hub && hub->playerData ? &hub->playerData->rewards : nullptr;
}

// The owned item with the most of `value` (damage for guns, health for armours); -1 when none is owned.
template <typename Item, typename Value>
int BestOwned(const std::vector<Item>& items, Value value) {
    int best = -1;
    // The strict comparison lets the first of equal items win: with values 5, 9, 9, all crafted,
    // the result is 1. A stable choice matters, as Items would otherwise swap between equals.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].isCrafted && (best < 0 || items[i].*value > items[static_cast<size_t>(best)].*value))
            best = static_cast<int>(i);
    return best;
}

int BestGun(const WeaponsData& d) { return BestOwned(d.weaponInfos, &WeaponInfo::AdditionDamage); }
int BestArmour(const WeaponsData& d) { return BestOwned(d.armorInfos, &ArmorInfo::AdditionHP); }

// An index of -1 means that nothing of that kind is owned, and there is then nothing to put on, so
// that half counts as satisfied. Otherwise the stored id must match and the item must really be
// crafted.
bool Wears(const WeaponsData& d, int gun, int armour) {
    auto owned = [](const auto& list, int i, auto crafted) {
        return i >= 0 && static_cast<size_t>(i) < list.size() && crafted(list[static_cast<size_t>(i)]);
    };
    const bool gunOk = gun < 0 || (DataGame::GunIdData() == gun &&
                                   owned(d.weaponInfos, gun, [](const WeaponInfo& w) { return w.isCrafted; }));
    const bool armourOk = armour < 0 || (DataGame::ArmorIdData() == armour &&
                                         owned(d.armorInfos, armour, [](const ArmorInfo& a) { return a.isCrafted; }));
    return gunOk && armourOk;
}

// Shard records with enough shards for an item not yet made: gun records first. -1 when none.
int CombinableGun(const WeaponsData& d) {
    for (size_t i = 0; i < d.shardsGunInfos.size(); ++i) {
        const ShardGun& s = d.shardsGunInfos[i];
        // Gun shard record i belongs to weapon i + 1, so record 0 makes weapon 1 and weapon 0 has
        // no shard record. A record past the end of the weapon list is ignored.
        const bool made = i + 1 < d.weaponInfos.size() && d.weaponInfos[i + 1].isCrafted;
        if (!made && i + 1 < d.weaponInfos.size() && s.maxAmount > 0 && s.shardsAmount >= s.maxAmount)
            return static_cast<int>(i);
    }
    return -1;
}

int CombinableArmour(const WeaponsData& d) {
    for (size_t i = 0; i < d.shardsArmorInfos.size(); ++i) {
        const ShardArmor& s = d.shardsArmorInfos[i];
        // Armour shards line up with the armours index for index, without the shift used for guns.
        const bool made = i < d.armorInfos.size() && d.armorInfos[i].isCrafted;
        // A maxAmount of 0 would make any shard count look sufficient, so such a record is
        // skipped.
        if (!made && i < d.armorInfos.size() && s.maxAmount > 0 && s.shardsAmount >= s.maxAmount)
            return static_cast<int>(i);
    }
    return -1;
}

// Either currency is enough; Upgrade decides which of the two buttons that means.
bool CanPayUpgrade() {
    return DataGame::CoinData() >= UpgradeController::kCoinPrice ||
           DataGame::CrystalData() >= UpgradeController::kCrystalPrice;
}

// The list entry of owned item j (a gun when `gun`); nullptr when it is not listed.
engine::Button* ItemEntry(const InventoryController& inv, const WeaponsData& d, int j, bool gun) {
    for (ButtonGun* e : inv.buttonGuns) {
        if (!e || !e->button || !e->entity()->activeInHierarchy()) continue;
        if (gun) {
            // Guns are matched by address, so this works only for entries whose weapon points into
            // this very weaponInfos vector. The index j must be valid for the list chosen by gun.
            if (e->weapon == &d.weaponInfos[static_cast<size_t>(j)]) return ButtonOf(e->entity());
            continue;
        }
        // Armour entries are known by their label; shard entries carry an amount and are skipped.
        if (e->weapon || e->shardAmountTxt) continue;
        if (engine::UiText* t = e->name.get(); t && t->text() == d.armorInfos[static_cast<size_t>(j)].name)
            return ButtonOf(e->entity());
    }
    return nullptr;
}
}  // namespace

engine::Button* MenuErrands::Tappable(engine::Entity* e) {
    if (!e || !e->activeInHierarchy()) return nullptr;
    auto* b = e->GetComponent<engine::Button>();
    return b && b->enabled() && b->IsInteractable() ? b : nullptr;
}

// Judges the centre alone, edges included, so a button partly cut off still passes. The centre is
// written even when it lies outside the screen, but left untouched when the entity has no
// RectTransform.
bool MenuErrands::OnScreen(const engine::Button& b, engine::Vector2* centre) {
    auto* rt = b.entity()->GetComponent<engine::RectTransform>();
    if (!rt) return false;
    const engine::Vector2 c = rt->screenRect().center();
    if (centre) *centre = c;
    const auto w = static_cast<float>(engine::Input::screenWidth());
    const auto h = static_cast<float>(engine::Input::screenHeight());
    return c.x >= 0 && c.y >= 0 && c.x <= w && c.y <= h;
}

void MenuErrands::Begin() {
    current_ = Errand::None;
    pending_ = nullptr;
    stillFrames_ = 0;
    for (int& t : taps_) t = 0;
    boughtUpgrade_ = false;
    done_ = false;
    equipTarget_ = -1;
    waitFrames_ = 0;
    // These totals are the baseline for Observe; without them everything earned earlier would be
    // counted as progress of this visit.
    received_ = CountReceived();
    upgradeLevels_ = CountUpgradeLevels();
    craftedItems_ = CountCrafted();
}

// The errand's enum value is the index into taps_, which has exactly one slot per enumerator. A
// new errand needs a larger array.
bool MenuErrands::Budget(Errand e) const { return taps_[static_cast<int>(e)] < kTapBudget; }

void MenuErrands::Tapped() {
    ++taps_[static_cast<int>(current_)];
    // A tap shows that the menu is moving on, so the wait for the mission cards starts over.
    waitFrames_ = 0;
    // Set by the tap itself, without checking that the purchase went through. Upgrade then goes
    // for the back button and does not open the panel again this visit.
    if (pendingRole_ == Role::Buy) boughtUpgrade_ = true;
    // With the target gone, Items closes the detail view on its next pass instead of pressing
    // EQUIP again.
    if (pendingRole_ == Role::Equip) equipTarget_ = -1;
    pendingRole_ = Role::Plain;
    pending_ = nullptr;
    stillFrames_ = 0;
}

engine::Button* MenuErrands::Offer(engine::Button* b, Role role) {
    engine::Vector2 c;
    // A missing or off-screen button throws away the count, so it must settle from the start when
    // it comes back.
    if (!b || !OnScreen(*b, &c)) {
        stillFrames_ = 0;
        pending_ = nullptr;
        return nullptr;
    }
    pendingRole_ = role;
    // Any movement of the centre, however small, restarts the count, as does a different button.
    if (b != pending_ || c.x != lastCentre_.x || c.y != lastCentre_.y) {
        pending_ = b;
        lastCentre_ = c;
        stillFrames_ = 0;
    }
    // The first sighting counts as 1, so a button at rest is held back for two calls and returned
    // on the third. It keeps being returned after that until Tapped clears it.
    return ++stillFrames_ >= kStillFrames ? b : nullptr;
}

engine::Button* MenuErrands::Next(MenuController& menu) {
    done_ = false;
    if (menu.LoadOnce) return nullptr;  // the run is loading
    // The shard notice covers the menu until it is dismissed.
    if (engine::Entity* pop = menu.popUpCheckShards.get(); pop && pop->activeInHierarchy()) {
        current_ = Errand::Notice;
        if (!Budget(current_)) return nullptr;
        return Offer(FindButton(pop, "GotIt"));
    }
    // An errand sets busy when it owns the screen but has no button ready. Next then returns
    // nullptr without asking the later errands, which might otherwise tap something behind an open
    // panel.
    bool busy = false;
    current_ = Errand::Missions;
    if (engine::Button* b = Missions(menu, busy); b || busy) return b;
    current_ = Errand::Upgrade;
    if (engine::Button* b = Upgrade(menu, busy); b || busy) return b;
    current_ = Errand::Items;
    if (engine::Button* b = Items(menu, busy); b || busy) return b;
    current_ = Errand::None;
    // Nothing wanted; wait for every panel to be gone before Play.
    done_ = !Shown(menu.InventoryPanel) && !Shown(menu.UpgradePanel) && !Shown(menu.RewardPanel) &&
            !Shown(menu.DailyRewardPanel) && !Shown(menu.SettingPanel) && !Shown(menu.Detail) &&
            !Shown(menu.CombineDetail);
    return nullptr;
}

engine::Button* MenuErrands::Missions(MenuController& menu, bool& busy) {
    std::vector<Rewards>* records = MissionRecords();
    const int wave = DataGame::WaveIdData();
    // The budget is part of wanted, so once it is spent an open panel is closed and a closed one
    // stays closed.
    const bool wanted = records && RewardsController::AnyClaimable(*records, wave) && Budget(Errand::Missions);
    engine::Entity* panel = menu.RewardPanel.get();
    if (panel && panel->activeInHierarchy()) {
        busy = true;
        // The first claim button that can be tapped on screen is offered. If there is none, the
        // panel gets 239 calls of waiting and the 240th turns to the back button. The cards may
        // still be claimable then and the panel be opened again, a cycle that ends when the tap
        // budget runs out.
        if (wanted) {
            std::vector<ClaimRewardBtn*> entries;
            panel->GetComponentsInChildren<ClaimRewardBtn>(entries);
            for (ClaimRewardBtn* entry : entries)
                if (engine::Button* b = ButtonOf(entry->claimBtn); b && OnScreen(*b)) return Offer(b);
            // The cards are still sliding in.
            if (++waitFrames_ < kWaitFrames) return nullptr;
        }
        // Going back is not held to the budget, although the tap is still counted, so a spent
        // errand can always leave its panel.
        return Offer(FindButton(panel, "BtnBack"));
    }
    if (!wanted) return nullptr;
    busy = true;
    engine::Scene* scene = menu.scene();
    RewardsBtn* button = scene ? scene->FindObjectOfType<RewardsBtn>() : nullptr;
    return Offer(button ? ButtonOf(button->entity()) : nullptr);
}

engine::Button* MenuErrands::Upgrade(MenuController& menu, bool& busy) {
    engine::Entity* panel = menu.UpgradePanel.get();
    auto* up = panel ? panel->GetComponent<UpgradeController>() : nullptr;
    if (panel && panel->activeInHierarchy() && up) {
        busy = true;
        // While a pick is under way the panel is left alone: busy is already true, so Next simply
        // waits.
        if (up->picking()) return nullptr;
        if (!boughtUpgrade_ && Budget(Errand::Upgrade)) {
            // Coins go first and the premium button is used when they fall short. CanPayUpgrade
            // below then passes only if the crystals cover its price.
            const bool coins = DataGame::CoinData() >= UpgradeController::kCoinPrice;
            // One pick a visit keeps coins for the items.
            if (engine::Button* b = ButtonOf(coins ? up->btnUpgrade : up->btnUpgradePre); b && CanPayUpgrade())
                return Offer(b, Role::Buy);
        }
        return Offer(ButtonOf(up->backButton));
    }
    // With the panel closed, this is the point where the errand steps aside and lets Items have
    // its turn.
    if (boughtUpgrade_ || !CanPayUpgrade() || !Budget(Errand::Upgrade)) return nullptr;
    busy = true;
    engine::RectTransform* slot = menu.btnUpgradeTrf.get();
    return Offer(slot ? FindButton(slot->entity(), "Button") : nullptr);
}

engine::Button* MenuErrands::Items(MenuController& menu, bool& busy) {
    WeaponsData* d = Weapons();
    if (!d) return nullptr;
    // The plan is rebuilt from the stored data on each call, so a finished combine or a changed
    // selection alters it without any bookkeeping here.
    const int gunShards = CombinableGun(*d), armourShards = CombinableArmour(*d);
    const int gun = BestGun(*d), armour = BestArmour(*d);
    const bool wanted = (gunShards >= 0 || armourShards >= 0 || !Wears(*d, gun, armour)) && Budget(Errand::Items);
    engine::Entity* panel = menu.InventoryPanel.get();
    auto* inv = panel ? panel->GetComponent<InventoryController>() : nullptr;
    // With the inventory closed, its menu button is offered if there is work; otherwise busy stays
    // false and Next moves on.
    if (!panel || !inv || !panel->activeInHierarchy()) {
        if (!wanted) return nullptr;
        busy = true;
        engine::RectTransform* slot = menu.btnInventoryTrf.get();
        return Offer(slot ? FindButton(slot->entity(), "Button") : nullptr);
    }
    busy = true;
    // The detail views are dealt with before the list, and the combine view before the item view,
    // so an open view is finished or closed before another entry is chosen.
    if (Shown(menu.CombineDetail)) {
        if (wanted && (gunShards >= 0 || armourShards >= 0)) return Offer(ButtonOf(inv->combineBtn));
        return Offer(FindButton(menu.CombineDetail.get(), "Close"));
    }
    // This goes by equipTarget_ and not by wanted: once viewing has selected the item, wanted may
    // already be false although EQUIP has not been pressed.
    if (Shown(menu.Detail)) {
        // Viewing some items already selects them; the bot still presses EQUIP, as a player would.
        if (equipTarget_ >= 0) return Offer(ButtonOf(inv->equipBtn), Role::Equip);
        return Offer(FindButton(menu.Detail.get(), "Close"));
    }
    if (wanted) {
        // Combining comes before equipping because a new item may turn out to be the best one
        // owned, and the choice of gun or armour then changes.
        if (gunShards >= 0)
            if (engine::Button* b = ButtonOf(inv->GunShardEntry(gunShards))) return Offer(b);
        if (armourShards >= 0)
            if (engine::Button* b = ButtonOf(inv->ArmorShardEntry(armourShards))) return Offer(b);
        if (gun >= 0 && DataGame::GunIdData() != gun) {
            // The target is noted before the entry is tapped, so that the detail view it opens is
            // recognised as one to equip from.
            equipTarget_ = gun;
            equipArmour_ = false;
            if (engine::Button* b = ItemEntry(*inv, *d, gun, true)) return Offer(b);
        }
        if (armour >= 0 && DataGame::ArmorIdData() != armour) {
            equipTarget_ = armour;
            equipArmour_ = true;
            if (engine::Button* b = ItemEntry(*inv, *d, armour, false)) return Offer(b);
        }
    }
    // Reached when nothing is wanted or no wanted entry can be tapped; leaving the panel keeps the
    // errand from standing still in the list.
    return Offer(ButtonOf(inv->backBtn ? inv->backBtn->entity() : nullptr));
}

// Adds to the caller's totals and does not reset them. Going from 3 to 5 received rewards adds 2,
// while levels going from 7 to 10 add a single upgrade.
void MenuErrands::Observe(int& missionsClaimed, int& upgrades, int& crafted) {
    const int received = CountReceived(), levels = CountUpgradeLevels(), items = CountCrafted();
    if (received > received_) missionsClaimed += received - received_;
    if (levels > upgradeLevels_) upgrades += 1;  // a premium pick adds several levels at once
    if (items > craftedItems_) crafted += items - craftedItems_;
    // The baseline moves even when a total has dropped, so a later rise is measured from the lower
    // value.
    received_ = received;
    upgradeLevels_ = levels;
    craftedItems_ = items;
}

// Counts the received flags inside the records, not the records, since one mission can hold
// several rewards.
int MenuErrands::CountReceived() {
    int n = 0;
    if (std::vector<Rewards>* records = MissionRecords())
        for (const Rewards& r : *records)
            for (bool got : r.isRecieved) n += got ? 1 : 0;
    return n;
}

int MenuErrands::CountUpgradeLevels() {
    int n = 0;
    engine::PreferenceStore& prefs = GameStorage::Prefs();
    // Adds up the stored levels of stats 0 to 9, with a stat that was never saved counting as 0.
    // The sum tells that something was upgraded, but not which stat.
    for (int i = 0; i < kUpgradeStats; ++i) n += prefs.GetInt(DataGame::LevelUpgradeKey(i), 0);
    return n;
}

// Guns and armours go into one total, including those owned from the start, so the number is
// useful just as a difference between two calls.
int MenuErrands::CountCrafted() {
    int n = 0;
    if (WeaponsData* d = Weapons()) {
        for (const WeaponInfo& w : d->weaponInfos) n += w.isCrafted ? 1 : 0;
        for (const ArmorInfo& a : d->armorInfos) n += a.isCrafted ? 1 : 0;
    }
    return n;
}
