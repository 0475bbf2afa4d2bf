#pragma once
// A short message that pops up over the screen and fades after a moment: what a refused button says
// ("NOT ENOUGH COINS" over "Level up costs 3000, you have 1200"). One per canvas, drawn over the panels
// and never catching touches. It runs on the real clock, so it also shows over a stopped game (the perk
// roll runs at time scale 0).
#include <string>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/render/Texture.h"

namespace engine {
class CanvasGroup;
class UiImage;
class UiText;
}  // namespace engine

class Toast : public engine::Component {
public:
    static constexpr const char* kName = "Toast";
    static constexpr float kShowTime = 2.4f;
    static constexpr float kFadeTime = 0.3f;
    static constexpr engine::Vector2 kSize{1000, 170};

    // Makes the toast under canvasRoot (hidden until shown), at position from the canvas's centre.
    static Toast* Build(engine::Entity* canvasRoot, int wave, engine::Vector2 position = {0, -120});
    // The toast of the canvas the entity is on (nullptr when that canvas has none).
    static Toast* Of(const engine::Entity* e);
    // Shows the message (replacing one still showing); the body may be empty.
    static void Tell(const engine::Entity* from, const std::string& title, const std::string& body,
                     const engine::Sprite& icon = {});

    void Show(const std::string& title, const std::string& body, const engine::Sprite& icon = {});
    bool showing() const;
    std::string title() const;
    std::string body() const;

    engine::EntityRef panel;
    engine::ComponentRef<engine::UiText> titleText, bodyText;
    engine::ComponentRef<engine::UiImage> iconImage;
    engine::ComponentRef<engine::CanvasGroup> group;

private:
    engine::Routine Run();
    engine::RoutineHandle routine_;
};

// The usual refusal: "NOT ENOUGH COINS" / "Level up costs 3000, you have 1200".
namespace toast_text {
std::string NotEnough(const char* what);
std::string Costs(const std::string& action, int price, int balance);
}  // namespace toast_text
