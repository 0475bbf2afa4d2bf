// The game's own screens, walked through as a player does, with every layout pass compared with a full
// layout of the canvases it lays out: the menu and each of its panels, a map's heads-up layer, the
// pause, the perk roll, at a window size and a tall phone's in turn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "menu/MenuFixture.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiSystem.h"
#include "run/ui/RunScreensFixture.h"
#include "support/LayoutCheck.h"

namespace {

void CheckEveryPass() {
    ASSERT_NE(engine::UiSystem::current(), nullptr);
    engine::UiSystem::current()->checkEveryPass = true;
}

void ExpectNoMismatch(const std::string& where) {
    ASSERT_NE(engine::UiSystem::current(), nullptr);
    for (const std::string& m : engine::UiSystem::current()->layoutMismatches())
        ADD_FAILURE() << where << ": " << m;
    for (const std::string& m : engine::UiSystem::current()->CheckLayout())
        ADD_FAILURE() << where << ": " << m;
}

// The screens as the game runs them: with input and the UI's frame (pass, pointer events, focus).
void AddUi(engine::App& app) {
    app.AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
    app.AddModule(std::make_unique<engine::UiSystem>());
}

class MenuLayoutPassTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        AddUi(app());
    }
};

TEST_F(MenuLayoutPassTest, TheMenuAndItsPanels) {
    CheckEveryPass();
    OpenMenu();
    StepSeconds(1);
    struct Panel {
        const char* name;
        std::function<void()> open, close;
    };
    const Panel panels[] = {
        {"inventory", [this] { menu->OpenInventory(); }, [this] { menu->CloseInventory(); }},
        {"upgrade", [this] { menu->OpenUpgrade(); }, [this] { menu->CloseUpgrade(); }},
        {"missions", [this] { menu->OpenReward(); }, [this] { menu->CloseRewards(); }},
        {"settings", [this] { menu->OpenSetting(); }, [this] { menu->CloseSetting(); }},
    };
    for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}}) {
        testing_support::SetScreenSize(w, h);
        StepFrames(2);
        ExpectNoMismatch("menu at " + std::to_string(w));
        for (const Panel& p : panels) {
            p.open();
            StepSeconds(1.5f);
            ExpectNoMismatch(std::string(p.name) + " at " + std::to_string(w));
            p.close();
            StepSeconds(1.5f);
        }
    }
}

class RunLayoutPassTest : public RunScreensFixture {
protected:
    void SetUp() override {
        RunScreensFixture::SetUp();
        AddUi(app());
    }
};

TEST_F(RunLayoutPassTest, HeadsUpPauseAndPerkRoll) {
    CheckEveryPass();
    for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}}) {
        testing_support::SetScreenSize(w, h);
        BeginMap(0);
        hub->gameState = GameState::Playing;
        StepSeconds(1);
        ExpectNoMismatch("heads-up at " + std::to_string(w));
        ui->PauseGamee();
        StepSeconds(0.6f);
        ExpectNoMismatch("pause at " + std::to_string(w));
        ui->PauseGamee();
        StepSeconds(0.6f);
    }
    Begin(0, 0, 0);  // a wave's first map opens the roll
    StepSeconds(6);
    ExpectNoMismatch("perk roll");
}

}  // namespace
