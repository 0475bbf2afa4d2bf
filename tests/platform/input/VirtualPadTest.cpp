// A pad that SDL itself reports: SDL's virtual joystick stands in for a real controller, plugged in and
// out while the app runs, and its buttons reach the focus navigation and the on-screen controls through
// the input module as a real pad's would.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "support/TestApp.h"

namespace {

// Runs the input and UI modules on top of the app fixture and owns the virtual joystick. The
// helpers attach it and press its buttons, and teardown removes whatever a test left attached.
class VirtualPadTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{true, true}));
        app().AddModule(std::make_unique<engine::UiSystem>());
        engine::Input::SetScreenSize(1920, 1080);
        // A virtual joystick can only be attached once SDL's controller support is running, so a
        // failure is reported here with SDL's own reason.
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
    }
    // The handle is closed before its device is detached, and both happen before the base fixture
    // shuts the app down. The checks skip a pad that was never plugged in or that the test has
    // already removed.
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        AppFixture::TearDown();
        engine::Input::Reset();
    }
    void Plug() {
        // Giving the device the full set of axes and buttons lets game controller constants serve
        // directly as joystick indices.
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        // A failed assertion in a helper returns from the helper alone; the calling test carries
        // on.
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Gives the app frames in which to notice the new device and open it.
        StepFrames(2);
    }
    // Press and release get a frame each. Setting both before one frame would leave the button up
    // again by the time SDL reads its state.
    void Button(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joystick, b, 1);
        StepFrames(1);
        SDL_JoystickSetVirtualButton(joystick, b, 0);
        StepFrames(1);
    }
    // SDL device index, with -1 for no device. Detaching needs the index, while setting buttons
    // needs the opened handle below.
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPadTest, PluggedInItMovesAndPressesTheFocusHidesTouchControlsAndUnpluggedItLetsGo) {
    engine::Canvas* canvas = engine::CreateCanvas(scene(), "Canvas");
    int clicks[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        engine::Entity* e = engine::CreateUiElement(canvas->entity(), i ? "Right" : "Left", {i ? 300.0f : -300.0f, 0},
                                                    {200, 100});
        e->AddComponent<engine::UiImage>();
        // The array is captured by reference and must outlive the buttons' use; the index is
        // copied, so each listener keeps its own.
        e->AddComponent<engine::Button>()->onClick.AddListener([&clicks, i] { ++clicks[i]; });
    }
    engine::Entity* jump = engine::CreateUiElement(canvas->entity(), "Jump", {700, -400}, {150, 150});
    jump->AddComponent<engine::UiImage>();
    jump->AddComponent<engine::OnScreenButton>();
    StepFrames(30);  // past the moment a new screen ignores presses
    auto& nav = engine::UiSystem::current()->navigator();

    Plug();
    EXPECT_EQ(engine::InputModule::openControllers(), 1);
    EXPECT_TRUE(log().Contains("Game controller connected"));
    // The buttons sit at -300 and 300 on one line, so a step to the right should end on the
    // second.
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_NE(nav.focused(), nullptr);
    EXPECT_EQ(nav.focused()->name(), "Right");
    EXPECT_TRUE(engine::Input::usingController());
    EXPECT_EQ(engine::Input::lastDevice(), engine::InputDevice::Controller);
    EXPECT_TRUE(nav.ringVisible());
    // The test adds no CanvasGroup itself, so it relies on one having come with the on-screen
    // control.
    EXPECT_TRUE(jump->GetComponent<engine::CanvasGroup>()->hiddenByController());
    Button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks[1], 1);
    // The press goes to the focused element alone, so the left button stays unclicked.
    EXPECT_EQ(clicks[0], 0);
    engine::InputModule::Rumble(0.5f, 50);  // a pad without motors says no; nothing breaks

    // Unplugs in the middle of the test, in the same order as teardown. Both members are cleared
    // so that teardown does not close or detach a second time.
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    // The removal is noticed by the running app, so it needs frames before the checks below.
    StepFrames(2);
    EXPECT_EQ(engine::InputModule::openControllers(), 0);
    EXPECT_TRUE(log().Contains("Game controller disconnected"));
    EXPECT_FALSE(engine::Input::usingController());
    EXPECT_FALSE(jump->GetComponent<engine::CanvasGroup>()->hiddenByController()) << "the touch controls are back";
}

}  // namespace
