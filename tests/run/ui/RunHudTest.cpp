// The heads-up layer: the wave's colour on the buttons, the controls hidden and shown by the run's
// events, the health bars following the character, and the way back to the menu.
#include <gtest/gtest.h>

#include "core/EventDispatcher.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"  // the test helpers of the input tests
#include "platform/input/InputModule.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UiSystem.h"
#include "run/ui/RunScreensFixture.h"
#include "run/ui/RunUiArt.h"

class RunHudTest : public RunScreensFixture {
protected:
    void TearDown() override {
        RunScreensFixture::TearDown();
        engine::Input::Reset();
    }

    // Real fingers on a 1920x1080 screen (pixels from the bottom-left); each call runs one frame.
    void WithTouchInput() {
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
        app().AddModule(std::make_unique<engine::UiSystem>());
        engine::Input::SetScreenSize(1920, 1080);
    }
    void Finger(uint32_t type, engine::Vector2 p, int id = 1) {
        engine::Input::Inject(test_input::Finger(type, id, p.x / 1920, 1.0f - p.y / 1080));
        StepFrames(1);
    }
};

TEST_F(RunHudTest, TouchTargetsReachBeyondWhatTheControlsDraw) {
    WithTouchInput();
    BeginMap(0);
    hub->gameState = GameState::Playing;

    // Left alone, the stick leaves the axes to other writers (a bot, the keyboard's virtual buttons).
    engine::Input::SetVirtualAxis("Horizontal", 1);
    StepFrames(3);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 1);
    engine::Input::SetVirtualAxis("Horizontal", 0);

    // The joystick's base sits near the corner; a thumb landing far to its right still steers right.
    Finger(SDL_FINGERDOWN, {760, 160});
    EXPECT_GT(engine::Input::GetAxis("Horizontal"), 0.9f);
    Finger(SDL_FINGERMOTION, {20, 160});
    EXPECT_LT(engine::Input::GetAxis("Horizontal"), -0.9f);
    Finger(SDL_FINGERUP, {20, 160});
    StepFrames(1);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0);
    // Hidden under a held thumb (the character died): the walk stops.
    Finger(SDL_FINGERDOWN, {760, 160});
    Observer::EventDispatcher::Instance().PostEvent(EventID::DisableJoystick);
    StepFrames(1);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0);
    Finger(SDL_FINGERUP, {760, 160});
    Observer::EventDispatcher::Instance().PostEvent(EventID::EnableJoystick);

    // The jump button draws 200 across around (1730, 150); a touch 150 from its centre still holds it.
    Finger(SDL_FINGERDOWN, {1730 - 150, 150}, 2);
    EXPECT_TRUE(engine::Input::GetButton("Jump"));
    Finger(SDL_FINGERUP, {1730 - 150, 150}, 2);
    EXPECT_FALSE(engine::Input::GetButton("Jump"));

    // Just outside the drawn pause button.
    Finger(SDL_FINGERDOWN, {36 + 112 + 10, 1080 - 28 - 56}, 3);
    Finger(SDL_FINGERUP, {36 + 112 + 10, 1080 - 28 - 56}, 3);
    EXPECT_TRUE(ui->isPause);
    EXPECT_EQ(hub->gameState, GameState::Pausing);
}

TEST_F(RunHudTest, ButtonsTakeTheWaveColourAndTheControlsFollowTheRunsEvents) {
    int& colourPosts = Posts(EventID::UpdateColorExpBar);
    BeginMap(3);
    ASSERT_FALSE(ui->Btn.empty());
    for (engine::UiImage* img : ui->Btn) {
        const engine::Color c = img->color();
        const engine::Color want = run_ui_art::WaveColor(3);
        EXPECT_FLOAT_EQ(c.r, want.r) << img->entity()->name();
        EXPECT_FLOAT_EQ(c.g, want.g) << img->entity()->name();
        EXPECT_FLOAT_EQ(c.b, want.b) << img->entity()->name();
    }
    EXPECT_EQ(colourPosts, 1);

    auto& bus = Observer::EventDispatcher::Instance();
    bus.PostEvent(EventID::DisableJoystick);
    EXPECT_FALSE(ui->joystick->activeSelf());
    EXPECT_FALSE(ui->jumpBtn->activeSelf());
    bus.PostEvent(EventID::EnableJoystick);
    EXPECT_TRUE(ui->joystick->activeSelf());
    EXPECT_TRUE(ui->jumpBtn->activeSelf());

    EXPECT_FALSE(ui->CompletePanelP->activeSelf());
    bus.PostEvent(EventID::CompleteWave);
    EXPECT_TRUE(ui->CompletePanelP->activeSelf());
}

TEST_F(RunHudTest, TheReturnBarFillsInAHundredFramesAndTheMenuLoadsOnTheNext) {
    int menuBuilds = 0;
    engine::SceneManager::Get().Register(UIController::kMenuScene, [this, &menuBuilds](engine::Scene&) {
        ++menuBuilds;
        hub->gameState = GameState::LevelChose;  // as the menu does
    });
    BeginMap(0);
    engine::Time::timeScale = 0;  // e.g. the defeat came while the game was stopped

    ui->ReturnHome();
    ASSERT_TRUE(ui->loadPanel->activeSelf());
    EXPECT_FLOAT_EQ(ui->sliderLoad->value(), 0.01f);
    StepFrames(49);
    EXPECT_FLOAT_EQ(ui->sliderLoad->value(), 0.5f);
    ui->ReturnHome();  // a second tap does not start the bar again
    StepFrames(50);
    EXPECT_EQ(ui->sliderLoad->value(), 1.0f);
    EXPECT_EQ(menuBuilds, 0);
    EXPECT_EQ(engine::Time::timeScale, 0);

    StepFrames(1);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_EQ(scene().name(), UIController::kMenuScene);
    EXPECT_EQ(engine::Time::timeScale, 1);
    ASSERT_NE(LevelSystem::Instance, nullptr);
    StepSeconds(0.3f);
    EXPECT_EQ(LevelSystem::Instance, nullptr) << "the run's experience bar does not follow into the menu";
}

TEST_F(RunHudTest, AMissingMenuSceneIsReportedAndTheRunStaysUsable) {
    engine::SceneManager::Get().ClearRegistry();
    BeginMap(0);
    ui->ReturnHome();
    StepFrames(101);
    EXPECT_TRUE(log().Contains("the menu scene 'MainMenu1' is not registered"));
    EXPECT_FALSE(ui->returningHome());
    EXPECT_FALSE(ui->loadPanel->activeSelf());
}
