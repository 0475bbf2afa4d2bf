#pragma once
// Small builders shared by the inventory and upgrade panels: placed elements, framed boxes, labels and
// pill buttons in the menu's look.
#include <string>

#include "platform/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiText.h"

namespace engine {
class Button;
class Entity;
class UiImage;
}  // namespace engine

namespace panel_kit {

engine::Entity* Element(engine::Entity* parent, const char* name, engine::Vector2 pos, engine::Vector2 size,
                        engine::Vector2 anchor = {0.5f, 0.5f}, engine::Vector2 pivot = {0.5f, 0.5f});
engine::Entity* Stretched(engine::Entity* parent, const char* name);
engine::UiImage* Picture(engine::Entity* parent, const char* name, engine::Vector2 pos, engine::Vector2 size,
                         const engine::Sprite& s);
engine::UiImage* Framed(engine::Entity* e, const engine::Sprite& s, float border);
engine::UiText* Label(engine::Entity* parent, const char* name, const std::string& text, engine::Vector2 pos,
                      engine::Vector2 size, float fontSize, engine::Color color = engine::Color::white(),
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A framed pill with a centred caption; the returned button has the menu's press animation.
engine::Button* PillButton(engine::Entity* parent, const char* name, const std::string& caption, engine::Vector2 pos,
                           engine::Vector2 size, int wave, engine::Vector2 anchor = {0.5f, 0.5f},
                           engine::Vector2 pivot = {0.5f, 0.5f});
// An image button (no caption).
engine::Button* IconButton(engine::Entity* parent, const char* name, engine::Vector2 pos, engine::Vector2 size,
                           const engine::Sprite& s);

extern const engine::Color kGold;
extern const engine::Color kInk;

}  // namespace panel_kit
