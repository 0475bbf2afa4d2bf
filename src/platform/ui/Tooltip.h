#pragma once
// A hint shown near the pointer: after the mouse rests on the element for hoverDelay, or at once
// while a finger presses it. The text has a left part and an optional right part (a name and a
// value). One panel per canvas is shared by all tooltips (made on first use, on top of the canvas,
// never catching touches); HideAll closes whatever is open.
#include <string>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Tooltip final : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler {
public:
    const std::string& leftText() const { return left_; }
    const std::string& rightText() const { return right_; }
    void SetText(std::string left, std::string right = {});

    // Real seconds the mouse must rest before the hint shows.
    float hoverDelay = 0.4f;
    // From the pointer to the panel's bottom centre, canvas units.
    Vector2 offset{0, 60};
    float maxWidth = 700;
    float fontSize = 30;
    Color textColor = Color::white();
    Color panelColor{0.08f, 0.08f, 0.12f, 0.92f};
    // When set, the hint stays inside this element's rectangle (a band its screen keeps free for it,
    // so it never covers that screen's other parts), at the pointer's x, wrapped to the band's width.
    EntityRef area;

    bool isShowing() const;
    // Shows this tooltip's text near a screen point (replacing any other open tooltip).
    void Show(Vector2 screen);
    void Hide();
    // Closes every open tooltip.
    static void HideAll();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    // The canvas's shared panel (made when asked to create it).
    Entity* View(bool create) const;
    std::string left_, right_;
    bool hoverPending_ = false;
    float hoverSince_ = 0;
    Vector2 hoverAt_;
    // A screen that reopens under a resting mouse is not a hover: the hint waits for the mouse to move.
    bool waitForMove_ = false;
    Vector2 mouseAtEnable_;
    int pressPointer_ = kNoPointer;
    static constexpr int kNoPointer = -1000;
};

}  // namespace engine
