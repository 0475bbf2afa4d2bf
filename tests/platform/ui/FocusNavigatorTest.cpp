// Focus navigation driven by scripted key and pad events through the engine's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputEvents.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Slider.h"
#include "UiFixture.h"

using engine::Entity;
using engine::FocusNavigator;
using engine::NavigationHint;
using engine::Vector2;

namespace {

// Key and Pad each play one complete press, and clicks gathers the names of pressed buttons in
// order, so one comparison checks both which widgets answered and how often.
struct FocusNavigatorTest : test_ui::UiFixture {
    FocusNavigator& nav() { return engine::UiSystem::current()->navigator(); }

    // The frames between the two events are the time the key is held. The last frame lets the
    // release be seen before the next call, so pressing the same key twice gives two separate
    // presses.
    void Key(SDL_Scancode sc, int holdFrames = 1) {
        engine::Input::Inject(test_input::Key(sc, true));
        Frames(holdFrames);
        engine::Input::Inject(test_input::Key(sc, false));
        Frames(1);
    }
    void Pad(SDL_GameControllerButton b, int holdFrames = 1) {
        engine::Input::Inject(test_input::PadButton(b, true));
        Frames(holdFrames);
        engine::Input::Inject(test_input::PadButton(b, false));
        Frames(1);
    }
    // With no focus this gives an empty string, so a failed comparison prints names instead of
    // dereferencing null.
    std::string Focused() {
        Entity* f = nav().focused();
        return f ? f->name() : "";
    }
    // A button that counts its clicks.
    engine::Button* Counted(Entity* parent, const std::string& name, Vector2 pos, Vector2 size = {200, 100}) {
        Entity* e = Element(parent, name, pos, size);
        auto* b = e->AddComponent<engine::Button>();
        // The name is captured by value because the parameter may refer to a temporary that is
        // gone by the time of the click.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(FocusNavigatorTest, ArrowsWasdAndThePadMoveSpatiallyAndSubmitClicks) {
    // A 3x3 grid with the middle row shifted a little, so "nearest in the direction" matters.
    const char* names[3][3] = {{"TL", "TM", "TR"}, {"ML", "MM", "MR"}, {"BL", "BM", "BR"}};
    // Columns are 400 apart and rows 300. The middle row sits 60 to the right, so MM is at (60, 0)
    // and MR at (460, 0), while TM is at (0, 300).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Counted(canvas->entity(), names[r][c], {-400.0f + 400.0f * c + (r == 1 ? 60.0f : 0.0f), 300.0f - 300.0f * r});
    Frames(30);
    EXPECT_EQ(Focused(), "TL");  // no primary: the top-left widget
    EXPECT_FALSE(nav().ringVisible()) << "no key used yet";

    struct Step {
        SDL_Scancode key;
        const char* expect;
    };
    // Going down from TM at x 0 picks MM, 60 to the side, over ML, 340 to the side. The second UP
    // starts in the top row and must stay on TM: focus does not wrap round.
    const Step steps[] = {{SDL_SCANCODE_RIGHT, "TM"}, {SDL_SCANCODE_DOWN, "MM"}, {SDL_SCANCODE_D, "MR"},
                          {SDL_SCANCODE_S, "BR"},     {SDL_SCANCODE_A, "BM"},    {SDL_SCANCODE_W, "MM"},
                          {SDL_SCANCODE_UP, "TM"},    {SDL_SCANCODE_UP, "TM"},   {SDL_SCANCODE_LEFT, "TL"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.expect) << SDL_GetScancodeName(s.key);
    }
    EXPECT_TRUE(nav().ringVisible());
    Key(SDL_SCANCODE_RETURN);
    Key(SDL_SCANCODE_SPACE);
    // The walk ended on TL, and Return and Space each click it once.
    EXPECT_EQ(clicks, (std::vector<std::string>{"TL", "TL"}));

    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "ML");
    engine::Input::Inject(test_input::PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32000));
    Frames(1);
    // The stick has to go back to the centre, or it would still count as held and could move the
    // focus again.
    engine::Input::Inject(test_input::PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Frames(1);
    EXPECT_EQ(Focused(), "MM");
    Pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks.back(), "MM");

    // The mouse hides the ring; the focus follows what it points at.
    MouseMove(Screen({460, -300}));
    EXPECT_FALSE(nav().ringVisible());
    // The pointer at (460, -300) is inside BR, which spans x 300 to 500, so LEFT goes to BM. From
    // MM, the last focus set by the pad, it would have gone to ML.
    Key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Focused(), "BM") << "keys go on from the widget under the mouse";
}

