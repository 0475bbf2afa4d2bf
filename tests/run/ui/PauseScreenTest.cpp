// The pause panel over a running map: what it stores and gives back, its closing delay, the perk icons
// with their hints, the sound toggles, and the pause that a lost window focus opens by itself.
#include <gtest/gtest.h>

#include "core/DataGame.h"
#include "perks/PerkArt.h"
#include "platform/App.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Tooltip.h"
#include "run/ui/PauseController.h"
#include "run/ui/RunScreensFixture.h"

class PauseScreenTest : public RunScreensFixture {
protected:
    engine::Entity* panel() { return ui->pausePanel.get(); }
    PauseController* pause() { return Screen<PauseController>(); }
};

TEST_F(PauseScreenTest, ResumingGivesBackTheStoredStateAndClosesAfterTheDelay) {
    BeginMap(0);
    record().activePerksId = {2};
    record().descriptionsPerksId = {"Bullets pierce"};
    hub->gameState = GameState::Win;
    int& hides = Posts(EventID::HideToolTipsEvent);

    ui->PauseGamee();
    EXPECT_TRUE(ui->isPause);
    EXPECT_EQ(hub->gameState, GameState::Pausing);
    EXPECT_EQ(engine::Time::timeScale, 0);
    ASSERT_TRUE(panel()->activeSelf());
    StepFrames(2);
    engine::Tooltip* tip = pause()->perkimg[0]->entity()->GetComponent<engine::Tooltip>();
    tip->Show({400, 400});
    ASSERT_TRUE(tip->isShowing());

    ui->PauseGamee();
    EXPECT_EQ(hub->gameState, GameState::Win) << "the state from before the pause, not Playing";
    EXPECT_EQ(engine::Time::timeScale, 1);
    StepSeconds(0.06f);
    EXPECT_TRUE(panel()->activeSelf()) << "the panel shrinks for 0.1 s before it hides";
    EXPECT_TRUE(ui->isPause);
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(tip->isShowing());
    StepSeconds(0.06f);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_FALSE(ui->isPause);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(tip->isShowing());
    EXPECT_EQ(ui->pausePTrf->transform().localScale().x, 1) << "ready for the next opening";

    // The second opening works the same way.
    hub->gameState = GameState::Playing;
    ui->PauseGamee();
    EXPECT_EQ(hub->gameState, GameState::Pausing);
    ui->PauseGamee();
    StepSeconds(0.15f);
    EXPECT_EQ(hub->gameState, GameState::Playing);
    EXPECT_EQ(hides, 2);
}

TEST_F(PauseScreenTest, APauseRequestWhileClosingIsIgnored) {
    BeginMap(0);
    hub->gameState = GameState::Playing;
    ui->PauseGamee();
    ui->PauseGamee();
    ui->PauseGamee();  // a third tap during the 0.1 s would otherwise run the closing again
    StepSeconds(0.15f);
    EXPECT_FALSE(ui->isPause);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(hub->gameState, GameState::Playing);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(PauseScreenTest, ResumingGivesBackTheTimeScaleOfBeforeThePause) {
    BeginMap(0);
    // Full speed, the slowed time of a perk, and a game something else had stopped.
    for (float before : {1.0f, 0.6f, 0.0f}) {
        SCOPED_TRACE(before);
        engine::Time::timeScale = before;
        ui->PauseGamee();
        EXPECT_EQ(engine::Time::timeScale, 0);
        ui->PauseGamee();
        EXPECT_EQ(engine::Time::timeScale, before);
        StepSeconds(0.15f);
        EXPECT_FALSE(panel()->activeSelf()) << "the closing waits in real time";
    }
}

// Unique and repeatable perks mixed, as a run takes them: Vertical Shot, Heal (16), Max HP Up (13),
// Side Winder. The record's descriptions list only the two unique perks; every icon still shows with
// its own text.
TEST_F(PauseScreenTest, EveryTakenPerkShowsWithItsOwnTooltip) {
    BeginMap(0);
    record().activePerksId = {2, 16, 13};
    record().descriptionsPerksId = {"Vertical Shot: shot two direction up and down"};
    ui->PauseGamee();
    StepFrames(1);
    PauseController* pc = pause();
    ASSERT_GE(pc->perkimg.size(), 5u);
    auto tip = [&](size_t i) { return pc->perkimg[i]->entity()->GetComponent<engine::Tooltip>()->leftText(); };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(pc->perkimg[i]->entity()->activeSelf()) << i;
        EXPECT_EQ(pc->perkimg[i]->sprite().texture, PerkArt::Icon(record().activePerksId[i]).texture) << i;
    }
    EXPECT_EQ(tip(0), "Vertical Shot: shot two direction up and down");
    EXPECT_NE(tip(1).find("Heal"), std::string::npos) << tip(1);
    EXPECT_NE(tip(1).find("Crit"), std::string::npos) << "Heal and Crit Up share the icon: " << tip(1);
    EXPECT_NE(tip(2).find("Max HP"), std::string::npos) << tip(2);
    EXPECT_FALSE(pc->perkimg[3]->entity()->activeSelf());

    // A perk taken after the first pause shows at the next one.
    ui->PauseGamee();
    StepSeconds(0.15f);
    record().activePerksId.push_back(7);
    record().descriptionsPerksId.push_back("SideWinders Shot: two additional small bullet");
    ui->PauseGamee();
    StepFrames(1);
    EXPECT_TRUE(pc->perkimg[3]->entity()->activeSelf());
    EXPECT_EQ(tip(3), "SideWinders Shot: two additional small bullet");
}

