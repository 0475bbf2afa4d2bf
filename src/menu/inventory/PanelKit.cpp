/*
 * Creates the entities and components that menu panels are assembled from. Element and Stretched
 * make bare boxes, one of fixed size and one following its parent; the other builders add an
 * image, text or button and return that component, so callers can adjust it further. Framed works
 * on an entity passed in, which lets PillButton frame a box it has already placed.
 */
#include "menu/inventory/PanelKit.h"

#include "menu/ButtonAnimBigSmall.h"
#include "menu/MenuArt.h"
#include "platform/Entity.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

using engine::Color;
using engine::Entity;
using engine::Vector2;

namespace panel_kit {

// The extern declarations in the header make these constants visible elsewhere; a plain
// namespace-scope const would stay private to this file.
const Color kGold{0.98f, 0.72f, 0.2f, 1};
const Color kInk{0.06f, 0.05f, 0.09f, 1};

Entity* Element(Entity* parent, const char* name, Vector2 pos, Vector2 size, Vector2 anchor, Vector2 pivot) {
    Entity* e = engine::CreateUiElement(parent, name, pos, size);
    auto* rt = e->GetComponent<engine::RectTransform>();
    // Both anchors sit on one point, so the box keeps its given size when the parent is resized.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    return e;
}

Entity* Stretched(Entity* parent, const char* name) {
    Entity* e = engine::CreateUiElement(parent, name);
    e->GetComponent<engine::RectTransform>()->StretchToParent();
    return e;
}

engine::UiImage* Picture(Entity* parent, const char* name, Vector2 pos, Vector2 size, const engine::Sprite& s) {
    auto* img = Element(parent, name, pos, size)->AddComponent<engine::UiImage>();
    img->SetSprite(s);
    // Decoration only, so it must not catch taps meant for a control under it.
    img->raycastTarget = false;
    return img;
}

engine::UiImage* Framed(Entity* e, const engine::Sprite& s, float border) {
    auto* img = e->AddComponent<engine::UiImage>();
    img->SetSprite(s);
    img->SetType(engine::UiImage::Type::Sliced);
    img->border = {border, border, border, border};
    return img;
}

engine::UiText* Label(Entity* parent, const char* name, const std::string& text, Vector2 pos, Vector2 size,
                      float fontSize, Color color, engine::TextAnchor align) {
    auto* t = Element(parent, name, pos, size)->AddComponent<engine::UiText>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->SetColor(color);
    // Sizes from 60 up get the heavier outline; a caption of size 42 gets 3.
    t->outlineWidth = fontSize >= 60 ? 5 : 3;
    t->outlineColor = kInk;
    t->alignment = align;
    return t;
}

engine::Button* PillButton(Entity* parent, const char* name, const std::string& caption, Vector2 pos, Vector2 size,
                           int wave, Vector2 anchor, Vector2 pivot) {
    Entity* e = Element(parent, name, pos, size, anchor, pivot);
    Framed(e, MenuArt::ButtonPill(wave), MenuArt::kPillBorder)->SetHitPadding(12);
    auto* b = e->AddComponent<engine::Button>();
    e->AddComponent<ButtonAnimBigSmall>();
    // Caption box and font follow the pill: 300 by 100 gives a 270 by 84 label at size 42. The
    // font depends on the height alone, so a long caption needs a wider pill.
    Label(e, "Label", caption, {}, {size.x - 30, size.y - 16}, size.y * 0.42f);
    return b;
}

engine::Button* IconButton(Entity* parent, const char* name, Vector2 pos, Vector2 size, const engine::Sprite& s) {
    Entity* e = Element(parent, name, pos, size);
    auto* img = e->AddComponent<engine::UiImage>();
    img->SetSprite(s);
    img->SetHitPadding(16);
    auto* b = e->AddComponent<engine::Button>();
    e->AddComponent<ButtonAnimBigSmall>();
    return b;
}

}  // namespace panel_kit
