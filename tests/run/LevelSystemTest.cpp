/*
 * Checks the experience bar: how gained experience turns into a level and a perk roll, how the
 * fill moves, and how the bar takes its values from the run record. Bar attaches an image and a
 * label to the fixture's bar and is called before Begin, since the bar's own check writes to them
 * soon after the start. Tests that set experience by hand wait 0.3 seconds for that check first,
 * or it would overwrite their values.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "run/RunFixture.h"

class LevelSystemTest : public RunFixture {
protected:
    void Bar() {
        engine::Canvas* canvas = engine::CreateCanvas(scene(), "Canvas");
        image = engine::CreateUiElement(canvas->entity(), "Fill")->AddComponent<engine::UiImage>();
        text = engine::CreateUiElement(canvas->entity(), "Level")->AddComponent<engine::UiText>();
        bar->image = image;
        bar->levelTxt = text;
    }
    engine::UiImage* image = nullptr;
    engine::UiText* text = nullptr;
};

TEST_F(LevelSystemTest, AddExperienceLevelsUpAtMostOncePerCall) {
    struct Case {
        float current, gained, left;
    };
    // The level costs 100 here, so 90 + 30 leaves 20. A gain of 250 would cover two levels but
    // pays for one and leaves 150, while 99 falls one short.
    for (Case c : {Case{90, 30, 20}, Case{0, 250, 150}, Case{0, 99, 99}}) {
        SCOPED_TRACE(c.gained);
        TearDown();
        SetUp();
        Bar();
        DataGame::ExpLevelidData(2);
        Begin(0, 1, 1);
        StepSeconds(0.3f);  // the bar's own check has settled
        hub->gameState = GameState::Playing;
        bar->experience = 100;
        bar->currentExp = c.current;
        const bool levels = c.current + c.gained >= 100;
        bar->AddExperience(c.gained);
        EXPECT_FLOAT_EQ(bar->currentExp, c.left);
        EXPECT_EQ(DataGame::ExpLevelidData(), levels ? 3 : 2);
        if (!levels) {
            EXPECT_EQ(hub->gameState, GameState::Playing);
            continue;
        }
        // Levels are stored from zero and shown from one, so stored level 3 reads as Lv 4 and
        // takes its next cost from entry 3 of the table.
        EXPECT_EQ(text->text(), "Lv 4");
        EXPECT_FLOAT_EQ(bar->experience, DataAssets::Waves()->waveInfos[0].ExpToPassLv[3]);
        EXPECT_EQ(hub->gameState, GameState::Pausing);
        // The roll waits half a second of real time, so a stopped clock does not hold it back.
        engine::Time::timeScale = 0;
        StepSeconds(0.45f);
        EXPECT_FALSE(slot->activeSelf());
        StepSeconds(0.1f);
        EXPECT_TRUE(slot->activeSelf());
        // The time scale is global, so it is put back before the next case steps the clock.
        engine::Time::timeScale = 1;
    }
}

TEST_F(LevelSystemTest, FillIsImmediateUnlessAnimated) {
    Bar();
    Begin(0, 1, 1);
    StepSeconds(0.3f);
    bar->animateBar = false;
    bar->SetValueFill(0.4f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    // An immediate fill must not leave a coroutine behind.
    EXPECT_EQ(bar->fillRoutines(), 0);
    bar->animateBar = true;
    bar->SetValueFill(0.9f);
    StepFrames(1);
    EXPECT_GT(image->fillAmount(), 0.4f);
    EXPECT_LT(image->fillAmount(), 0.9f);
    StepSeconds(15);  // the easing closes in geometrically, so the last steps take a while
    EXPECT_NEAR(image->fillAmount(), 0.9f, 1e-4f);
    // The easing has to end once it is close enough, otherwise its routine would go on running.
    EXPECT_EQ(bar->fillRoutines(), 0);
}

TEST_F(LevelSystemTest, BarCheckReadsTheRunRecordAndLeavesInTheMenu) {
    Bar();
    record().currentEXP = 50;
    DataGame::ExpLevelidData(1);
    Begin(0, 1, 1);
    StepSeconds(0.3f);
    const float need = DataAssets::Waves()->waveInfos[0].ExpToPassLv[1];
    EXPECT_FLOAT_EQ(bar->currentExp, 50);
    EXPECT_FLOAT_EQ(bar->experience, need);
    // With a cost of 200, for example, 50 recorded points fill a quarter of the bar.
    EXPECT_FLOAT_EQ(image->fillAmount(), 50 / need);
    EXPECT_EQ(text->text(), "Lv 2");
    EXPECT_TRUE(bar->animateBar);

    hub->gameState = GameState::LevelChose;
    bar->CheckEXPBarRestart();
    StepSeconds(0.3f);
    // In the level menu the check makes the bar give up its place as the shared instance.
    EXPECT_EQ(LevelSystem::Instance, nullptr);
}

TEST_F(LevelSystemTest, ASecondBarRemovesItself) {
    Begin(0, 1, 1);
    LevelSystem* second = scene().CreateEntity("ExpBar2")->AddComponent<LevelSystem>();
    // A reference is kept because the raw pointer may dangle after the next frame; the entity may
    // then be gone already or just marked for removal, and both are accepted.
    engine::EntityRef ref = second->entity()->ref();
    StepFrames(1);
    EXPECT_EQ(LevelSystem::Instance, bar);
    EXPECT_TRUE(!ref || ref->destroyPending()) << "the later copy removes itself";
}
