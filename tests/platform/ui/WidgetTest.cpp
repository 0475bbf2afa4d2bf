/*
 * Exercises the interactive widgets (joystick, on-screen button, slider, progress bar and
 * scrollbar) mostly through injected touches and checks both their values and their visuals. Each
 * test builds its elements, hands the widget references to its parts, then presses and drags at
 * points given in canvas units from the centre. Each finger helper runs one frame, so a result can
 * be read right after it. A finger stays down until FingerUp, and several tests rely on that to
 * change something in mid-drag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFixture.h"

using namespace engine;

namespace {

struct WidgetTest : test_ui::UiFixture {
    // A fixed joystick: a 600x600 touch area, a 200x200 background at its centre, a handle.
    Joystick* MakeJoystick() {
        Entity* area = Element("joystick", {0, 0}, {600, 600});
        Entity* bg = Element(area, "background", {0, 0}, {200, 200});
        Entity* handle = Element(bg, "handle", {0, 0}, {80, 80});
        auto* j = area->AddComponent<Joystick>();
        j->background = bg->GetComponent<RectTransform>();
        j->handle = handle->GetComponent<RectTransform>();
        // Runs one frame with the background and handle already assigned, before a finger arrives.
        StepFrames(1);
        return j;
    }
};

TEST_F(WidgetTest, JoystickReadsTheFingerOffset) {
    struct Case {
        const char* name;
        Vector2 finger;  // canvas units from the background's centre
        float deadZone;
        bool snapX, snapY;
        int directions;
        Vector2 expected;
    };
    const float c30 = std::cos(30 * Mathf::Deg2Rad), s30 = std::sin(30 * Mathf::Deg2Rad);
    // Offsets are divided by the background's radius of 100, so 50 reads 0.5 and 300 is held at 1.
    // Past a dead zone of 0.2 the value is not rescaled: 50 still reads 0.5. With directions set,
    // the angle turns to the nearest allowed one and the length stays: 30 degrees at 0.8 goes to 0
    // degrees with four directions and to 45 with eight.
    const std::vector<Case> cases = {
        {"centre", {0, 0}, 0, false, false, 0, {0, 0}},
        {"right edge", {100, 0}, 0, false, false, 0, {1, 0}},
        {"half way up", {0, 50}, 0, false, false, 0, {0, 0.5f}},
        {"beyond the edge is clamped", {300, 0}, 0, false, false, 0, {1, 0}},
        {"inside the dead zone", {15, 0}, 0.2f, false, false, 0, {0, 0}},
        {"past the dead zone", {50, 0}, 0.2f, false, false, 0, {0.5f, 0}},
        {"both axes snapped at 30 degrees", {80 * c30, 80 * s30}, 0, true, true, 0, {1, 1}},
        {"both axes snapped at 10 degrees", {80, 14}, 0, true, true, 0, {1, 0}},
        {"x snapped only", {-30, 40}, 0, true, false, 0, {-1, 0.4f}},
        {"four directions", {80 * c30, 80 * s30}, 0, false, false, 4, {0.8f, 0}},
        {"eight directions",
         {80 * c30, 80 * s30},
         0,
         false,
         false,
         8,
         {0.8f * std::sqrt(0.5f), 0.8f * std::sqrt(0.5f)}},
    };
    // The second window halves the scale, so 100 units are 50 pixels; the readings must not change
    // with it.
    for (Vector2 screen : {Vector2{1920, 1080}, Vector2{960, 540}}) {
        SetScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
        Joystick* j = MakeJoystick();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            j->deadZone = c.deadZone;
            j->snapX = c.snapX;
            j->snapY = c.snapY;
            j->directions = c.directions;
            FingerDown(Screen({0, 0}));
            FingerMove(Screen(c.finger));
            EXPECT_NEAR(j->Horizontal(), c.expected.x, 1e-3f);
            EXPECT_NEAR(j->Vertical(), c.expected.y, 1e-3f);
            EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected.x, 1e-3f);
            FingerUp(Screen(c.finger));
            // Release recentres.
            EXPECT_EQ(j->Direction(), Vector2{});
            EXPECT_EQ(j->handle->anchoredPosition(), Vector2{});
            // The input axis is checked after one more frame, while the joystick's own direction
            // is already zero in the frame of the release.
            StepFrames(1);
            EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        }
        // Removes this joystick so that the next window size does not stack a second one on top of
        // it.
        Destroy(j->entity());
        StepFrames(1);
    }
}

TEST_F(WidgetTest, JoystickHandleFollowsWithinItsRange) {
    Joystick* j = MakeJoystick();
    j->handleRange = 0.5f;
    FingerDown(Screen({0, 0}));
    FingerMove(Screen({200, 0}));
    // The offset of 200 is clamped to 1, then multiplied by the radius of 100 and the range of
    // 0.5.
    EXPECT_NEAR(j->handle->anchoredPosition().x, 50, 1e-3f);
    // A second finger does not take over the steering.
    FingerDown(Screen({-100, 0}), 9);
    // Had finger 9 taken over, its offset of -100 would read -1.
    EXPECT_NEAR(j->Horizontal(), 1, 1e-3f);
}

TEST_F(WidgetTest, FloatingJoystickAppearsUnderTheFinger) {
    Entity* area = Element("joystick", {0, 0}, {800, 600});
    Entity* bg = Element(area, "background", {0, 0}, {200, 200});
    auto* j = area->AddComponent<Joystick>();
    j->mode = Joystick::Mode::Floating;
    j->background = bg->GetComponent<RectTransform>();
    StepFrames(1);
    // With no finger down, a floating joystick keeps its background switched off.
    EXPECT_FALSE(bg->activeSelf());
    FingerDown(Screen({250, -100}));
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_EQ(j->Direction(), Vector2{});  // the landing point is the centre
    FingerMove(Screen({300, -100}));
    // The finger is 50 units from where it landed, half the radius; measured from the area's
    // centre it would be clamped to 1.
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-3f);
    FingerUp(Screen({300, -100}));
    EXPECT_FALSE(bg->activeSelf());
}

TEST_F(WidgetTest, OnScreenControlsHideWhileAControllerIsUsed) {
    Joystick* j = MakeJoystick();
    // Spans x = 425 to 575, clear of the joystick area that ends at 300, so the two controls never
    // compete for a touch.
    Entity* jump = Element("jump", {500, 0}, {150, 150});
    jump->AddComponent<OnScreenButton>();
    StepFrames(1);

    FingerDown(Screen({0, 0}));
    FingerMove(Screen({100, 0}));
    EXPECT_NEAR(j->Horizontal(), 1, 1e-3f);
    // Finger 1 is still holding the joystick at full right when the controller button goes down.
    Input::Inject(test_input::PadButton(SDL_CONTROLLER_BUTTON_A, true));
    StepFrames(1);
    // The controller took over: the joystick lets go and both controls are hidden and not hit.
    EXPECT_EQ(j->Horizontal(), 0.0f);
    EXPECT_EQ(j->entity()->GetComponent<CanvasGroup>()->effectiveAlpha(), 0.0f);
    Input::Inject(test_input::PadButton(SDL_CONTROLLER_BUTTON_A, false));
    FingerUp(Screen({100, 0}));
    StepFrames(1);

    // A finger brings them back and the same touch already works.
    FingerDown(Screen({500, 0}), 3);
    EXPECT_FALSE(Input::usingController());
    EXPECT_TRUE(Input::GetButton("Jump"));
    // The press edge is still visible because FingerDown runs a single frame; another step before
    // this line could lose it.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    FingerUp(Screen({500, 0}), 3);
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(WidgetTest, SliderClampsRoundsAndReportsChanges) {
    Entity* e = Element("slider", {0, 0}, {1000, 40});
    Entity* fill = Element(e, "fill", {0, 0}, {0, 0});
    fill->GetComponent<RectTransform>()->StretchToParent();
    auto* s = e->AddComponent<Slider>();
    s->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> reported;
    s->onValueChanged.AddListener([&](float v) { reported.push_back(v); });

    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    const std::vector<Case> cases = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},  {0, 1, false, 7, 1},
        {0, 10, true, 3.6f, 4},      {0, 10, true, 12, 10}, {2, 5, true, 2.4f, 2},
    };
    // The range and rounding are set before the value, so each value is judged by its own case's
    // rules: 3.6 rounds to 4, and 12 is held at 10.
    for (const Case& c : cases) {
        s->SetRange(c.min, c.max);
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.set);
        EXPECT_EQ(s->value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
    }
    // Drops what the cases above reported. The last one left the value at 2, so the first
    // SetValue(3) is a real change and the second is not.
    reported.clear();
    s->SetValue(3);
    s->SetValue(3);
    EXPECT_EQ(reported, (std::vector<float>{3}));  // only changes are reported

    // The fill shows the value; a drag sets it.
    s->SetRange(0, 10);
    s->SetValue(5);
    EXPECT_NEAR(s->fillRect->canvasRect().width, 500, 0.01f);
    FingerDown(Screen({240, 0}));  // 74 % along the track
    // (240 + 500) / 1000 is 0.74, or 7.4 on a range of 10, and whole numbers are still on from the
    // last case.
    EXPECT_EQ(s->value(), 7);
    s->SetInteractable(false);
    // The finger is still down from before the slider was disabled; if the drag still counted,
    // this point would give 1.
    FingerMove(Screen({-400, 0}));
    EXPECT_EQ(s->value(), 7);
}

TEST_F(WidgetTest, ProgressBarMovesAtItsOwnSpeed) {
    Entity* e = Element("bar", {0, 0}, {400, 40});
    auto* img = e->GetComponent<UiImage>();
    auto* bar = e->AddComponent<ProgressBar>();
    bar->fill = img;
    StepFrames(1);
    EXPECT_EQ(img->type(), UiImage::Type::Filled);
    bar->SetValue(0.5f);
    EXPECT_EQ(img->fillAmount(), 0.5f);  // no transition: at once

    bar->transitionSpeed = 2;  // the whole bar in half a second
    bar->SetValue(1);
    StepSeconds(0.1f);
    // 0.5 plus 2 per second for 0.1 s is 0.7; the tolerance equals 0.02 s of travel, as time
    // advances in whole frames.
    EXPECT_NEAR(img->fillAmount(), 0.7f, 0.04f);
    StepSeconds(0.3f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    bar->SetValue(1.5f);  // clamped
    EXPECT_EQ(bar->value(), 1.0f);
}

TEST_F(WidgetTest, ScrollbarDragsItsHandle) {
    Entity* e = Element("scroll", {0, 0}, {1000, 50});
    Entity* area = CreateUiElement(e, "area");
    area->GetComponent<RectTransform>()->StretchToParent();
    Entity* handle = Element(area, "handle", {0, 0}, {0, 0});
    auto* sb = e->AddComponent<Scrollbar>();
    sb->handleRect = handle->GetComponent<RectTransform>();
    auto* hrt = handle->GetComponent<RectTransform>();
    hrt->SetSizeDelta({0, 0});
    sb->SetSize(0.2f);
    sb->SetValue(0);
    {
        Rect r = hrt->canvasRect();
        // The track runs from 460 to 1460, and a size of 0.2 makes the handle 200 wide, flush with
        // the left end at value 0.
        EXPECT_NEAR(r.x, 460, 0.01f);
        EXPECT_NEAR(r.width, 200, 0.01f);
    }
    // Grab the handle 50 units right of its centre and drag 400 right: the centre moves 400.
    FingerDown(Screen({-350, 0}));
    EXPECT_EQ(sb->value(), 0.0f);
    FingerMove(Screen({50, 0}));
    // The handle can travel 1000 - 200 = 800 units, so a drag of 400 is half the range.
    EXPECT_NEAR(sb->value(), 0.5f, 1e-3f);
    FingerUp(Screen({50, 0}));
    StepFrames(1);
    // A press on the track jumps the handle under the finger.
    FingerDown(Screen({400, 0}));
    // The handle spans -100 to 100 here, so 400 is on the bare track. Centring it there puts its
    // right edge at 500, the end of the track.
    EXPECT_NEAR(sb->value(), 1.0f, 1e-3f);
    FingerUp(Screen({400, 0}));
    sb->SetNumberOfSteps(3);
    sb->SetValue(0.3f);
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    EXPECT_EQ(sb->value(), 0.5f);
}

}  // namespace
