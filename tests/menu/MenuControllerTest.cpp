/*
 * Drives the menu scene through its events, buttons and public methods, then steps frames and
 * checks the texts, positions and stored data that result. Most tests write DataGame values first
 * and call OpenMenu after, because opening is when the menu resets the run record and fills its
 * labels; a further OpenMenu in the same test is a return to the menu. The hub and its player
 * record outlive those visits, so they show what a visit clears and what it keeps. Many checks sit
 * just before and just after a delay, which makes the step lengths part of what is tested.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <string_view>
#include <vector>

#include "MenuFixture.h"
#include "core/GameStorage.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/SettingController.h"

namespace {

// Marks every field of a record as played: flags on, numbers 7, lists filled.
struct Dirty {
    // Called by the record's Visit once per field. A field that is neither bool nor a number needs
    // a resize method, so adding one of another type stops this from compiling.
    template <typename T>
    void operator()(std::string_view, T& f) {
        if constexpr (std::is_same_v<T, bool>)
            f = true;
        else if constexpr (std::is_arithmetic_v<T>)
            f = T(7);
        else
            f.resize(3);
    }
};

// Whether every field from `first` through `last` is at its empty value.
struct BlockIsClear {
    // Holds state between calls and relies on Visit's field order, so use a new object for each
    // block. A misspelt `first` leaves `fields` at 0 and `clear` true, which is why callers check
    // the count as well.
    std::string_view first, last;
    bool inside = false, clear = true;
    int fields = 0;
    template <typename T>
    void operator()(std::string_view name, T& f) {
        // Switched on before the test here and off after it below, so both named fields belong to
        // the block.
        if (name == first) inside = true;
        if (inside) {
            ++fields;
            if (!(f == T{})) clear = false;
        }
        if (name == last) inside = false;
    }
};

// A missing text gives a string that fails the comparison and shows in the output, where a plain
// dereference would crash the test.
std::string Text(const engine::ComponentRef<engine::UiText>& t) {
    return t ? t->text() : "<none>";
}

class MenuTest : public MenuFixture {};

TEST_F(MenuTest, EachVisitStartsTheNextRunFromAFreshRecordAndKeepsTheUpgrades) {
    // The first visit is only there to have a menu and record to dirty; the reset under test
    // happens on the second one.
    MenuController* first = OpenMenu();
    ASSERT_NE(first, nullptr);
    PlayerInfo& r = hub->playerData->playerInfos[0];
    Dirty dirty;
    // Fills every field with a non-empty value, so anything empty after the next visit was cleared
    // by it.
    r.Visit(dirty);
    hub->mapId = 4;
    hub->countToPlayAds = 3;
    hub->shardsAmount1 = hub->shardsAmount2 = 9;
    DataGame::LevelIdData(6);
    DataGame::ExpLevelidData(2);
    DataGame::CurrentCoinData(120);
    DataGame::IsReviveData(1);
    DataGame::WaveIdData(2);  // the reset still starts from the first wave's levels

    OpenMenu();  // back from a run
    // Counting starts after the visit and still sees the save, because that is posted 0.1 s later.
    // The reference keeps counting, so the same variable reads 0 and then 1 below.
    int& saves = Posts(EventID::SavePlayerData);
    const WaveInfo& wave0 = menu->waveInfos.at(0);
    EXPECT_EQ(hub->mapId, 0);
    EXPECT_EQ(hub->gameState, GameState::LevelChose);
    EXPECT_FLOAT_EQ(r.playerHealth, 500);
    EXPECT_FLOAT_EQ(r.playerCurrentHealth, 500);
    EXPECT_FLOAT_EQ(r.playerBaseDamage, 50);
    EXPECT_FLOAT_EQ(r.delayAttackSpeedTime, 0.4f);
    EXPECT_FLOAT_EQ(r.speedPlayerBullet, 40);
    EXPECT_FLOAT_EQ(r.expAmount, wave0.ExpInLv.at(0));
    EXPECT_FLOAT_EQ(r.experience, wave0.ExpToPassLv.at(0));
    EXPECT_FLOAT_EQ(r.currentEXP, 0);
    // The count pins the extent of the block: a field added, removed or moved across its ends
    // changes 47 and asks for a decision on whether the reset covers it.
    BlockIsClear perks{"canGrabWall", "smallCritChance"};
    r.Visit(perks);
    EXPECT_EQ(perks.fields, 47);
    EXPECT_TRUE(perks.clear) << "a perk flag or counter survived the reset";
    EXPECT_TRUE(r.itemsPosRandom.empty() && r.activePerksId.empty() && r.descriptionsPerksId.empty());
    // These ten must survive. A false `clear` proves only that at least one kept its value, so two
    // of them are also compared with the 7 written above.
    BlockIsClear upgrades{"dmgCritPercent", "dmgPercent"};
    r.Visit(upgrades);
    EXPECT_EQ(upgrades.fields, 10);
    EXPECT_FALSE(upgrades.clear);
    EXPECT_FLOAT_EQ(r.dmgPercent, 7);
    EXPECT_FLOAT_EQ(r.hpRegenPercent, 7);
    EXPECT_EQ(DataGame::LevelIdData(), 0);
    EXPECT_EQ(DataGame::ExpLevelidData(), 0);
    EXPECT_EQ(DataGame::CurrentCoinData(), 0);
    EXPECT_EQ(DataGame::IsReviveData(), 0);
    EXPECT_EQ(hub->countToPlayAds, 0);
    EXPECT_EQ(hub->shardsAmount1 + hub->shardsAmount2, 0);

    EXPECT_EQ(saves, 0);  // the save waits 0.1 s
    StepSeconds(0.12f);
    EXPECT_EQ(saves, 1);
}

TEST_F(MenuTest, CountersAndWaveLabelShowTheStoredValues) {
    DataGame::CoinData(1234);
    DataGame::CrystalData(56);
    DataGame::EnergyData(9);
    // The stored wave counts from 0 and the label from 1, so 1 reads "Wave 2".
    DataGame::WaveIdData(1);
    DataGame::PreviousLevelData(3);
    OpenMenu();
    EXPECT_EQ(Text(menu->coinText), "1234");
    EXPECT_EQ(Text(menu->crystalTxt), "56");
    EXPECT_EQ(Text(menu->waveTxt), "Wave 2");
    const size_t levels = menu->waveInfos.at(1).ExpInLv.size();
    EXPECT_EQ(Text(menu->lvlInWave), "3/" + std::to_string(levels));
    EXPECT_EQ(Text(menu->energyTxt), "9/25");

    // Called directly, the label shows the 0 it was given, and the level part reads 0 although 3
    // is stored.
    menu->UpdateWaveTxt(0);
    EXPECT_EQ(Text(menu->waveTxt), "Wave 0");
    EXPECT_EQ(Text(menu->lvlInWave), "0/" + std::to_string(menu->waveInfos[0].ExpInLv.size()));
    menu->UpdateWaveTxt(99);  // outside the table: said so, texts kept
    EXPECT_EQ(Text(menu->waveTxt), "Wave 0");
    EXPECT_TRUE(log().Contains("wave 99 is outside the wave table"));
}

TEST_F(MenuTest, CoinsAreCreditedOnceAtOnceAndCountUpInStepsByAmount) {
    struct Case {
        int amount, step;
    };
    // 200 and 201 sit on either side of the step change: up to 200 coins the counter climbs by 10,
    // above that by 100. Zero covers a count with nothing to add.
    for (const Case c : {Case{200, 10}, Case{201, 100}, Case{0, 10}}) {
        SCOPED_TRACE(c.amount);
        DataGame::CoinData(1000);
        OpenMenu();
        Post(EventID::UpdateCoinPlusTxt, c.amount);
        std::vector<int> shown;
        // `last` is read after the event, so an amount credited at once does not count here;
        // `credits` would rise only if the count-up itself changed the balance.
        int credits = 0, last = DataGame::CoinData();
        // The cap turns a count that never ends into a failed check instead of a hang. The longest
        // case needs about 20 frames.
        for (int frame = 0; frame < 100 && menu->countingCoins(); ++frame) {
            StepFrames(1);
            shown.push_back(std::stoi(Text(menu->coinText)));
            if (DataGame::CoinData() != last) {
                ++credits;
                last = DataGame::CoinData();
            }
            // Stored when the coins arrive: a crash during the count-up must not lose them.
            EXPECT_EQ(DataGame::CoinData(), 1000 + c.amount);
            // Reads the preference under its own key to show that the amount reached the store and
            // not just the getter.
            EXPECT_EQ(GameStorage::Prefs().GetInt("coin"), 1000 + c.amount);
        }
        EXPECT_FALSE(menu->countingCoins());
        EXPECT_EQ(DataGame::CoinData(), 1000 + c.amount);
        EXPECT_EQ(credits, 0);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.front(), 1000);
        EXPECT_EQ(shown.back(), 1000 + c.amount);
        // The last step is left out because it may be shorter: 201 coins go 1000, 1100, 1200 and
        // then just one more to 1201.
        for (size_t i = 1; i + 1 < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], c.step);
        if (c.amount == 0) {
            EXPECT_EQ(shown.size(), 2u);  // one frame, then the first check ends it
        }
    }
}

// Coins credited in the menu (a claim, the daily reward) burst out in the middle of the screen and fly
// to the coin counter, then go; an amount of nothing shows no burst.
TEST_F(MenuTest, CreditedCoinsBurstAndFlyToTheCounter) {
    OpenMenu();
    // The prefix has to be the full "CoinFlyCoin": the container "CoinFly" and the target
    // "CoinFlyEnd" share its start and must not be counted. Inactive coins are skipped.
    auto flying = [this] {
        int n = 0;
        for (const auto& e : scene().entities())
            n += e->name().rfind("CoinFlyCoin", 0) == 0 && e->activeInHierarchy();
        return n;
    };
    // Zero goes first, while no burst has been made yet, so a missing CoinFly really means that
    // none was started.
    Post(EventID::UpdateCoinPlusTxt, 0);
    StepFrames(2);
    EXPECT_EQ(scene().Find("MenuCanvas/CoinFly"), nullptr);
    Post(EventID::UpdateCoinPlusTxt, 150);
    StepSeconds(1.0f);
    ASSERT_NE(scene().Find("MenuCanvas/CoinFly"), nullptr);
    EXPECT_EQ(flying(), 9);
    // 0.6 + 0.9 + 0.35 = 1.85 s, long enough for the last of the nine coins to land but short of
    // the moment when the burst is removed.
    StepSeconds(0.6f + 9 * 0.1f + 0.35f);  // the hold, then every coin's flight
    // Compared exactly, without a tolerance: a landed coin must sit on the target's own position.
    const engine::Vector2 counter = scene().Find("MenuCanvas/CoinFlyEnd")->GetComponent<engine::RectTransform>()->anchoredPosition();
    for (const auto& e : scene().entities())
        if (e->name().rfind("CoinFlyCoin", 0) == 0 && e->activeInHierarchy())
            EXPECT_EQ(e->GetComponent<engine::RectTransform>()->anchoredPosition(), counter);
    StepSeconds(0.5f);
    EXPECT_EQ(scene().Find("MenuCanvas/CoinFly"), nullptr);
    EXPECT_EQ(flying(), 0);
}

TEST_F(MenuTest, OverlappingCoinEventsAndLeavingTheMenuCreditEveryAmountOnce) {
    DataGame::CoinData(100);
    OpenMenu();
    // 150 coins in tens take about 15 frames, so after 3 frames the count is still running when
    // the next event comes.
    Post(EventID::UpdateCoinPlusTxt, 150);
    StepFrames(3);
    Post(EventID::UpdateCoinPlusTxt, 300);
    for (int i = 0; i < 200 && menu->countingCoins(); ++i) StepFrames(1);
    // 100 + 150 + 300: the second event neither drops the first amount nor adds it again.
    EXPECT_EQ(DataGame::CoinData(), 550);
    EXPECT_EQ(Text(menu->coinText), "550");

    // In steps of 100 this needs about 50 frames, so the count is surely unfinished when the menu
    // is left; the assert below guards that.
    Post(EventID::UpdateCoinPlusTxt, 5000);
    StepFrames(3);
    ASSERT_TRUE(menu->countingCoins());
    OpenMenu();  // the menu is left mid-count
    // The new menu finds the full sum in the store. It must not finish the old count or credit its
    // rest a second time.
    EXPECT_EQ(DataGame::CoinData(), 5550);
    EXPECT_EQ(Text(menu->coinText), "5550");
}

TEST_F(MenuTest, SpentCoinsShowTheNewBalanceAndAFallingMinus) {
    DataGame::CoinData(900);
    OpenMenu();
    // For spending, the poster changes the balance and the menu only shows it. A menu that
    // subtracted as well would end on 400, which the last check of this test rules out.
    DataGame::CoinData(650);  // the poster has taken them already
    Post(EventID::UpdateCoinMinusTxt, 250);
    StepFrames(1);
    engine::UiText* minus = menu->CoinMinusTxt.get();
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(Text(menu->coinText), "650");
    EXPECT_EQ(minus->text(), "-250");
    EXPECT_TRUE(minus->entity()->activeSelf());
    StepSeconds(0.42f);
    // The text rests at y = -33, so by now it has fallen 30 units and faded from 1 to 0.4.
    EXPECT_NEAR(minus->rectTransform()->anchoredPosition().y, -63, 0.5f);
    EXPECT_NEAR(minus->alpha(), 0.4f, 0.01f);
    StepSeconds(0.1f);
    // Once hidden it must be back at its resting height and full opacity, or the next spend would
    // start low and faint.
    EXPECT_FALSE(minus->entity()->activeSelf());
    EXPECT_NEAR(minus->rectTransform()->anchoredPosition().y, -33, 0.01f);
    EXPECT_FLOAT_EQ(minus->alpha(), 1);
    EXPECT_EQ(DataGame::CoinData(), 650);
}

TEST_F(MenuTest, CrystalCounterCountsUpByTensAndJumpsDownAtOnce) {
    DataGame::CrystalData(800);
    OpenMenu();
    // Records the balance shown before the change, as the re-spin does.
    hub->currentCrystal = 800;
    DataGame::CrystalData(500);
    Post(EventID::UpdateCrystalTxt);
    // Read before any frame is stepped: a drop from 800 to 500 is written while the event is
    // handled.
    EXPECT_EQ(Text(menu->crystalTxt), "500");  // no count, no frame

    hub->currentCrystal = 500;
    DataGame::CrystalData(535);
    Post(EventID::UpdateCrystalTxt);
    // The first sample is also taken before a frame, to show that a rise leaves the old number up
    // and starts climbing on the next frame.
    std::vector<std::string> shown{Text(menu->crystalTxt)};
    for (int i = 0; i < 5; ++i) {
        StepFrames(1);
        shown.push_back(Text(menu->crystalTxt));
    }
    // 35 is three tens and a rest of 5, so the last step is cut to land on 535; the extra sample
    // shows that it stays there.
    EXPECT_EQ(shown, (std::vector<std::string>{"500", "510", "520", "530", "535", "535"}));
}

// Only the re-spin tells the menu what was shown; after a premium upgrade or a claim the counter must
// still climb from the balance on screen, not from a value left over from an earlier change.
TEST_F(MenuTest, CrystalCounterClimbsFromTheShownBalanceAndEndsOnTheStoredOne) {
    DataGame::CrystalData(800);
    OpenMenu();
    DataGame::CrystalData(700);  // a premium upgrade, which stores nothing in currentCrystal
    Post(EventID::UpdateCrystalTxt);
    // Gives the counter a frame to settle on 700, the balance the climb below has to start from.
    StepFrames(1);
    EXPECT_EQ(Text(menu->crystalTxt), "700");
    DataGame::CrystalData(725);  // a claim
    Post(EventID::UpdateCrystalTxt);
    std::vector<std::string> shown{Text(menu->crystalTxt)};
    for (int i = 0; i < 4; ++i) {
        StepFrames(1);
        shown.push_back(Text(menu->crystalTxt));
    }
    // 25 is two tens and a 5. Starting from the older 800 would show a different first number or
    // no climb at all.
    EXPECT_EQ(shown, (std::vector<std::string>{"700", "710", "720", "725", "725"}));
}

TEST_F(MenuTest, EnergyTextIsTheStoredEnergyOverTwentyFive) {
    OpenMenu();
    // Neighbouring values differ, so the old text can be told from the new one during the wait. 40
    // shows that energy above 25 is written as it is, "40/25".
    for (int stored : {7, 40, 0}) {
        DataGame::EnergyData(stored);
        Post(EventID::UpdateEnergyTxt);
        StepFrames(1);
        EXPECT_NE(Text(menu->energyTxt), std::to_string(stored) + "/25") << "shown before the 0.05 s wait";
        StepSeconds(0.06f);
        EXPECT_EQ(Text(menu->energyTxt), std::to_string(stored) + "/25");
    }
}

TEST_F(MenuTest, ShardHintShowsOnceOnTheFirstVisitOfTheSecondWave) {
    struct Visit {
        int wave;
        bool shown;
    };
    // The order matters: waves 0 and 2 come first to show that they neither open the hint nor use
    // it up, then wave 1 comes twice to show that only its first visit opens it.
    const Visit visits[] = {{0, false}, {2, false}, {1, true}, {1, false}, {0, false}};
    bool stored = false;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.wave);
        DataGame::WaveIdData(v.wave);
        OpenMenu();
        ASSERT_TRUE(menu->popUpCheckShards);
        EXPECT_EQ(menu->popUpCheckShards->activeSelf(), v.shown);
        // Turns true at the first visit of wave 1 and stays so, as the key must remain once it is
        // written.
        stored = stored || v.wave == 1;
        EXPECT_EQ(GameStorage::Prefs().HasKey(DataGame::CheckShardKey), stored);
    }
    EXPECT_EQ(GameStorage::Prefs().GetInt(DataGame::CheckShardKey), 1);
}

TEST_F(MenuTest, PlayRunsTheStartSequenceAndLoadsTheRunSceneOnce) {
    OpenMenu();
    engine::Button* play = menu->btnPlay->GetComponent<engine::Button>();
    ASSERT_NE(play, nullptr);
    play->onClick.Invoke();
    // Both taps land before any frame, the hardest case for the guard; the single scene build at
    // the end proves that one sequence ran.
    play->onClick.Invoke();  // a second tap changes nothing
    EXPECT_TRUE(menu->LoadOnce);
    ASSERT_NE(menu->PlayAnim->GetCurrent(0), nullptr);
    EXPECT_EQ(menu->PlayAnim->GetCurrent(0)->name(), "Start_static");

    // Stops short of the 1.2 s of waits, then goes on frame by frame, so the panel is caught in
    // the very frame it appears and the slider can be checked from its first step.
    StepSeconds(1.0f);
    EXPECT_FALSE(menu->LoadPanel->activeSelf());
    // 1.2 s of waits in: slid away, covered, loading.
    for (int i = 0; i < 30 && !menu->LoadPanel->activeSelf(); ++i) StepFrames(1);
    ASSERT_TRUE(menu->LoadPanel->activeSelf());
    EXPECT_NEAR(menu->slider->value(), 0.01f, 1e-4f);
    StepFrames(9);
    EXPECT_FALSE(menu->btnSetting->activeSelf());
    EXPECT_NEAR(menu->upperUI->anchoredPosition().x, 1500, 1);
    EXPECT_NEAR(menu->waveChoseTrf->anchoredPosition().x, -1500, 1);
    EXPECT_NEAR(menu->fadeImg->alpha(), 1, 0.01f);
    // The slider read 0.01 when the panel appeared. With the 9 frames above and these 80 it has
    // had 89 more steps of 0.01, hence 0.9, and 10 more fill it.
    StepFrames(80);
    EXPECT_EQ(Active(), GameScenes::kMenu);
    EXPECT_NEAR(menu->slider->value(), 0.9f, 1e-3f);  // one hundredth a frame
    StepFrames(10);
    EXPECT_NEAR(menu->slider->value(), 1.0f, 1e-4f);
    // A full slider does not switch the scene in the same frame; the run loads shortly after.
    StepSeconds(0.15f);
    EXPECT_EQ(Active(), GameScenes::kRun);
    EXPECT_EQ(runBuilt, 1);
}

TEST_F(MenuTest, OpeningAPanelHidesTheMenuAndClosingItBringsItBack) {
    OpenMenu();
    // An empty, inactive entity is enough here, as the test looks only at whether it is active. It
    // is assigned after OpenMenu because it belongs to the scene which that call builds.
    engine::Entity* panel = scene().CreateEntity("InventoryPanel");
    panel->SetActive(false);
    menu->InventoryPanel = panel->ref();
    int& closing = Posts(EventID::CloseInventory);

    menu->OpenInventory();
    // At 0.52 s the panel is already up while the menu is still active; the next step to 0.62 s
    // passes the 0.6 s mark.
    StepSeconds(0.52f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(menu->MainPanel->activeSelf());  // the hide sequence needs 0.6 s
    EXPECT_FALSE(menu->btnPlay->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(menu->MainPanel->activeSelf());
    StepSeconds(0.5f);
    EXPECT_NEAR(menu->btnInventoryTrf->anchoredPosition().x, -500, 1);
    EXPECT_NEAR(menu->waveChoseTrf->anchoredPosition().x, -1500, 1);
    EXPECT_NEAR(menu->PlayAnim->alpha(), 0, 0.01f);

    menu->CloseInventory();
    // Checked before a frame is stepped: the close event goes out during the call, ahead of any
    // animation.
    EXPECT_EQ(closing, 1);
    StepSeconds(0.52f);
    // Closing swaps in the same order of time as opening: about half a second in, the panel is
    // gone and the menu is back, while its parts still need time to return.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(menu->MainPanel->activeSelf());
    StepSeconds(0.8f);
    EXPECT_TRUE(menu->btnPlay->activeSelf());
    EXPECT_TRUE(menu->btnSetting->activeSelf());
    // These are the resting positions of the layout; if it moves a button, the numbers here have
    // to follow.
    EXPECT_NEAR(menu->btnInventoryTrf->anchoredPosition().x, 230, 1);
    EXPECT_NEAR(menu->btnUpgradeTrf->anchoredPosition().y, -270, 1);
    EXPECT_NEAR(menu->waveChoseTrf->anchoredPosition().x, 0, 1);
    EXPECT_NEAR(menu->PlayAnim->alpha(), 1, 0.01f);
}

TEST_F(MenuTest, SettingsOpenOverTheMenuWithoutMovingIt) {
    OpenMenu();
    menu->OpenSetting();
    EXPECT_TRUE(menu->SettingPanel->activeSelf());
    // Longer than the 0.6 s hide sequence of the other panels, so if settings started it too,
    // MainPanel would be off by now.
    StepSeconds(0.7f);
    EXPECT_TRUE(menu->MainPanel->activeSelf());
    EXPECT_NEAR(menu->waveChoseTrf->anchoredPosition().x, 0, 0.01f);
    auto* settings = menu->SettingPanel->GetComponent<SettingController>();
    ASSERT_NE(settings, nullptr);
    settings->backButton()->onClick.Invoke();
    // No frame is stepped in between, so the back button has to close the panel directly.
    EXPECT_FALSE(menu->SettingPanel->activeSelf());
}

TEST_F(MenuTest, ClosingADetailViewMirrorsThePreviewAndDropsTheButtonsActions) {
    OpenMenu();
    engine::Entity* holder = engine::CreateUiElement(menu->entity(), "Detail");
    auto* preview = engine::CreateUiElement(holder, "Preview")->AddComponent<engine::UiImage>();
    auto* button = engine::CreateUiElement(holder, "Btn")->AddComponent<engine::Button>();
    // Both views share one holder and both buttons are the same object, so a single loop can put
    // either close method through the same checks.
    menu->Detail = menu->CombineDetail = holder->ref();
    menu->previewGun = preview;
    menu->equipBtn = menu->combineBtn = button;
    for (void (MenuController::*close)() :
         {&MenuController::CloseDetailWeapon, &MenuController::CloseCombineDetail}) {
        holder->SetActive(true);
        // Added in each round, so a count of 0 afterwards means that this close removed it.
        button->onClick.AddListener([] {});
        // Set again in each round because closing leaves x at -2, and both methods must be seen to
        // start from 2.
        preview->transform()->SetLocalScale({2, 2, 2});
        std::invoke(close, *menu);  // through a reference: the sanitizer build mis-reads a member on the left of ->*
        EXPECT_FALSE(holder->activeSelf());
        EXPECT_EQ(button->onClick.listenerCount(), 0);
        EXPECT_EQ(preview->transform()->localScale(), engine::Vector3(-2, 2, 2));
    }
}

TEST_F(MenuTest, DeveloperEntriesStoreTheirMapAndLoadTheRun) {
    struct Case {
        const char* name;
        void (MenuController::*entry)();
        int wave, level;
        bool deathBlast, crossShot, backShot, flamethrower, poison;
    };
    const Case cases[] = {
        {"TestBoss1", &MenuController::TestBoss1, 0, 24, false, false, false, false, false},
        {"TestBoss3", &MenuController::TestBoss3, 3, 30, false, false, false, false, false},
        {"TestBoss4", &MenuController::TestBoss4, 4, 30, false, false, false, false, false},
        {"MapVideo1", &MenuController::MapVideo1, 0, 1, true, true, false, false, false},
        {"MapVideo2", &MenuController::MapVideo2, 0, 2, true, true, true, true, false},
        {"MapVideo3", &MenuController::MapVideo3, 0, 3, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter adds up over scene loads, so it starts again for each row.
        runBuilt = 0;
        // Each row also relies on this visit to clear the perks of the row before: MapVideo2 turns
        // the flamethrower on and MapVideo3 expects it off.
        OpenMenu(true);
        ASSERT_NE(scene().Find("MenuCanvas/DevStrip"), nullptr);
        std::invoke(c.entry, *menu);
        EXPECT_EQ(DataGame::WaveIdData(), c.wave);
        EXPECT_EQ(DataGame::LevelIdData(), c.level);
        // Read right after the call and before a frame, so the wave, level and perks must be set
        // by the entry itself and not by the scene it loads.
        const PlayerInfo& r = hub->playerData->playerInfos[0];
        EXPECT_EQ(r.isDeathBlast, c.deathBlast);
        EXPECT_EQ(r.isCrossShot, c.crossShot);
        EXPECT_EQ(r.isBackShot, c.backShot);
        EXPECT_EQ(r.isFlamethrower, c.flamethrower);
        EXPECT_EQ(r.isPoisonShot, c.poison);
        StepFrames(1);
        // This entry alone delays its load, so one frame leaves it in the menu; for the other rows
        // one frame is enough.
        if (c.entry == &MenuController::TestBoss1) {
            EXPECT_EQ(Active(), GameScenes::kMenu);  // waits 0.1 s first
            StepSeconds(0.12f);
        }
        EXPECT_EQ(Active(), GameScenes::kRun);
        EXPECT_EQ(runBuilt, 1);
    }
}

// A boss from the strip and back: the player's wave, map, experience level, record and missions are as
// they were, and no energy went. Closing the game during such a run starts it in the menu, on the
// player's own wave.
TEST_F(MenuTest, DeveloperStartsPlayOnACopyOfTheProgress) {
    // Both endings must give the same result. The second also asks for the start scene while the
    // developer run is still open.
    for (bool closedDuringTheRun : {false, true}) {
        SCOPED_TRACE(closedDuringTheRun ? "closed during the run" : "back to the menu");
        // Stored before the menu opens, so these count as the player's own progress, which the
        // boss run must not touch.
        DataGame::WaveIdData(1);
        DataGame::EnergyData(25);
        OpenMenu(true);
        PlayerInfo& r = hub->playerData->playerInfos[0];
        // Taken before the run, to compare with after it, since the count need not start at 0.
        const int missionCount = hub->playerData->rewards[0].amountMissions[1];
        engine::Entity* boss = scene().Find("MenuCanvas/DevStrip/BOSS 4");
        ASSERT_NE(boss, nullptr);
        // Goes through the strip's button and not the method, so the button's wiring is tested
        // too.
        boss->GetComponent<engine::Button>()->onClick.Invoke();
        StepFrames(2);
        ASSERT_EQ(Active(), GameScenes::kRun);
        EXPECT_EQ(DataGame::WaveIdData(), 4);
        EXPECT_EQ(DataGame::LevelIdData(), 30);
        // What the run changes: experience levels, perks, a mission counted at a gate.
        DataGame::ExpLevelidData(3);
        // Written to the live record and missions, as a real run would do, so only a proper
        // restore can undo it.
        r.isBackShot = true;
        hub->playerData->rewards[0].amountMissions[1] = missionCount + 1;
        hub->mapId = 30;
        if (closedDuringTheRun) EXPECT_STREQ(GameScenes::NextScene(), GameScenes::kMenu);

        OpenMenu(true);
        // Back to wave 1 from the boss's 4. Level and experience level are 0 as after any visit,
        // not the 30 and 3 of the run.
        EXPECT_EQ(DataGame::WaveIdData(), 1);
        EXPECT_EQ(DataGame::LevelIdData(), 0);
        EXPECT_EQ(DataGame::ExpLevelidData(), 0);
        EXPECT_EQ(Text(menu->waveTxt), "Wave 2");
        EXPECT_EQ(hub->playerData->rewards[0].amountMissions[1], missionCount);
        // Fetched from the hub again, as `r` was taken before the progress was put back.
        EXPECT_FALSE(hub->playerInfo->isBackShot);
        EXPECT_EQ(DataGame::EnergyData(), 25);
    }
}

TEST_F(MenuTest, TheDeveloperStripIsOnlyBuiltWhenAskedFor) {
    // The counterpart of the tests above, where true builds the strip.
    OpenMenu(false);
    EXPECT_EQ(scene().Find("MenuCanvas/DevStrip"), nullptr);
}

}  // namespace
