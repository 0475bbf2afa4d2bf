/*
 * Tests the inventory panel inside the opened menu, from the weapon and armour records to what the
 * panel shows and writes back. A test edits the records, shows the panel, which builds its list
 * from them on its first frame, then invokes button actions and compares texts, records, stored
 * selections and posted events. Records that decide what is listed therefore have to be set before
 * the panel is shown. The figures follow two rules: a gun's shot is its bonus plus 100, and an
 * armour adds its bonus to a health of 500.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../MenuFixture.h"
#include "core/DataGame.h"
#include "menu/inventory/ButtonGun.h"
#include "menu/inventory/InventoryController.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

using V = InventoryController::Variant;

class InventoryTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        OpenMenu();
        // The tests use both pointers without further checks, so a menu that failed to open stops
        // the test here.
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(hub, nullptr);
    }

    // Shows the panel (its first frame builds the list from the data as it is now).
    InventoryController* ShowPanel() {
        menu->OpenInventory();
        // Gives the opening time to finish, and the frame after it lets the list be in place
        // before the entries are read.
        StepSeconds(0.6f);
        StepFrames(1);
        // Entries() reads this pointer, so ShowPanel() has to run again after each OpenMenu(), or
        // the old panel would be used.
        inv = menu->InventoryPanel->GetComponent<InventoryController>();
        return inv;
    }

    // Goes through the hub on each call, so after a test reopens the menu it reaches the current
    // records. A reference kept from before would not.
    WeaponsData& data() { return *hub->weaponsData; }

    // The listed entries, top to bottom.
    std::vector<ButtonGun*> Entries() const {
        std::vector<ButtonGun*> out;
        // The order of the children is the order on screen. Inactive ones are left out because the
        // player does not see them.
        for (engine::Transform* c : inv->contentHolder->transform()->children())
            if (c->entity()->activeSelf()) out.push_back(c->entity()->GetComponent<ButtonGun>());
        return out;
    }
    std::vector<std::string> EntryNames() const {
        std::vector<std::string> out;
        for (ButtonGun* e : Entries()) out.push_back(e->name->text());
        return out;
    }
    // Runs the button's actions directly, with no touch, layout or hit test involved.
    static void Press(const engine::ComponentRef<engine::Button>& b) { b->onClick.Invoke(); }
    // A text that is not wired up yields a marker, so the comparison fails with a readable message
    // where a null would be dereferenced.
    static std::string Text(const engine::ComponentRef<engine::UiText>& t) { return t ? t->text() : "<none>"; }

    InventoryController* inv = nullptr;
};

TEST_F(InventoryTest, FirstShowWritesTheSummaryAndListsOwnedItemsThenShardStacks) {
    // 2.5 + 100 = 102.5 is shown as 102, so attack drops its fraction. Health keeps it: 500 + 52.5
    // stays 552.5.
    data().weaponInfos[0].AdditionDamage = 2.5f;
    data().armorInfos[0].AdditionHP = 52.5f;
    data().shardsGunInfos[1].shardsAmount = 4;    // rifle shards
    data().shardsArmorInfos[2].shardsAmount = 7;  // iron armour shards
    data().shardsArmorInfos[0].shardsAmount = 9;  // cloth armour is owned: never a shard entry
    ShowPanel();
    EXPECT_EQ(Text(inv->HPDisplay), "Hp: 552.5");
    EXPECT_EQ(Text(inv->DmgDisplay), "Attack: 102") << "what a shot does: the bonus and the shot's 100";
    EXPECT_EQ(Text(inv->levelWeapon), "Level 1     <sprite=0>Level 2");
    // Owned gun, owned armour, gun shards, armour shards: the order of the four groups, which the
    // index 2 below relies on.
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Goblok", "Cloth Armor", "AK Shard", "Iron Armor Shard"}));
    EXPECT_EQ(Entries()[2]->shardAmountTxt->text(), "4");
    EXPECT_EQ(inv->GunShardEntry(0), nullptr) << "a record with no shards is not listed";
    EXPECT_EQ(inv->ArmorShardEntry(0), nullptr);
    EXPECT_TRUE(inv->MainArmorImg->entity()->activeSelf());
}

TEST_F(InventoryTest, LevelUpNeedsThePriceAndRaisesTheShotByATenth) {
    struct Case {
        int coins;
        bool paid;
    };
    // The wallet's one rule: a balance equal to the price pays.
    for (const Case c : {Case{2999, false}, Case{3000, true}}) {
        SCOPED_TRACE(c.coins);
        OpenMenu();
        // With a bonus of 10 the shot is 110. The level-up adds a tenth of the whole shot, giving
        // 121 and a bonus of 21. A tenth of the bonus alone would have given only 111.
        data().weaponInfos[0].AdditionDamage = 10;
        data().weaponInfos[0].levelGun = 1;
        ShowPanel();
        DataGame::CoinData(c.coins);
        // The counter is held by reference, so it goes on counting after this line and is read
        // once the button has been pressed.
        int& saves = Posts(EventID::SaveWeaponData);
        int minus = 0;
        Observer::EventDispatcher::Instance().RegisterListener(
            EventID::UpdateCoinMinusTxt, Observer::Callback([&minus](const Observer::EventParam& p) { minus += p.AsInt(); }));
        Entries()[0]->button->onClick.Invoke();
        ASSERT_TRUE(menu->Detail->activeSelf());
        Press(inv->upgradeBtn);
        EXPECT_EQ(saves, 1) << "the press saves either way";
        EXPECT_EQ(DataGame::CoinData(), c.paid ? 0 : c.coins);
        EXPECT_EQ(minus, c.paid ? 3000 : 0);
        EXPECT_EQ(data().weaponInfos[0].levelGun, c.paid ? 2 : 1);
        EXPECT_EQ(inv->up1->activeSelf(), c.paid);
        // The refused case ends here, since the checks below describe a level that was bought.
        if (!c.paid) continue;
        EXPECT_EQ(Text(inv->dam), "Damage: 121") << "the bonus grows by a tenth of the shot (110)";
        EXPECT_EQ(Text(inv->levelWeapon), "Level 2   <sprite=0>Level 3");
        EXPECT_EQ(Text(inv->DmgDisplay), "Attack: 121") << "the summary shows the same figure";
        DataGame::CoinData(9000);
        // The second level costs 3000 again, so 9000 leaves 6000: the price does not rise with the
        // level.
        Press(inv->upgradeBtn);
        EXPECT_EQ(Text(inv->dam), "Damage: 133") << "121 x 1.1 = 133.1, floored";
        // The stored bonus keeps its fraction and only the text is floored, so later levels grow
        // from the exact figure.
        EXPECT_FLOAT_EQ(data().weaponInfos[0].AdditionDamage, 33.1f);
        EXPECT_EQ(DataGame::CoinData(), 6000);
    }
}

TEST_F(InventoryTest, CombineTakesExactlyTheShardsNeededAndTheStackNeverReturns) {
    struct Case {
        int held, left;
    };
    // One stack holds exactly the price and one holds more. Only 20 are taken, so 27 leaves 7.
    for (const Case c : {Case{20, 0}, Case{27, 7}}) {
        SCOPED_TRACE(c.held);
        OpenMenu();
        // The first round crafts this weapon, so it has to be reset. An owned weapon's shards are
        // not listed and the second round would find no entry.
        data().weaponInfos[1].isCrafted = false;
        data().shardsGunInfos[0].shardsAmount = c.held;  // shotgun shards, 20 needed
        ShowPanel();
        ASSERT_NE(inv->GunShardEntry(0), nullptr);
        int& saves = Posts(EventID::SaveWeaponData);
        // Shard record 0 makes weapon 1, as the first weapon has no shards. The ids checked below
        // are therefore 1 and not 0.
        inv->GunShardEntry(0)->GetComponent<ButtonGun>()->button->onClick.Invoke();
        EXPECT_TRUE(inv->PanelCombine->activeSelf());
        EXPECT_EQ(Text(inv->nameCombine), "ShotGun - x" + std::to_string(c.held));
        EXPECT_EQ(Text(inv->maxShardTxt), std::to_string(c.held) + "/20");
        Press(inv->combineBtn);
        EXPECT_EQ(data().shardsGunInfos[0].shardsAmount, c.left);
        EXPECT_TRUE(data().weaponInfos[1].isCrafted);
        EXPECT_EQ(saves, 1);
        EXPECT_FALSE(inv->PanelCombine->activeSelf());
        EXPECT_EQ(DataGame::GunIdData(), 1);
        EXPECT_EQ(DataGame::CurrentGunTypeData(), 1) << "the run takes the gun's damage from this key";
        // In the second case 7 shards remain, yet the entry is gone, because an owned weapon no
        // longer lists its stack.
        EXPECT_EQ(inv->GunShardEntry(0), nullptr);
        // The new weapon takes the top place for this visit only. When the panel is built again,
        // the list follows the order of the records.
        EXPECT_EQ(EntryNames(), (std::vector<std::string>{"ShotGun", "Goblok", "Cloth Armor"}));
        // The next visit lists the weapon as owned and its surplus shards nowhere.
        OpenMenu();
        ShowPanel();
        EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Goblok", "ShotGun", "Cloth Armor"}));
    }
}

TEST_F(InventoryTest, TooFewShardsCraftNothingAndKeepTheSelection) {
    data().shardsArmorInfos[1].shardsAmount = 19;  // silk armour needs 20
    DataGame::ArmorIdData(0);
    ShowPanel();
    int& saves = Posts(EventID::SaveWeaponData);
    // Opens the combine view directly, one shard short of the price.
    inv->OpenArmorCombine(1);
    Press(inv->combineBtn);
    EXPECT_TRUE(log().Contains("not enough shards"));
    EXPECT_FALSE(data().armorInfos[1].isCrafted);
    EXPECT_EQ(data().shardsArmorInfos[1].shardsAmount, 19);
    // A refused combine saves nothing, unlike a refused level-up, where the press saves either
    // way.
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(inv->PanelCombine->activeSelf());
    EXPECT_EQ(DataGame::ArmorIdData(), 0) << "an armour not owned must not go into the next run";
    // The stack stays listed, so the player can come back when there are enough shards.
    EXPECT_NE(inv->ArmorShardEntry(1), nullptr);
}

TEST_F(InventoryTest, RepeatedOpeningsOfACombinedItemLeaveOneActionPerButton) {
    data().shardsArmorInfos[1].shardsAmount = 20;
    ShowPanel();
    inv->OpenArmorCombine(1);
    Press(inv->combineBtn);
    // The item just combined leads the list, so the front entry is the silk armour.
    ButtonGun* silk = Entries().front();
    ASSERT_EQ(silk->name->text(), "Silk Armor");
    // Three visits are opened and closed before a fourth stays open. If each added its actions to
    // the buttons, there would now be several of them.
    for (int i = 0; i < 3; ++i) {
        silk->button->onClick.Invoke();
        menu->CloseDetailWeapon();
    }
    silk->button->onClick.Invoke();
    EXPECT_EQ(inv->equipBtn->onClick.listenerCount(), 1);
    EXPECT_EQ(inv->upgradeBtn->onClick.listenerCount(), 1);
    EXPECT_EQ(Text(inv->dam), "Health: +150") << "both variants name the figure";
    DataGame::CoinData(10000);
    Press(inv->upgradeBtn);
    // One press takes one price: 10000 - 3000 = 7000. Leftover actions from earlier visits would
    // have charged more.
    EXPECT_EQ(DataGame::CoinData(), 7000);
    EXPECT_EQ(Text(inv->levelWeapon), "Level 2    <sprite=0>Level 3");
    // An armour grows by a tenth of its own bonus, 150 x 1.1 = 165, since it has no fixed part
    // like the gun's 100.
    EXPECT_EQ(Text(inv->dam), "Health: +165");
    Press(inv->equipBtn);
    EXPECT_EQ(DataGame::ArmorIdData(), 1);
    EXPECT_FALSE(menu->Detail->activeSelf());
    EXPECT_EQ(Text(inv->HPDisplay), "Hp: 665") << "the summary follows the armour put on";
}

TEST_F(InventoryTest, LevelUpGoesToTheItemOnViewNotTheStoredSelection) {
    data().armorInfos[1].isCrafted = true;
    data().weaponInfos[2].isCrafted = true;
    DataGame::ArmorIdData(0);
    DataGame::GunIdData(0);
    ShowPanel();
    DataGame::CoinData(20000);
    // An armour other than the equipped one.
    inv->OpenArmorDetail(1, V::SetUp);
    // Armour 0 is the equipped one and armour 1 is on view. A level-up that followed the stored id
    // would raise the wrong one, which the checks on both records would show.
    Press(inv->upgradeBtn);
    EXPECT_EQ(data().armorInfos[1].levelArmor, 2);
    EXPECT_FLOAT_EQ(data().armorInfos[1].AdditionHP, 165);
    EXPECT_EQ(data().armorInfos[0].levelArmor, 1);
    EXPECT_FLOAT_EQ(data().armorInfos[0].AdditionHP, 50);
    EXPECT_EQ(Text(inv->HPDisplay), "Hp: 550") << "the summary stays on the equipped armour";
    // A combined weapon after another weapon was viewed (and so selected).
    inv->OpenWeaponDetail(2, V::SetUp);
    EXPECT_EQ(DataGame::GunIdData(), 2) << "viewing a listed weapon selects it";
    // The combined view does not move the stored selection, which still names weapon 2. The level
    // has to go to weapon 0 all the same.
    inv->OpenWeaponDetail(0, V::Combined);
    Press(inv->upgradeBtn);
    EXPECT_EQ(data().weaponInfos[0].levelGun, 2);
    EXPECT_EQ(data().weaponInfos[2].levelGun, 1);
    EXPECT_FLOAT_EQ(data().weaponInfos[2].AdditionDamage, 45);
}

TEST_F(InventoryTest, ViewingAListedWeaponSelectsItButOnlyEquipMovesTheSummary) {
    data().weaponInfos[1].isCrafted = true;
    DataGame::GunIdData(0);
    ShowPanel();
    // A copy of the picture before anything is viewed. The later comparisons use its texture to
    // tell whether the summary has changed.
    const engine::Sprite before = inv->MainGunImg->sprite();
    Entries()[1]->button->onClick.Invoke();  // ShotGun
    menu->CloseDetailWeapon();
    EXPECT_EQ(DataGame::GunIdData(), 1);
    EXPECT_EQ(inv->MainGunImg->sprite().texture, before.texture);
    Entries()[1]->button->onClick.Invoke();
    // Put back to 0 so that the 1 found afterwards can only have come from the equip button.
    DataGame::CurrentGunTypeData(0);
    Press(inv->equipBtn);
    EXPECT_EQ(hub->idGunToShow, 1);
    EXPECT_EQ(DataGame::CurrentGunTypeData(), 1);
    EXPECT_NE(inv->MainGunImg->sprite().texture, before.texture);
    EXPECT_EQ(Text(inv->DmgDisplay), "Attack: 125");
}

// The run's first map shoots the gun's bonus plus 100, raised by the damage upgrade, and starts with the
// record's health raised by the health upgrade plus the armour's bonus: the card and the detail view show
// those figures, the same one for the same gun.
TEST_F(InventoryTest, TheCardAndTheDetailShowWhatTheRunWillUse) {
    data().weaponInfos[1].isCrafted = true;  // ShotGun, bonus 25
    hub->playerInfo->dmgPercent = 0.5f;
    // The health upgrade raises the 500 only. If it covered the armour too, the result would be
    // 550 x 1.1 = 605 and not 600.
    hub->playerInfo->hpPercent = 0.1f;
    DataGame::GunIdData(1);
    DataGame::ArmorIdData(0);  // bonus 50
    ShowPanel();
    EXPECT_EQ(Text(inv->DmgDisplay), "Attack: 187") << "(25 + 100) x 1.5";
    EXPECT_EQ(Text(inv->HPDisplay), "Hp: 600") << "500 x 1.1 + 50";
    // Must give the same 187 as the card: 125 x 1.5 = 187.5, floored after the multiplication.
    inv->OpenWeaponDetail(1, V::SetUp);
    EXPECT_EQ(Text(inv->dam), "Damage: 187");
    EXPECT_EQ(Text(inv->nextLevel), "Next level: Damage 206") << "125 x 1.1 x 1.5 = 206.25";
    inv->OpenArmorDetail(0, V::SetUp);
    // The detail view shows the armour's bonus by itself, untouched by the health upgrade.
    EXPECT_EQ(Text(inv->dam), "Health: +50");
    EXPECT_EQ(Text(inv->nextLevel), "Next level: Health +55");
}

TEST_F(InventoryTest, NumbersAreWrittenInTheirShortestForm) {
    struct Case {
        float v;
        const char* plain;
        const char* rounded;
    };
    // The last value shows the float's own error, 199.65001, in the plain form, while two decimals
    // hide it. Trailing zeros are dropped in both, so 52.5 does not become 52.50.
    for (const Case c : {Case{550, "550", "550"}, Case{52.5f, "52.5", "52.5"}, Case{665.1234f, "665.1234", "665.12"},
                         Case{181.5f * 1.1f, "199.65001", "199.65"}}) {
        EXPECT_EQ(InventoryController::Decimal(c.v), c.plain);
        EXPECT_EQ(InventoryController::Decimal2(c.v), c.rounded);
    }
}

}  // namespace
