// The run's pause played with keys and a pad only: Escape, Backspace or B open it on Resume; Settings
// opens the full settings inside the pause; Home asks first and then leaves the way the defeat screen's
// Home does; back closes the top panel each time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Time.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiSystem.h"
#include "run/ui/PauseController.h"
#include "run/ui/RunScreensFixture.h"
#include "support/KeyDriver.h"

using test_keys::Focused;
using test_keys::Nav;

// Plays the run's pause from end to end with synthetic key and pad presses, checking after each
// one which control has the focus, which panel is up and what state the run is in. A press goes
// through the input module to the UI system, and the step callback runs the frames in which the
// game answers it. One test opens and closes the pause by each key or button; the other walks into
// the settings and the leave question and back out, then leaves the run. Both begin from a running
// map in the Playing state.
class PauseKeysTest : public RunScreensFixture {
protected:
    void SetUp() override {
        RunScreensFixture::SetUp();
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
        app().AddModule(std::make_unique<engine::UiSystem>());
        engine::Input::SetScreenSize(1920, 1080);
        BeginMap(0);
        hub->gameState = GameState::Playing;
        StepFrames(2);
    }
    // Input is static and outlives the fixture, so it is reset last; otherwise key or pad state
    // could carry over into the next test.
    void TearDown() override {
        RunScreensFixture::TearDown();
        engine::Input::Reset();
    }
    // Lets the free key helpers advance this fixture's frames, which they cannot reach by
    // themselves.
    std::function<void(int)> step = [this](int n) { StepFrames(n); };
    void Press(SDL_Scancode k) { test_keys::Key(k, step); }
    PauseController* pause() { return Screen<PauseController>(); }
    // Sets the focus directly, without arrow presses, so a test does not depend on where the focus
    // was. FAIL leaves only this function: the calling test goes on after a missing name.
    void Focus(const char* name) {
        for (engine::Entity* e : Nav().candidates())
            if (e->name() == name) {
                Nav().SetFocus(e);
                StepFrames(1);
                return;
            }
        FAIL() << "no " << name << " to focus";
    }
};

TEST_F(PauseKeysTest, BackOpensAndClosesThePauseFromEachKeyAndButton) {
    EXPECT_TRUE(Nav().candidates().empty()) << "the heads-up buttons take no focus";
    struct Way {
        const char* name;
        std::function<void()> press;
    };
    const Way ways[] = {{"Escape", [this] { Press(SDL_SCANCODE_ESCAPE); }},
                        {"Backspace", [this] { Press(SDL_SCANCODE_BACKSPACE); }},
                        {"B", [this] { test_keys::Pad(SDL_CONTROLLER_BUTTON_B, step); }},
                        {"Start", [this] { test_keys::Pad(SDL_CONTROLLER_BUTTON_START, step); }}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        w.press();
        StepSeconds(0.4f);
        // Fatal, because with the pause still shut the second press would open it instead of
        // closing it.
        ASSERT_TRUE(ui->isPause);
        EXPECT_EQ(Focused(), "ResumeButton");
        w.press();
        StepSeconds(0.3f);
        EXPECT_FALSE(ui->isPause);
        EXPECT_EQ(hub->gameState, GameState::Playing);
    }
}

TEST_F(PauseKeysTest, SettingsAndHomeWithTheirWayBack) {
    Press(SDL_SCANCODE_ESCAPE);
    StepSeconds(0.4f);
    ASSERT_TRUE(ui->isPause);
    const auto names = test_keys::CandidateNames();
    for (const char* n : {"ResumeButton", "SettingsButton", "HomeButton", "MUSICToggle", "SOUNDToggle"})
        EXPECT_TRUE(names.count(n)) << n;
    // The sets differ if a focusable control cannot be reached by navigation alone.
    EXPECT_EQ(test_keys::Reachable(step), test_keys::Candidates());

    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Focused(), "SettingsButton");
    Press(SDL_SCANCODE_RETURN);
    StepSeconds(1.0f);
    ASSERT_TRUE(pause()->settingsPanel->activeSelf());
    EXPECT_EQ(Focused(), "MUSICVolume") << "the panel slides in while the game's clock stands still";
    EXPECT_EQ(engine::Time::timeScale, 0);
    Press(SDL_SCANCODE_ESCAPE);
    StepFrames(2);
    EXPECT_FALSE(pause()->settingsPanel->activeSelf());
    EXPECT_TRUE(ui->isPause) << "back closed the settings only";
    EXPECT_EQ(Focused(), "SettingsButton");

    Focus("HomeButton");
    Press(SDL_SCANCODE_RETURN);
    StepFrames(2);
    ASSERT_TRUE(pause()->confirmPanel->activeSelf());
    EXPECT_EQ(Focused(), "StayButton") << "the safe answer first";
    test_keys::Pad(SDL_CONTROLLER_BUTTON_B, step);
    EXPECT_FALSE(pause()->confirmPanel->activeSelf());
    EXPECT_TRUE(ui->isPause);
    EXPECT_FALSE(ui->returningHome());

    // Asks again after the refusal, so the question must be able to open twice in one pause.
    Focus("HomeButton");
    Press(SDL_SCANCODE_RETURN);
    StepSeconds(0.4f);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "LeaveButton");
    // Read just before leaving, so the comparison holds for whatever amount is stored.
    const int energy = DataGame::EnergyData();
    Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(ui->returningHome());
    EXPECT_TRUE(ui->loadPanel->activeSelf());
    EXPECT_EQ(DataGame::EnergyData(), energy) << "leaving spends nothing";
    EXPECT_TRUE(log().Contains("Pause: leaving the run"));
}
