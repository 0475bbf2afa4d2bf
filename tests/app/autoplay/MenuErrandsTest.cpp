#include <gtest/gtest.h>

#include <memory>

#include "../../menu/MenuFixture.h"
#include "core/DataGame.h"
#include "core/PlayerData.h"
#include "core/WeaponsData.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiSystem.h"
#include "app/autoplay/AutoPlayer.h"

namespace {

// The bot in the real menu, tapping with its finger: it runs its errands, then presses Play.
class MenuErrandsTest : public MenuFixture {
protected:
    void TearDown() override {
        if (bot) engine::SceneManager::Get().persistentScene().Destroy(bot);
        StepFrames(1);
        MenuFixture::TearDown();
        engine::Input::Reset();
    }

    // Opens the menu with the bot on duty and steps until it has pressed Play (or time runs out).
    AutoPlayer* PlayMenu(float seconds = 60) {
        // The bot's finger goes through the real input and interface modules to a 1920x1080 screen.
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
        app().AddModule(std::make_unique<engine::UiSystem>());
        engine::Input::SetScreenSize(1920, 1080);
        OpenMenu();
        bot = engine::SceneManager::Get().persistentScene().CreateEntity("AutoPlayer");
        AutoPlayer* p = bot->AddComponent<AutoPlayer>();
        for (float t = 0; t < seconds && runBuilt == 0; t += 0.25f) StepSeconds(0.25f);
        return p;
    }

    WeaponsData& weapons() { return *hub->weaponsData; }
    engine::Entity* bot = nullptr;
};

TEST_F(MenuErrandsTest, ClaimsBuysCombinesAndEquipsThenPlays) {
    OpenMenu();  // the hub and its data exist from here on
    Rewards& armed = hub->playerData->rewards.at(6);
    armed.amountMissions.at(0) = armed.maxAmountMissions.at(0);  // claimable at exactly its target
    armed.isRecieved.at(0) = false;
    weapons().shardsGunInfos.at(0).shardsAmount = weapons().shardsGunInfos.at(0).maxAmount + 3;
    DataGame::CoinData(4000);
    DataGame::CrystalData(0);
    DataGame::GunIdData(0);
    DataGame::CurrentGunTypeData(0);

    AutoPlayer* p = PlayMenu();
    ASSERT_EQ(runBuilt, 1) << "the bot never pressed Play";
    EXPECT_EQ(p->missionsClaimed, 1);
    EXPECT_TRUE(armed.isRecieved.at(0));
    EXPECT_EQ(p->upgrades, 1);
    EXPECT_EQ(DataGame::CoinData(), 4000 - 3500) << "one coin pick a visit";
    EXPECT_EQ(p->crafted, 1);
    EXPECT_TRUE(weapons().weaponInfos.at(1).isCrafted);
    EXPECT_EQ(weapons().shardsGunInfos.at(0).shardsAmount, 3);
    EXPECT_EQ(DataGame::GunIdData(), 1);
    EXPECT_EQ(DataGame::CurrentGunTypeData(), 1);
}

TEST_F(MenuErrandsTest, EquipsAnOwnedBetterItemAndLeavesAnUnaffordableUpgrade) {
    OpenMenu();
    weapons().weaponInfos.at(2).isCrafted = true;  // the rifle, owned but not worn
    weapons().armorInfos.at(1).isCrafted = true;   // silk armour, likewise
    DataGame::GunIdData(0);
    DataGame::ArmorIdData(0);
    DataGame::CoinData(3499);
    DataGame::CrystalData(499);

    AutoPlayer* p = PlayMenu();
    ASSERT_EQ(runBuilt, 1);
    EXPECT_EQ(DataGame::GunIdData(), 2);
    EXPECT_EQ(DataGame::ArmorIdData(), 1);
    EXPECT_EQ(p->upgrades, 0);
    EXPECT_EQ(DataGame::CoinData(), 3499);
    EXPECT_EQ(DataGame::CrystalData(), 499);
    EXPECT_EQ(p->missionsClaimed + p->crafted, 0);
}

}  // namespace
