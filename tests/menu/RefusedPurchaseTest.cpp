// Every button that can be refused for its price says why, along the player's path: real taps on the
// menu's buttons with too little in the wallet show the toast naming what is missing, and nothing is spent.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "menu/MenuFixture.h"
#include "menu/Toast.h"
#include "menu/energy/DateTime.h"
#include "menu/inventory/ButtonGun.h"
#include "menu/inventory/InventoryController.h"
#include "menu/upgrade/UpgradeController.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"  // the test helpers of the input tests
#include "platform/input/InputModule.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace {

const DateTime kNoon = DateTime::FromCivil(2026, 3, 14, 12, 0, 0);

// Drives the menu through its real input path: the fixture adds an input module and a UI system,
// so an injected finger event has to find the button by its place on screen. A button that is
// covered, misplaced or inactive would therefore fail here, where invoking its action directly
// would not.
class RefusedPurchaseTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
        app().AddModule(std::make_unique<engine::UiSystem>());
        // Tap divides by these same two numbers, so the screen size and the divisors have to
        // change together or the taps land beside their targets.
        engine::Input::SetScreenSize(1920, 1080);
        DateTime::SetNow(kNoon);
    }
    void TearDown() override {
        // The pinned clock is static state, so it is released here to keep it from reaching a
        // later test.
        DateTime::SetNow(std::nullopt);
        MenuFixture::TearDown();
        engine::Input::Reset();
    }

    // A finger down and up on the middle of what the element draws, then a moment for what it starts.
    void Tap(engine::Entity* e, float settle = 1.2f) {
        // A failed assertion leaves only this helper, not the test. A missing button is reported
        // here and the toast checks after it still run.
        ASSERT_NE(e, nullptr);
        const engine::Vector2 c = e->GetComponent<engine::RectTransform>()->screenRect().center();
        // Finger coordinates run from 0 to 1 with y from the top, while the rectangle's y grows
        // upwards, hence the flip. A centre at (960, 270) is sent as (0.5, 0.75).
        engine::Input::Inject(test_input::Finger(SDL_FINGERDOWN, 1, c.x / 1920, 1.0f - c.y / 1080));
        // Down and up get a frame each, so the press is handled before the release arrives.
        StepFrames(1);
        engine::Input::Inject(test_input::Finger(SDL_FINGERUP, 1, c.x / 1920, 1.0f - c.y / 1080));
        StepFrames(1);
        StepSeconds(settle);
    }
    // A null button is passed on as a null entity, so the assertion in the other overload reports
    // it.
    void Tap(engine::Button* b, float settle = 1.2f) { Tap(b ? b->entity() : nullptr, settle); }
    engine::Entity* Holder(const engine::ComponentRef<engine::RectTransform>& slot) {
        return slot->entity()->FindChild("Button");
    }
    InventoryController* Inventory() { return menu->InventoryPanel->GetComponent<InventoryController>(); }
    UpgradeController* Upgrades() { return menu->UpgradePanel->GetComponent<UpgradeController>(); }
    // The inventory entry with this name.
    engine::Entity* Entry(const std::string& name) {
        // The match is on the text shown, and the first hit wins. With no match the result is
        // null, which Tap turns into a failure.
        for (ButtonGun* b : Inventory()->buttonGuns)
            if (b->name && b->name->text() == name) return b->entity();
        return nullptr;
    }
    static int StatLevels() {
        int sum = 0;
        // One sum over the ten stored levels is enough to notice a purchase, whichever stat it
        // would have raised. A key not yet stored counts as 0.
        for (int i = 0; i < 10; ++i) sum += GameStorage::Prefs().GetInt(DataGame::LevelUpgradeKey(i), 0);
        return sum;
    }
};

TEST_F(RefusedPurchaseTest, ATapWithTooLittleSaysWhatIsMissingAndSpendsNothing) {
    struct Case {
        const char* name;
        int coins, crystals, energy;
        // The path runs only after the loop has opened that case's menu, so its pointers are
        // looked up in the current menu and not when the table is built.
        std::function<void()> path;  // the taps up to the refused button, and that one
        const char* title;
        const char* body;
    };
    const Case cases[] = {
        {"item level-up", 2999, 0, 25,
         [this] {
             Tap(Holder(menu->btnInventoryTrf));
             Tap(Entry("Goblok"));
             Tap(menu->upgradeBtn.get(), 0.1f);
         },
         "NOT ENOUGH COINS", "A level-up costs 3000, you have 2999"},
        {"stat upgrade", 3499, 0, 25,
         [this] {
             Tap(Holder(menu->btnUpgradeTrf));
             Tap(Upgrades()->btnUpgrade.get(), 0.1f);
         },
         "NOT ENOUGH COINS", "An upgrade costs 3500, you have 3499"},
        {"premium upgrade", 0, 499, 25,
         [this] {
             Tap(Holder(menu->btnUpgradeTrf));
             Tap(Upgrades()->btnUpgradePre.get(), 0.1f);
         },
         "NOT ENOUGH CRYSTALS", "A premium upgrade costs 500, you have 499"},
        {"combine", 99999, 999, 25,
         [this] {
             Tap(Holder(menu->btnInventoryTrf));
             // This entry is listed only because the loop puts 4 shards in the stack before the
             // path opens the inventory.
             Tap(Entry("ShotGun Shard"));
             Tap(menu->combineBtn.get(), 0.1f);
         },
         "NOT ENOUGH SHARDS", "You have 4 of the 20 shards it takes"},
        {"play", 99999, 999, 4, [this] { Tap(menu->btnPlay.get(), 0.1f); }, "NOT ENOUGH ENERGY",
         "A run takes 5, you have 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataGame::CoinData(c.coins);
        DataGame::CrystalData(c.crystals);
        DataGame::EnergyData(c.energy);
        // The next point is a while away: the meter credits nothing during the case.
        DataGame::NextEnergyTimeData(kNoon.AddSeconds(100).ToText());
        DataGame::LastEnergyTimeData(kNoon.ToText());
        // Each case gets a newly opened menu that starts from the values stored just above.
        OpenMenu();
        hub->weaponsData->shardsGunInfos[0].shardsAmount = 4;
        StepSeconds(1);
        const int levels = StatLevels();
        c.path();
        Toast* toast = Toast::Of(menu->entity());
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(toast->showing());
        EXPECT_EQ(toast->title(), c.title);
        // Only the expected beginning is compared, because the energy message goes on with the
        // time of the next point.
        EXPECT_EQ(toast->body().substr(0, std::string(c.body).size()), c.body) << toast->body();
        EXPECT_EQ(DataGame::CoinData(), c.coins);
        EXPECT_EQ(DataGame::CrystalData(), c.crystals);
        EXPECT_EQ(DataGame::EnergyData(), c.energy);
        EXPECT_EQ(StatLevels(), levels);
        EXPECT_EQ(hub->weaponsData->weaponInfos[0].levelGun, 1);
        // Shard record 0 belongs to weapon 1, the one the combine case would have crafted.
        EXPECT_FALSE(hub->weaponsData->weaponInfos[1].isCrafted);
        EXPECT_EQ(hub->weaponsData->shardsGunInfos[0].shardsAmount, 4);
        EXPECT_EQ(runBuilt, 0);
        // It goes by itself.
        StepSeconds(Toast::kShowTime + Toast::kFadeTime + 0.2f);
        EXPECT_FALSE(toast->showing());
    }
}

}  // namespace
