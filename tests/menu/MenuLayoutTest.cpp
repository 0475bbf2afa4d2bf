// The menu and each of its panels at a desktop, a full-HD and a tall phone size: no text cut by its box,
// no control off the screen or out of its board, no two controls on top of each other.
#include <gtest/gtest.h>

#include <functional>

#include "core/DataGame.h"
#include "menu/MenuFixture.h"
#include "support/LayoutCheck.h"
#include "platform/render/Renderer.h"
#include <cstdlib>

namespace {

class MenuLayoutTest : public MenuFixture {
protected:
    void Expect(const std::string& screen) {
        for (const std::string& p : testing_support::LayoutProblems(scene(), screen)) ADD_FAILURE() << p;
    }
};

TEST_F(MenuLayoutTest, TheMenuAndEveryPanelFit) {
    // Low energy shows the refill timer.
    DataGame::EnergyData(2);
    OpenMenu();
    StepSeconds(1);
    struct Panel {
        const char* name;
        std::function<void()> open, close;
    };
    const Panel panels[] = {
        {"menu", [] {}, [] {}},
        {"inventory", [this] { menu->OpenInventory(); }, [this] { menu->CloseInventory(); }},
        {"upgrade", [this] { menu->OpenUpgrade(); }, [this] { menu->CloseUpgrade(); }},
        {"missions", [this] { menu->OpenReward(); }, [this] { menu->CloseRewards(); }},
        {"settings", [this] { menu->OpenSetting(); }, [this] { menu->CloseSetting(); }},
    };
    for (const Panel& p : panels) {
        p.open();
        StepSeconds(3);
        for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {2340, 1080}}) {
            SCOPED_TRACE(testing::Message() << p.name << " at " << w << "x" << h);
            testing_support::SetScreenSize(w, h);
            StepFrames(2);
            Expect(p.name);
            if (getenv("LAYOUT_SHOTS")) engine::Renderer::Current()->SaveScreenshot(std::string("/tmp/lay_") + p.name + std::to_string(w) + ".png");
        }
        p.close();
        StepSeconds(3);
    }
}

}  // namespace
