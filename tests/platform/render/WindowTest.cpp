// The desktop window: placed inside the screen's usable area, and switched to fullscreen and back by
// F11 and Alt+Enter from any scene (SDL's dummy video driver stands in for a display).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlRenderer.h"
#include "support/TestApp.h"
#include "../input/InputEvents.h"

namespace {

TEST(WindowPlacementTest, ShrinksToTheUsableAreaAndCentresInIt) {
    struct Case {
        int w, h, ux, uy, uw, uh;
        engine::WindowPlacement expect;
    };
    const Case cases[] = {
        // 8K asked on a 720p desktop with a 40 px panel at the top: shrunk, centred below the panel.
        {7680, 4320, 0, 40, 1280, 680, {0, 40, 1280, 680, true}},
        {1280, 720, 0, 0, 1920, 1040, {320, 160, 1280, 720, false}},
        {2000, 600, 100, 0, 1600, 900, {100, 150, 1600, 600, true}},
    };
    for (const Case& c : cases) {
        engine::WindowPlacement p = engine::PlaceWindow(c.w, c.h, c.ux, c.uy, c.uw, c.uh);
        EXPECT_EQ(p.x, c.expect.x);
        EXPECT_EQ(p.y, c.expect.y);
        EXPECT_EQ(p.width, c.expect.width);
        EXPECT_EQ(p.height, c.expect.height);
        EXPECT_EQ(p.shrunk, c.expect.shrunk);
    }
    // No usable area known: the size as asked, centred by SDL.
    engine::WindowPlacement p = engine::PlaceWindow(800, 450, 0, 0, 0, 0);
    EXPECT_EQ(p.width, 800);
    EXPECT_FALSE(p.shrunk);
    EXPECT_EQ(p.x, static_cast<int>(SDL_WINDOWPOS_CENTERED));
}

class WindowTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
        engine::AppOptions o;
        o.width = 640;
        o.height = 360;
        app().AddModule(std::make_unique<engine::RenderModule>(o));
    }
    void TearDown() override {
        engine::RenderModule::onFullscreenToggled = nullptr;
        AppFixture::TearDown();
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
        engine::Input::Reset();
    }
    void Key(SDL_Scancode k, bool down) {
        engine::Input::Inject(test_input::Key(k, down));
        StepFrames(1);
    }
};

TEST_F(WindowTest, F11AndAltEnterToggleFullscreenAndSayHowItIsNow) {
    auto* window = dynamic_cast<engine::SdlRenderer*>(engine::Renderer::Current());
    ASSERT_NE(window, nullptr) << "the dummy video driver gives a window";
    std::vector<bool> heard;
    engine::RenderModule::onFullscreenToggled = [&heard](bool on) { heard.push_back(on); };
    EXPECT_FALSE(engine::RenderModule::WindowFullscreen());

    Key(SDL_SCANCODE_F11, true);
    Key(SDL_SCANCODE_F11, false);
    EXPECT_TRUE(engine::RenderModule::WindowFullscreen());
    Key(SDL_SCANCODE_RETURN, true);  // Return alone is no switch
    Key(SDL_SCANCODE_RETURN, false);
    EXPECT_TRUE(engine::RenderModule::WindowFullscreen());
    Key(SDL_SCANCODE_LALT, true);
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    Key(SDL_SCANCODE_LALT, false);
    EXPECT_FALSE(engine::RenderModule::WindowFullscreen());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
