/*
 * Feeds made-up SDL events into the static Input class and checks what game code reads after each
 * frame. The first group calls Input directly: events are injected, one Update makes them current,
 * and then keys, buttons, axes and touches are queried. The second group runs the whole app with
 * an InputModule, to cover physics steps, focus, resize and quit. Input is shared by all of these
 * tests, so the plain fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputModule.h"
#include "support/TestApp.h"

using namespace engine;
using namespace test_input;

namespace {

struct InputTest : ::testing::Test {
    void SetUp() override {
        Input::Reset();
        // The pixel positions expected in the touch and mouse tests are worked out from this size.
        Input::SetScreenSize(800, 600);
    }
    void TearDown() override { Input::Reset(); }
    // Events in one list share a single Update and so count as one frame. An empty list is a frame
    // without news, which is what ends the pressed and released states.
    static void Frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events) Input::Inject(e);
        Input::Update();
    }
};

TEST_F(InputTest, KeyIsPressedAndReleasedForOneFrameEach) {
    Frame({Key(SDL_SCANCODE_SPACE, true)});
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    // A key repeat is not a new press.
    SDL_Event repeat = Key(SDL_SCANCODE_SPACE, true);
    // SDL sends further key-down events with this flag while a key is held.
    repeat.key.repeat = 1;
    Frame({repeat});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Frame({Key(SDL_SCANCODE_SPACE, false)});
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameIsNotLost) {
    // At the end of the frame the key is up, yet both edges must still be reported, or a fast tap
    // would vanish between two polls.
    Frame({Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false)});
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // Named buttons are derived from keys and must keep the same two edges.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, JumpButtonComesFromEachOfItsSources) {
    struct Source {
        const char* name;
        bool viaEvent;  // events apply at the next frame; the virtual button at once
        std::function<void(bool)> set;
    };
    const std::vector<Source> sources = {
        {"space key", true, [](bool on) { Input::Inject(Key(SDL_SCANCODE_SPACE, on)); }},
        {"controller A", true, [](bool on) { Input::Inject(PadButton(SDL_CONTROLLER_BUTTON_A, on)); }},
        {"on-screen button", false, [](bool on) { Input::SetVirtualButton("Jump", on); }},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        // Clears what the previous source left behind, so each row starts from a released button.
        Input::Reset();
        // The order differs by kind. An injected event needs the following Update to take effect.
        // A virtual button acts at once, so the frame goes first; running it afterwards would
        // already have aged the edge that the test wants to see.
        auto step = [&](bool on) {
            if (s.viaEvent) {
                s.set(on);
                Frame();
            } else {
                Frame();
                s.set(on);
            }
        };
        step(true);
        EXPECT_TRUE(Input::GetButton("Jump"));
        EXPECT_TRUE(Input::GetButtonDown("Jump"));
        // Still held, but one frame later, so the edge must be gone while the level stays.
        Frame();
        EXPECT_TRUE(Input::GetButton("Jump"));
        EXPECT_FALSE(Input::GetButtonDown("Jump"));
        step(false);
        EXPECT_FALSE(Input::GetButton("Jump"));
        EXPECT_TRUE(Input::GetButtonUp("Jump"));
        Frame();
        EXPECT_FALSE(Input::GetButtonUp("Jump"));
    }
}

TEST_F(InputTest, JumpHeldByTwoSourcesIsOnePress) {
    Frame({Key(SDL_SCANCODE_SPACE, true)});
    Input::SetVirtualButton("Jump", true);
    Frame();
    // The button was already down through the key, so a second source joining does not count as a
    // new press.
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    Input::SetVirtualButton("Jump", false);
    EXPECT_TRUE(Input::GetButton("Jump"));  // the key still holds it
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    Frame({Key(SDL_SCANCODE_SPACE, false)});
    EXPECT_FALSE(Input::GetButton("Jump"));
    // The release is reported when the last source lets go, not when the first one does.
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

TEST_F(InputTest, UnknownButtonIsFalseWithOneWarning) {
    // Created before the first query so that it sees the warning.
    LogCapture log;
    EXPECT_FALSE(Input::GetButton("Jupm"));
    EXPECT_FALSE(Input::GetButtonDown("Jupm"));
    // Two queries with the same misspelt name log once, which keeps a call made every frame from
    // flooding the log.
    EXPECT_EQ(log.Count("Jupm"), 1);
}

TEST_F(InputTest, AxesTakeTheStrongestSource) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        // Zero means that the on-screen joystick is at rest.
        float virtualValue;
        const char* axis;
        float expected;
    };
    // Half stick is 16384 / 32767, about 0.5. The expected 0.375 fits a dead zone of 0.2 with the
    // rest stretched to the full range: (0.5 - 0.2) / 0.8. The raw value 3000 is about 0.09 and
    // falls inside it. Where a key and the joystick compete, the larger magnitude is taken and
    // they are not added up.
    const std::vector<Case> cases = {
        {"right arrow", {Key(SDL_SCANCODE_RIGHT, true)}, 0, "Horizontal", 1},
        {"A key", {Key(SDL_SCANCODE_A, true)}, 0, "Horizontal", -1},
        {"left and right cancel",
         {Key(SDL_SCANCODE_LEFT, true), Key(SDL_SCANCODE_D, true)},
         0,
         "Horizontal",
         0},
        {"half stick, dead zone rescaled",
         {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384)},
         0,
         "Horizontal",
         0.375f},
        {"stick inside dead zone", {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000)}, 0, "Horizontal", 0},
        {"d-pad", {PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}, 0, "Horizontal", -1},
        {"joystick alone", {}, -0.7f, "Horizontal", -0.7f},
        {"key beats a weaker joystick", {Key(SDL_SCANCODE_RIGHT, true)}, 0.6f, "Horizontal", 1},
        {"stick pushed up reads +1", {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767)}, 0, "Vertical", 1},
        {"S key", {Key(SDL_SCANCODE_S, true)}, 0, "Vertical", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        for (auto& e : c.events) Input::Inject(e);
        Frame();
        // Set after the frame because virtual values apply at once, as the virtual button does.
        Input::SetVirtualAxis(c.axis, c.virtualValue);
        // The tolerance is needed because 16384 is not exactly half of 32767.
        EXPECT_NEAR(Input::GetAxis(c.axis), c.expected, 1e-4f);
    }
}

TEST_F(InputTest, FingersGetPhasesPixelsAndLowestFreeIds) {
    Frame({Finger(SDL_FINGERDOWN, 55, 0.25f, 0.25f)});
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // x is 0.25 * 800 = 200. y is flipped: (1 - 0.25) * 600 = 450.
    EXPECT_EQ(t.position, (Vector2{200, 450}));  // origin bottom-left

    // One finger lands while the other moves. The move from 0.25 to 0.3 of 800 pixels gives the
    // delta of 40 checked below.
    Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 55, 0.3f, 0.25f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 40, 1e-3f);
    // SDL's ids 55 and 77 become 0 and 1, the lowest numbers free when each finger landed.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2{});

    Frame({Finger(SDL_FINGERUP, 55, 0.3f, 0.25f)});
    // Looked up by id, so the check does not depend on where the touch sits in the list. An ended
    // touch stays listed for this one frame.
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
    Frame({Finger(SDL_FINGERDOWN, 99, 0.9f, 0.9f)});
    // The ended finger has dropped out and the new one has come in, so the count is again two.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);  // the freed id is reused
}

TEST_F(InputTest, QuickTapShowsBeganThenEnded) {
    // Unlike a key, a touch has a single phase per frame, so the lift is held over and shown in
    // the next frame.
    Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseActsAsATouchAndSdlCopiesAreIgnored) {
    // Both namespaces in use here declare a MouseButton, so the name has to be qualified.
    Frame({test_input::MouseButton(true, 100, 50)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    // The mouse position is taken at the pixel's centre: 100 + 0.5, and 600 - 50 - 0.5 = 549.5
    // after the flip.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100.5f, 549.5f}));
    EXPECT_TRUE(Input::GetMouseButtonDown(engine::MouseButton::Left));
    Frame({MouseMove(110, 50)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Frame({test_input::MouseButton(false, 110, 50)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // SDL mirrors fingers as mouse events and the mouse as fingers; each must count once.
    Frame({test_input::MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(engine::MouseButton::Left));
}

TEST_F(InputTest, ControllerFlagFollowsTheLastKindOfInput) {
    struct Step {
        const char* name;
        SDL_Event event;
        bool expected;
    };
    // The rows build on each other, with no reset between them. Stick drift expects false because
    // the mouse had just cleared the flag and 3000 lies in the dead zone; the keyboard row expects
    // true because the stick had just set it.
    const std::vector<Step> steps = {
        {"controller button", PadButton(SDL_CONTROLLER_BUTTON_A, true), true},
        {"mouse moves", MouseMove(5, 5), false},
        {"stick drift", PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), false},
        {"stick pushed", PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), true},
        {"keyboard leaves it", Key(SDL_SCANCODE_LEFT, true), true},
        {"finger lands", Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f), false},
        {"start button", PadButton(SDL_CONTROLLER_BUTTON_START, true), true},
    };
    for (const Step& s : steps) {
        Frame({s.event});
        EXPECT_EQ(Input::usingController(), s.expected) << s.name;
    }
    // Unplugging the last controller releases its buttons and hands back to the screen.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Matches the default pad id of the event builders, so this removes the controller used in the
    // steps above.
    removed.cdevice.which = 7;
    Frame({removed});
    EXPECT_FALSE(Input::usingController());
    // Start was pressed in the last step and no release was sent, so this edge can only come from
    // the removal.
    EXPECT_TRUE(Input::GetControllerButtonUp(ControllerButton::Start));
    EXPECT_EQ(Input::controllerCount(), 0);
}

// With the app loop: physics steps, focus, quit and resize.
struct InputModuleTest : testing_support::AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        app().AddModule(std::make_unique<InputModule>(InputModuleOptions{false, false}));
    }
};

// Counts how often the press is visible from each callback; a true result adds one.
struct StepJumpProbe : Component {
    static int stepDowns, frameDowns;
    void FixedUpdate() override { stepDowns += Input::GetButtonDown("Jump"); }
    void Update() override { frameDowns += Input::GetButtonDown("Jump"); }
};
int StepJumpProbe::stepDowns, StepJumpProbe::frameDowns;

TEST_F(InputModuleTest, PressSeenByExactlyOnePhysicsStepAndOneFrame) {
    scene().CreateEntity("probe")->AddComponent<StepJumpProbe>();
    // Frames shorter than a step (some frames run none) and longer (some run two or three).
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
        // With a 0.02 s step, a frame of 1/60 s is sometimes too short to run one, while a frame
        // of 1/20 s holds two and a half.
        frameDt = dt;
        // Extra frames before the press shift it against the step boundaries, so it lands at
        // different points of the step cycle.
        for (int offset = 0; offset < 5; ++offset) {
            StepJumpProbe::stepDowns = StepJumpProbe::frameDowns = 0;
            StepFrames(offset);
            Input::Inject(Key(SDL_SCANCODE_SPACE, true));
            // The key stays down for several frames and steps, so counting the press again in a
            // later one would push the totals above 1.
            StepFrames(6);
            Input::Inject(Key(SDL_SCANCODE_SPACE, false));
            // Lets the release through before the next round, which needs a fresh press.
            StepFrames(2);
            EXPECT_EQ(StepJumpProbe::stepDowns, 1) << "dt " << dt << " offset " << offset;
            EXPECT_EQ(StepJumpProbe::frameDowns, 1) << "dt " << dt << " offset " << offset;
        }
    }
}

TEST_F(InputModuleTest, WindowEventsReachTheApp) {
    std::vector<bool> pauses;
    app().onApplicationPause.push_back([&](bool paused) { pauses.push_back(paused); });
    auto* module = app().FindModule<InputModule>();
    std::vector<std::pair<int, int>> sizes;
    module->AddResizeListener([&](int w, int h) { sizes.emplace_back(w, h); });

    Input::Inject(Key(SDL_SCANCODE_RIGHT, true));
    StepFrames(1);
    Input::Inject(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    StepFrames(1);
    EXPECT_FALSE(app().focused());
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));  // nothing stays held while away
    // No key-up event was injected, so losing focus itself must have released the key.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    Input::Inject(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    StepFrames(1);
    EXPECT_TRUE(app().focused());
    // Losing focus and regaining it each notify once, in that order.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    Input::Inject(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
    StepFrames(1);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1024, 768}}));
    // The same event also updates the size that Input uses, not just the listeners.
    EXPECT_EQ(Input::screenWidth(), 1024);

    EXPECT_FALSE(app().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Input::Inject(quit);
    StepFrames(1);
    EXPECT_TRUE(app().quitRequested());
}

}  // namespace
