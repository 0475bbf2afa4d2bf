// The menu and each of its panels and views at a desktop, a full-HD and a tall phone size: no text cut by
// its box or past its panel's inner edge, no control off the screen or out of its board, no two controls
// on top of each other. With SHARDFALL_LAYOUT_SHOTS set to a folder, every screen checked is also saved
// there as a picture ("<screen>-<width>x<height>.png") to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "menu/MenuFixture.h"
#include "menu/Toast.h"
#include "menu/energy/DateTime.h"
#include "menu/inventory/InventoryController.h"
#include "menu/rewards/ClaimRewardBtn.h"
#include "menu/rewards/DailyReward.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "support/LayoutCheck.h"

namespace {

using V = InventoryController::Variant;

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}};

class MenuLayoutTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        screen = testing_support::AttachOffscreenScreen(app());
        // A clock between two energy points, so the refill countdown shows at its widest.
        DateTime::SetNow(DateTime::FromCivil(2026, 3, 14, 12, 0, 0));
    }
    void TearDown() override {
        DateTime::SetNow(std::nullopt);
        testing_support::SetScreenSize(1920, 1080);
        MenuFixture::TearDown();
    }

    // The checks of what is on screen now, at every size.
    void ExpectFits(const std::string& name) {
        for (Size s : kSizes) {
            SCOPED_TRACE(testing::Message() << name << " at " << s.w << "x" << s.h);
            testing_support::SetScreenSize(s.w, s.h);
            StepFrames(2);
            for (const std::string& p : testing_support::LayoutProblems(scene(), name, testing_support::LayoutRules::Panels())) ADD_FAILURE() << p;
            if (const char* dir = std::getenv("SHARDFALL_LAYOUT_SHOTS")) {
                screen->RequestScreenshot(std::string(dir) + "/" + name + "-" + std::to_string(s.w) + "x" +
                                          std::to_string(s.h) + ".png");
                StepFrames(1);
            }
        }
        testing_support::SetScreenSize(1920, 1080);
    }

    InventoryController* Inventory() { return menu->InventoryPanel->GetComponent<InventoryController>(); }

    engine::RenderModule* screen = nullptr;
};

TEST_F(MenuLayoutTest, TheMenuAndEveryPanelFit) {
    // Low energy shows the refill timer; a listed armour and two shard stacks fill the inventory.
    DataGame::EnergyData(2);
    DataGame::NextEnergyTimeData(DateTime::FromCivil(2026, 3, 14, 12, 2, 58).ToText());
    DataGame::LastEnergyTimeData(DateTime::FromCivil(2026, 3, 14, 11, 59, 58).ToText());
    OpenMenu();
    hub->weaponsData->armorInfos[1].isCrafted = true;
    hub->weaponsData->shardsGunInfos[0].shardsAmount = 4;
    hub->weaponsData->shardsArmorInfos[2].shardsAmount = 7;
    StepSeconds(1);
    struct Panel {
        const char* name;
        std::function<void()> open, close;
    };
    const Panel panels[] = {
        {"menu", [] {}, [] {}},
        {"inventory", [this] { menu->OpenInventory(); }, [] {}},
        {"weapon detail", [this] { Inventory()->OpenWeaponDetail(0, V::SetUp); }, [this] { menu->CloseDetailWeapon(); }},
        {"armour detail", [this] { Inventory()->OpenArmorDetail(1, V::SetUp); }, [this] { menu->CloseDetailWeapon(); }},
        {"combine", [this] { Inventory()->OpenWeaponCombine(0); }, [this] { menu->CloseCombineDetail(); }},
        {"refused level-up",
         [this] {
             DataGame::CoinData(10);
             Inventory()->OpenWeaponDetail(0, V::SetUp);
             StepSeconds(0.5f);
             menu->upgradeBtn->onClick.Invoke();
         },
         [this] { menu->CloseDetailWeapon(); }},
        {"inventory closed", [this] { menu->CloseInventory(); }, [] {}},
        {"upgrade", [this] { menu->OpenUpgrade(); }, [this] { menu->CloseUpgrade(); }},
        {"missions", [this] { menu->OpenReward(); }, [this] { menu->CloseRewards(); }},
        {"daily reward", [this] { menu->OpenDailyReward(); },
         [this] { menu->entity()->FindChild("DailyCalendar")->GetComponent<DailyReward>()->Close(); }},
        {"settings", [this] { menu->OpenSetting(); }, [this] { menu->CloseSetting(); }},
        {"out of energy", [this] { menu->LoadMainGame(); }, [] {}},
    };
    for (const Panel& p : panels) {
        p.open();
        StepSeconds(2);  // every entrance has ended
        ExpectFits(p.name);
        p.close();
        StepSeconds(2);
    }
}

TEST_F(MenuLayoutTest, EveryMissionTextTakesAtMostTwoLines) {
    OpenMenu();
    for (int wave = 0; wave < 5; ++wave) {
        SCOPED_TRACE(testing::Message() << "wave " << wave + 1);
        menu->waveid = wave;
        menu->OpenReward();
        StepSeconds(2);
        std::vector<ClaimRewardBtn*> cards;
        menu->RewardPanel->GetComponentsInChildren<ClaimRewardBtn>(cards);
        ASSERT_EQ(cards.size(), 7u);
        for (ClaimRewardBtn* card : cards) {
            engine::UiText* t = card->descriptionReward.get();
            const engine::Vector2 box = t->entity()->GetComponent<engine::RectTransform>()->size();
            const float line = t->PreferredSize(0).y;  // unwrapped: one line
            EXPECT_LE(t->PreferredSize(box.x).y, 2 * line + 1) << t->text();
        }
        if (wave == 1) ExpectFits("missions of wave 2");
        menu->CloseRewards();
        StepSeconds(2);
    }
}

}  // namespace