TEST_F(PauseScreenTest, TogglesStoreTheSettingAndMuteTheirChannel) {
    struct Case {
        const char* name;
        void (PauseController::*toggle)();
        int (*stored)();
        void (*store)(int);
        bool GameManager::*flag;
        engine::UiImage* PauseController::*picture;
        engine::AudioSource* AudioManager::*channel;
        const char* offLog;
        const char* onLog;
    };
    const Case cases[] = {
        {"music", &PauseController::ToggleMusic, &DataGame::MusicData, &DataGame::MusicData,
         &GameManager::isMusic, &PauseController::musicToggle, &AudioManager::music, "Music: Off",
         "Music: On"},
        {"sound", &PauseController::ToggleSound, &DataGame::SoundData, &DataGame::SoundData,
         &GameManager::isSound, &PauseController::soundToggle, &AudioManager::sound, "Sound: Off",
         "Sound: On"},
    };
    BeginMap(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store(1);
        ui->PauseGamee();
        StepSeconds(0.05f);  // the opening reads the stored settings
        PauseController* pc = pause();
        ASSERT_TRUE(hub->*c.flag);
        engine::AudioSource* channel = audio->*c.channel;
        ASSERT_NE(channel, nullptr);
        EXPECT_FALSE(channel->mute());

        (pc->*c.toggle)();
        EXPECT_EQ(c.stored(), 0);
        EXPECT_FALSE(hub->*c.flag);
        EXPECT_TRUE(channel->mute());
        EXPECT_EQ((pc->*c.picture)->sprite().texture, pc->Off.texture);
        EXPECT_TRUE(log().Contains(c.offLog));

        (pc->*c.toggle)();
        EXPECT_EQ(c.stored(), 1);
        EXPECT_TRUE(hub->*c.flag);
        EXPECT_FALSE(channel->mute());
        EXPECT_EQ((pc->*c.picture)->sprite().texture, pc->On.texture);
        EXPECT_TRUE(log().Contains(c.onLog));
        ui->PauseGamee();
        StepSeconds(0.15f);
    }
}

TEST_F(PauseScreenTest, LosingTheWindowFocusOpensThePauseAndComingBackKeepsIt) {
    BeginMap(0);
    hub->gameState = GameState::Playing;
    app().NotifyFocus(false);
    EXPECT_TRUE(ui->isPause);
    EXPECT_EQ(hub->gameState, GameState::Pausing);
    app().NotifyFocus(true);
    StepFrames(3);
    EXPECT_TRUE(ui->isPause) << "the player resumes from the panel";
    app().NotifyFocus(false);  // a second loss does not close it
    EXPECT_TRUE(ui->isPause);
    ui->PauseGamee();
    StepSeconds(0.15f);
    EXPECT_EQ(hub->gameState, GameState::Playing);
}