TEST_F(FocusNavigatorTest, OnlyTheFrontPanelTakesFocusAndCancelClosesIt) {
    Counted(canvas->entity(), "MenuA", {-300, 0});
    Counted(canvas->entity(), "MenuB", {300, 0});
    Frames(1);
    Key(SDL_SCANCODE_RIGHT);
    // MenuB is not the widget focused by default, so the check after the panel closes can tell a
    // remembered focus from a fresh choice.
    ASSERT_EQ(Focused(), "MenuB");

    // A panel: a full-screen dimming layer with its own buttons.
    Entity* panel = Element("Panel", {}, {});
    panel->GetComponent<engine::RectTransform>()->StretchToParent();
    Counted(panel, "Close", {0, 350}, {100, 100})->entity()->AddComponent<NavigationHint>()->back = true;
    Counted(panel, "Left", {-200, -100});
    // Close is the topmost widget of the panel, so it is the primary hint and not the reading
    // order that puts the focus on Ok.
    Counted(panel, "Ok", {200, -100})->entity()->AddComponent<NavigationHint>()->primary = true;
    // A clickable element off screen (a panel still sliding in) takes no focus.
    Counted(panel, "Away", {3000, -100});
    // One frame is enough for the focus to move to the panel, but not for the panel to accept a
    // press.
    Frames(1);
    EXPECT_EQ(Focused(), "Ok");
    Key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(clicks.empty()) << "a panel that has just come up takes no press (a jump mashed as it appears)";
    Frames(20);
    Key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
    clicks.clear();
    // Away lies straight to the right and MenuB is up and to the right at (300, 0), so a search
    // that let either in would leave Ok.
    for (SDL_Scancode k : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN})
        Key(k);
    EXPECT_EQ(Focused(), "Ok") << "nothing of the menu beneath, nothing off screen";
    Key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Focused(), "Left");
    // rfind with position 0 matches only at the start of the name, so a result of 0 means the name
    // begins with "Menu".
    for (auto e : nav().candidates()) EXPECT_NE(e->name().rfind("Menu", 0), 0u) << e->name();
    Key(SDL_SCANCODE_UP);
    EXPECT_EQ(Focused(), "Close");
    // This leaves Close, so the cancel presses below must find the back widget by its hint and not
    // by the focus. The reopening check at the end expects the focus to be on Left from here.
    Key(SDL_SCANCODE_DOWN);

    // Escape, Backspace and B press the panel's back widget.
    Key(SDL_SCANCODE_ESCAPE);
    Key(SDL_SCANCODE_BACKSPACE);
    Pad(SDL_CONTROLLER_BUTTON_B);
    // Close only records its click here, so the panel stays open and takes all three presses.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Close", "Close"}));

    panel->SetActive(false);
    Frames(1);
    EXPECT_EQ(Focused(), "MenuB") << "closing the panel gives the focus back";
    panel->SetActive(true);
    Frames(1);
    EXPECT_EQ(Focused(), "Left") << "and opening it again finds it where it was";
}

TEST_F(FocusNavigatorTest, ALostOrDisabledWidgetHandsFocusToItsNeighbourAndSkipIsHonoured) {
    // The button is above and to the left of A, so without the skip hint it would be the first
    // choice.
    Entity* hud = Element("Hud", {-700, 400}, {100, 100});
    hud->AddComponent<engine::Button>();
    hud->AddComponent<NavigationHint>()->skip = true;
    engine::Button* a = Counted(canvas->entity(), "A", {-300, 0});
    Counted(canvas->entity(), "B", {0, 0});
    Counted(canvas->entity(), "C", {600, 0});
    Frames(1);
    EXPECT_EQ(Focused(), "A") << "the skipped heads-up button is not in the reading order";
    Key(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(Focused(), "B");
    engine::Entity* b = nav().focused();
    // A is 300 away from B and C is 600 away, so A is the nearest.
    b->GetComponent<engine::Button>()->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(Focused(), "A") << "the nearest widget takes over";
    // B is still disabled and the heads-up button is skipped, which leaves C alone.
    a->entity()->SetActive(false);
    Frames(1);
    EXPECT_EQ(Focused(), "C");
}

TEST_F(FocusNavigatorTest, HeldKeysRepeatAndSlidersStepByLeftAndRight) {
    Entity* e = Element("Volume", {0, 200}, {600, 60});
    auto* slider = e->AddComponent<engine::Slider>();
    slider->SetValueWithoutNotify(0.5f);
    Counted(canvas->entity(), "Below", {0, -100});
    e->AddComponent<NavigationHint>()->primary = true;
    Frames(1);
    ASSERT_EQ(Focused(), "Volume");

    Key(SDL_SCANCODE_RIGHT);
    EXPECT_NEAR(slider->value(), 0.55f, 1e-4f);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    // Held for one second: one step, then a repeat every 0.1 s after 0.4 s: 1 + 6 more.
    Key(SDL_SCANCODE_LEFT, 60);
    // Seven steps of 0.05 take 0.5 down to 0.15. The tolerance is one step either way, for a
    // repeat that falls a frame early or late.
    EXPECT_NEAR(slider->value(), 0.5f - 7 * 0.05f, 0.051f);
    EXPECT_LT(slider->value(), 0.2f);
    // Two seconds would give about 17 steps, or 0.85, far more than what is left, so only clamping
    // can end at exactly 0.
    Key(SDL_SCANCODE_LEFT, 120);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "clamped at the end";
    Key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focused(), "Below") << "up and down still move between widgets";
}

TEST_F(FocusNavigatorTest, CaptureStopsNavigationAndAltReturnDoesNotPress) {
    Counted(canvas->entity(), "A", {-300, 0});
    Counted(canvas->entity(), "B", {300, 0});
    // The wait outlasts the time in which newly shown widgets take no press, so the empty click
    // list below is due to the capture.
    Frames(30);
    nav().SetCaptured(true);
    Key(SDL_SCANCODE_RIGHT);
    Key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(clicks.empty());
    nav().SetCaptured(false);
    // Alt is injected directly because Key would release it again. It has to stay down through the
    // whole Return press, and the frame after it makes sure it is held first.
    engine::Input::Inject(test_input::Key(SDL_SCANCODE_LALT, true));
    Frames(1);
    Key(SDL_SCANCODE_RETURN);
    engine::Input::Inject(test_input::Key(SDL_SCANCODE_LALT, false));
    Frames(1);
    EXPECT_TRUE(clicks.empty()) << "Alt+Enter is the fullscreen switch";
}

}  // namespace
