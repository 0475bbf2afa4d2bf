/*
 * Drives touches and mouse input through the UI and checks which element receives each pointer
 * event and in what order. Positions are given in canvas units around the centre and turned into
 * screen points by Screen before they are injected. A probe component writes down the raw event
 * sequence, while the other tests count button clicks to check bubbling, draw order, listeners,
 * disabled widgets and padded hit areas. The last test holds a button down to watch its pressed
 * look come and go. Frames must run between input and check, because the events are handed out as
 * frames are stepped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFixture.h"

using namespace engine;

namespace {

// Implements the five pointer handlers and joins their names with commas, so a whole gesture
// compares as one string, such as "enter,down,up,click,exit".
struct PointerProbe : Component,
                      IPointerEnterHandler,
                      IPointerExitHandler,
                      IPointerDownHandler,
                      IPointerUpHandler,
                      IPointerClickHandler {
    std::string log;
    void Note(const char* what) { log += log.empty() ? what : std::string(",") + what; }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
};

struct PointerEventsTest : test_ui::UiFixture {};

TEST_F(PointerEventsTest, TouchesAndMouseGiveTheRightEvents) {
    // The element covers canvas (-100..100, -50..50) around the centre.
    const Vector2 on{0, 0}, off{400, 0};
    struct Case {
        const char* name;
        // The two points passed in are already screen points, unlike the canvas positions of the
        // same names above.
        std::function<void(PointerEventsTest&, Vector2 on, Vector2 off)> act;
        const char* expected;
    };
    // A touch has no hover once the finger is lifted, so a tap ends with an exit. The mouse cases
    // get theirs only when the pointer moves off or leaves the window.
    const std::vector<Case> cases = {
        {"tap", [](PointerEventsTest& t, Vector2 a, Vector2) { t.Tap(a); }, "enter,down,up,click,exit"},
        {"press, slide off, release",
         [](PointerEventsTest& t, Vector2 a, Vector2 b) {
             // The pressed element still gets its up after the finger has left it, so it can end
             // its pressed state, but a release elsewhere is no click.
             t.FingerDown(a);
             t.FingerMove(b);
             t.FingerUp(b);
             t.Frames(1);
         },
         "enter,down,exit,up"},
        {"press elsewhere, slide on, release",
         [](PointerEventsTest& t, Vector2 a, Vector2 b) {
             // The press began elsewhere, so the target is only entered and left: no down, and
             // therefore no up or click.
             t.FingerDown(b);
             t.FingerMove(a);
             t.FingerUp(a);
             t.Frames(1);
         },
         "enter,exit"},
        {"mouse hovers over and away",
         [](PointerEventsTest& t, Vector2 a, Vector2 b) {
             t.MouseMove(b);
             // The same position is sent twice to show that staying inside does not repeat the
             // enter.
             t.MouseMove(a);
             t.MouseMove(a);
             t.MouseMove(b);
         },
         "enter,exit"},
        {"mouse leaves the window",
         [](PointerEventsTest& t, Vector2 a, Vector2) {
             t.MouseMove(a);
             // No move comes with this event, so the hover has to end on the window event alone.
             Input::Inject(test_input::Window(SDL_WINDOWEVENT_LEAVE));
             t.Frames(1);
         },
         "enter,exit"},
        {"mouse click stays hovered until it leaves",
         [](PointerEventsTest& t, Vector2 a, Vector2 b) {
             t.MouseMove(a);
             t.MouseButton(a, true);
             t.MouseButton(a, false);
             t.MouseMove(b);
         },
         "enter,down,up,click,exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new element and so an empty log. The old one is destroyed and a frame
        // run first, so that it cannot take the next case's events at the same place.
        Entity* e = Element("target", {0, 0}, {200, 100});
        auto* probe = e->AddComponent<PointerProbe>();
        c.act(*this, Screen(on), Screen(off));
        EXPECT_EQ(probe->log, c.expected);
        Destroy(e);
        StepFrames(1);
    }
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestAnswer) {
    // A label on a button: the label is hit, the button answers.
    Button* button = MakeButton("button", {0, 0}, {300, 120});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The label covers the tapped centre and has no handler of its own, so the click has to travel
    // up to its parent.
    Element(button->entity(), "label", {0, 0}, {200, 60});
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, TopElementTakesTheTouchAndNothingPassesThrough) {
    Button* below = MakeButton("below", {0, 0}, {400, 400});
    Button* above = MakeButton("above", {0, 0}, {200, 200});  // a later sibling draws on top
    // A canvas made earlier but sorted higher still wins.
    Canvas* overlay = CreateCanvas(scene(), "Overlay", 5);
    Entity* popup = CreateUiElement(overlay->entity(), "popup", {300, 0}, {100, 100});
    popup->AddComponent<UiImage>();
    Button* popupButton = popup->AddComponent<Button>();
    // Made last and at the popup's exact place, so going by creation order would pick this one.
    // The overlay's sort order must decide instead.
    Button* underPopup = MakeButton("underPopup", {300, 0}, {100, 100});

    int belowClicks = 0, aboveClicks = 0, popupClicks = 0, underClicks = 0;
    below->onClick.AddListener([&] { ++belowClicks; });
    above->onClick.AddListener([&] { ++aboveClicks; });
    popupButton->onClick.AddListener([&] { ++popupClicks; });
    underPopup->onClick.AddListener([&] { ++underClicks; });

    Tap(Screen({0, 0}));
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // At 150 the point is outside the upper button, which reaches 100 from the centre, and inside
    // the lower one, which reaches 200.
    Tap(Screen({150, 150}));  // only the lower one is there
    EXPECT_EQ(belowClicks, 1);
    Tap(Screen({300, 0}));
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(underClicks, 0);

    // Game code asks whether a finger is the UI's.
    FingerDown(Screen({0, 0}), 4);
    FingerDown(Screen({-800, -400}), 5);
    // PointerOverUI is asked with the id that Input reports for the touch, not with the 4 and 5
    // used to inject it.
    EXPECT_TRUE(EventSystem::PointerOverUI(Input::FindTouch(0)->fingerId));
    EXPECT_FALSE(EventSystem::PointerOverUI(Input::FindTouch(1)->fingerId));
    // A finger that pressed a widget stays the UI's when it slides off.
    FingerMove(Screen({-800, 0}), 4);
    EXPECT_TRUE(EventSystem::PointerOverUI(Input::FindTouch(0)->fingerId));
}

TEST_F(PointerEventsTest, ListenersAddedAndRemoved) {
    Button* b = MakeButton("b", {0, 0}, {200, 100});
    int a = 0, c = 0;
    b->onClick.AddListener([&] { ++a; });
    // The returned id is kept because it is what removes this one listener later; the first then
    // runs alone, taking the count from 2 to 3.
    int second = b->onClick.AddListener([&] { ++a; });
    Tap(Screen({0, 0}));
    EXPECT_EQ(a, 2);
    EXPECT_TRUE(b->onClick.RemoveListener(second));
    Tap(Screen({0, 0}));
    EXPECT_EQ(a, 3);
    // Replacing the action: exactly the new one runs, once per click.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { ++c; });
    Tap(Screen({0, 0}));
    Tap(Screen({0, 0}));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 2);
}

TEST_F(PointerEventsTest, NonInteractableButtonsIgnoreClicks) {
    Button* b = MakeButton("b", {0, 0}, {200, 100});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->state(), Selectable::State::Disabled);

    // The button's own switch is on again, so the next ignored tap is due to the group on the
    // canvas above it.
    b->SetInteractable(true);
    auto* group = canvas->entity()->AddComponent<CanvasGroup>();
    group->interactable = false;  // a whole panel switched off
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    // A group that does not block raycasts lets the touch reach what is below.
    Button* back = MakeButton("back", {0, 0}, {400, 400});
    // It was made last and would be drawn over b. As first sibling it lies beneath, so it can be
    // reached only when b lets the touch through.
    back->transform()->SetAsFirstSibling();
    int backClicks = 0;
    back->onClick.AddListener([&] { ++backClicks; });
    b->entity()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(Screen({0, 0}));
    // The count stays at 1 from the tap before: b is still interactable but is no longer hit.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(PointerEventsTest, HitPaddingGrowsTheTouchTarget) {
    Button* b = MakeButton("b", {0, 0}, {100, 100});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Tap(Screen({80, 0}));
    EXPECT_EQ(clicks, 0);
    // The button reaches 50 from its centre, so a tap at 80 misses by 30. Padding of 40 moves the
    // edge to 90 and the same tap hits.
    b->entity()->GetComponent<UiImage>()->SetHitPadding(40);
    Tap(Screen({80, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, PressedButtonShowsItsTransitionAndRecovers) {
    struct Case {
        Selectable::Transition transition;
        Color pressedTint;
        float pressedScale;
    };
    Selectable::ColorBlock colors;
    // Each case also expects the other effect to be absent: the tint case keeps scale 1, and the
    // scale case keeps a white tint.
    for (const Case& c : {Case{Selectable::Transition::ColorTint, colors.pressed, 1.0f},
                          Case{Selectable::Transition::Scale, Color::white(), 0.9f}}) {
        Button* b = MakeButton("b", {0, 0}, {200, 100});
        b->transition = c.transition;
        auto* img = b->entity()->GetComponent<UiImage>();
        Time::timeScale = 0;  // transitions run on real time: a paused game still answers
        FingerDown(Screen({0, 0}));
        // The transition must have finished by now, since the tint is compared exactly.
        StepSeconds(0.2f);
        EXPECT_EQ(b->state(), Selectable::State::Pressed);
        EXPECT_EQ(img->tint(), c.pressedTint);
        EXPECT_NEAR(b->transform()->localScale().x, c.pressedScale, 1e-4f);
        EXPECT_EQ(img->color(), Color::white());  // the game's own colour is left alone
        FingerUp(Screen({0, 0}));
        StepSeconds(0.2f);
        EXPECT_EQ(img->tint(), Color::white());
        EXPECT_NEAR(b->transform()->localScale().x, 1.0f, 1e-4f);
        // The time scale is global, so it has to be put back or whatever runs next would start
        // paused.
        Time::timeScale = 1;
        Destroy(b->entity());
        StepFrames(1);
    }
}

}  // namespace
