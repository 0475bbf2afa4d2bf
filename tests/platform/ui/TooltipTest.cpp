/*
 * Drives tooltips through injected finger and mouse input and inspects the panel that appears
 * under the canvas. A press shows the panel at once and a hover shows it after a delay; the tests
 * then check its text, its place relative to the pointer, how it closes and that touches pass
 * through it.
 */
#include <gtest/gtest.h>

#include "platform/ui/Tooltip.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiText.h"

using namespace engine;

namespace {

struct TooltipTest : test_ui::UiFixture {
    // Looked up by name on each call and null while no such child exists; PanelShown tests for
    // that first, and the tests assert PanelShown before they dereference the panel.
    Entity* Panel() { return canvas->entity()->FindChild("TooltipPanel"); }
    bool PanelShown() { return Panel() && Panel()->activeSelf(); }
};

TEST_F(TooltipTest, FingerPressShowsTheTextUntilRelease) {
    Entity* icon = Element("icon", {0, -200}, {120, 120});
    auto* tip = icon->AddComponent<Tooltip>();
    tip->SetText("Freezing shots", "x2");
    FingerDown(Screen({0, -200}));
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Panel()->FindChild("Left")->GetComponent<UiText>()->text(), "Freezing shots");
    EXPECT_EQ(Panel()->FindChild("Right")->GetComponent<UiText>()->text(), "x2");
    // Above the finger and on the canvas.
    Rect r = Panel()->GetComponent<RectTransform>()->canvasRect();
    EXPECT_GT(r.y, 540 - 200);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.xMax(), 1920);
    FingerUp(Screen({0, -200}));
    EXPECT_FALSE(PanelShown());
}

TEST_F(TooltipTest, MouseHoverShowsAfterTheDelayAndHideAllCloses) {
    Entity* icon = Element("icon", {900, 500}, {100, 100});  // top-right corner of the canvas
    auto* tip = icon->AddComponent<Tooltip>();
    tip->SetText("A rather long description of what this perk does to every shot");
    MouseMove(Screen({900, 500}));
    StepSeconds(tip->hoverDelay / 2);
    EXPECT_FALSE(PanelShown());
    // One and a half delays have now passed since the pointer moved.
    StepSeconds(tip->hoverDelay);
    ASSERT_TRUE(PanelShown());
    // No room above: it opens below the pointer, pushed inside the canvas.
    Rect r = Panel()->GetComponent<RectTransform>()->canvasRect();
    // The pointer is at height 540 + 500 = 1040, so the panel's top may not rise above it.
    EXPECT_LE(r.yMax(), 1080 - 40);
    EXPECT_LE(r.xMax(), 1920.5f);
    Tooltip::HideAll();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(tip->isShowing());
}

TEST_F(TooltipTest, OpenPanelDoesNotCatchTouches) {
    Button* under = MakeButton("under", {0, 150}, {1200, 500});
    int clicks = 0;
    under->onClick.AddListener([&] { ++clicks; });
    Entity* icon = Element("icon", {0, -100}, {100, 100});
    icon->AddComponent<Tooltip>()->SetText("Hint");
    FingerDown(Screen({0, -100}), 1);
    ASSERT_TRUE(PanelShown());
    Rect r = Panel()->GetComponent<RectTransform>()->canvasRect();
    // Screen takes offsets from the centre, hence the subtraction of (960, 540). Finger 1 still
    // holds the panel open while finger 2 taps its middle; a panel that caught touches would leave
    // clicks at 0.
    Tap(Screen({r.center().x - 960, r.center().y - 540}), 2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
