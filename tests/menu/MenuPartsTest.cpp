/*
 * Exercises small menu components one at a time: each test builds the few entities it needs, hands
 * the component its references through public fields, and reads back the scroll value, scale,
 * alpha or colours it produced. Pointer events are delivered by calling the handlers directly, so
 * no input or interface module is added here. Animation advances through the frame and second
 * steps, which makes the order wire, step, check matter. The snap point calculation is static and
 * is checked without a scene object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "menu/ButtonAnimBigSmall.h"
#include "menu/ChangeColorBG.h"
#include "menu/ControlBackgroundColor.h"
#include "menu/PopUpCheckShardControl.h"
#include "menu/SnapScroller.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiImage.h"
#include "support/TestApp.h"

namespace {

class MenuPartsTest : public testing_support::AppFixture {
protected:
    // Asks for a canvas on each call, so a test that needs siblings under one canvas keeps the
    // returned entity.
    engine::Entity* Canvas() { return engine::CreateCanvas(scene(), "Canvas")->entity(); }
};

TEST_F(MenuPartsTest, SwipeSnapPointsAreEvenlySpacedAndOneChildIsSafe) {
    struct Case {
        int children;
        std::vector<float> points;
    };
    // Points run from 0 to 1 with a gap of 1 / (children - 1): five children give 1 / 4 = 0.25.
    // One child would make that divisor zero, so its expected result is the single point 0.
    const Case cases[] = {{0, {}}, {1, {0}}, {2, {0, 1}}, {5, {0, 0.25f, 0.5f, 0.75f, 1}}};
    // Starts longer than any expected result and is reused between cases, so leftover nines or
    // appended points would fail the comparison.
    std::vector<float> out{9, 9, 9, 9, 9, 9, 9};
    for (const Case& c : cases) {
        SnapScroller::SnapPoints(c.children, out);
        EXPECT_EQ(out, c.points) << c.children << " children";
    }
}

TEST_F(MenuPartsTest, ReleasedSwipeCreepsToTheNearSnapPointOnly) {
    engine::Entity* root = Canvas();
    engine::Entity* chooser = engine::CreateUiElement(root, "Chooser");
    for (int i = 0; i < 3; ++i) engine::CreateUiElement(chooser, "Card");
    auto* bar = engine::CreateUiElement(root, "Bar")->AddComponent<engine::Scrollbar>();
    auto* swipe = chooser->AddComponent<SnapScroller>();
    swipe->scrollbar_ = bar;
    struct Case {
        float from, after;  // after one frame
    };
    // Snap points 0, 0.5, 1: within 0.1 of one the value moves a tenth of the way; elsewhere it stays.
    for (const Case c : {Case{0.55f, 0.545f}, Case{0.92f, 0.928f}, Case{0.3f, 0.3f}, Case{0.05f, 0.045f}}) {
        // Each case sets its own start, independent of the last. From 0.92 the distance to 1 is
        // 0.08, and a tenth of it gives 0.928; 0.3 is 0.2 from the nearest point, so it stays.
        bar->SetValue(c.from);
        StepFrames(1);
        EXPECT_NEAR(bar->value(), c.after, 1e-5f) << "from " << c.from;
    }
    EXPECT_EQ(swipe->pos, (std::vector<float>{0, 0.5f, 1}));
}

TEST_F(MenuPartsTest, PointedButtonGrowsAndShrinksOnTheRealClock) {
    engine::Entity* btn = engine::CreateUiElement(Canvas(), "Btn");
    auto* anim = btn->AddComponent<ButtonAnimBigSmall>();
    StepFrames(1);
    engine::Time::timeScale = 0;  // a paused game still answers the pointer
    engine::PointerEventData e;
    anim->OnPointerEnter(e);
    StepFrames(3);
    EXPECT_NEAR(btn->transform().localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(btn->transform().localScale().z, 1.1f, 1e-4f);
    anim->OnPointerExit(e);
    StepFrames(3);
    EXPECT_NEAR(btn->transform().localScale().x, 1.0f, 1e-4f);
    // The time scale is static and must be put back. The checks above are EXPECTs, which carry on
    // after a failure, so this line is still reached.
    engine::Time::timeScale = 1;
}

TEST_F(MenuPartsTest, HeldJoystickDimsItsBackgroundAndReleaseRestoresIt) {
    engine::Entity* root = Canvas();
    engine::Entity* stick = engine::CreateUiElement(root, "Joystick");
    auto* control = stick->AddComponent<ControlBackgroundColor>();
    std::vector<engine::UiImage*> images;
    for (int i = 0; i < 2; ++i) {
        images.push_back(engine::CreateUiElement(stick, "Bg")->AddComponent<engine::UiImage>());
        control->bgJoystick.emplace_back(images.back());
    }
    engine::PointerEventData e;
    control->OnPointerDown(e);
    // These two steps bracket the fade: it must be unfinished at 0.1 s and complete by 0.1 + 0.15
    // = 0.25 s.
    StepSeconds(0.1f);
    for (auto* img : images) EXPECT_GT(img->alpha(), 0.3f);  // fading, not cut
    StepSeconds(0.15f);
    for (auto* img : images) EXPECT_NEAR(img->alpha(), 0.2f, 1e-4f);
    control->OnPointerUp(e);
    StepSeconds(0.25f);
    for (auto* img : images) EXPECT_NEAR(img->alpha(), 1.0f, 1e-4f);
}

TEST_F(MenuPartsTest, BackgroundParticlesAllTakeTheOneRampPicked) {
    engine::Entity* holder = scene().CreateEntity("Background");
    auto* colours = holder->AddComponent<ChangeColorBG>();
    // The ramps differ in their first colour and share their last, so evaluating at 0 tells which
    // one was applied.
    const engine::ColorGradient ramps[] = {{engine::Color(1, 0, 0, 1), engine::Color(0, 0, 0, 0)},
                                           {engine::Color(0, 1, 0, 1), engine::Color(0, 0, 0, 0)},
                                           {engine::Color(0, 0, 1, 1), engine::Color(0, 0, 0, 0)}};
    colours->colors.assign(std::begin(ramps), std::end(ramps));
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 3; ++i) {
        systems.push_back(scene().CreateEntity("Motes")->AddComponent<engine::ParticleSystem>());
        colours->particlesBG.emplace_back(systems.back());
    }
    StepFrames(1);
    // Any of the three picks is accepted. These are ASSERTs because the index is used on the array
    // next, where a bad value would read out of bounds.
    ASSERT_GE(colours->chosen(), 0);
    ASSERT_LT(colours->chosen(), 3);
    const engine::Color picked = ramps[colours->chosen()].Evaluate(0);
    for (auto* ps : systems) {
        EXPECT_EQ(ps->main().colorOverLifetime.Evaluate(0), picked);
        // Here a and b are whole colours, the two ends of the start colour, not alpha and blue
        // channels.
        EXPECT_EQ(ps->main().startColor.a, engine::Color::white());
        EXPECT_EQ(ps->main().startColor.b, engine::Color::black());
    }
}

TEST_F(MenuPartsTest, ShardHintPopsInElasticallyAndClosesItself) {
    engine::Entity* pop = engine::CreateUiElement(Canvas(), "PopUp");
    engine::Entity* box = engine::CreateUiElement(pop, "Box");
    box->transform().SetLocalScale({0, 0, 1});
    auto* control = pop->AddComponent<PopUpCheckShardControl>();
    control->popRect = box->GetComponent<engine::RectTransform>();
    // Sampled mid-animation, while the scale is past its target; by 0.12 + 0.25 = 0.37 s it must
    // have settled at 1.
    StepSeconds(0.12f);
    EXPECT_GT(box->transform().localScale().x, 1.0f);  // the elastic overshoot
    StepSeconds(0.25f);
    EXPECT_NEAR(box->transform().localScale().x, 1.0f, 1e-4f);
    // No frame is stepped before the check, so the popup has to be inactive as soon as this call
    // returns.
    control->closePop();
    EXPECT_FALSE(pop->activeSelf());
}

}  // namespace
