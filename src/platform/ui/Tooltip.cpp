/*
 * Decides when a hint opens and closes, and sizes and places the panel that shows it. Pointer
 * events either start a hover wait, which Update finishes, or call Show at once. Show finds or
 * builds the panel under the root canvas, fills in this tooltip's style and text, and records this
 * tooltip as the single owner. Hide and isShowing check that owner first, so a tooltip that has
 * been replaced cannot close or claim another's panel.
 */
#include "platform/ui/Tooltip.h"

#include <algorithm>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace engine {
namespace {
constexpr const char* kPanelName = "TooltipPanel";
constexpr float kPadding = 16;
constexpr float kGap = 24;
// The tooltip whose text the panel shows.
ComponentRef<Tooltip>& Owner() {
    static ComponentRef<Tooltip> owner;
    return owner;
}

UiText* MakeLabel(Entity* panel, const char* name, bool right) {
    Entity* e = CreateUiElement(panel, name);
    auto* rt = e->GetComponent<RectTransform>();
    // Equal x anchors pin the label to one side, so its width comes from the size delta; the y
    // anchors stretch it over the panel's height, which is why Show passes a negative height to
    // leave the padding.
    rt->SetAnchors({right ? 1.0f : 0.0f, 0}, {right ? 1.0f : 0.0f, 1});
    rt->SetPivot({right ? 1.0f : 0.0f, 0.5f});
    rt->SetAnchoredPosition({right ? -kPadding : kPadding, 0});
    auto* t = e->AddComponent<UiText>();
    t->alignment = right ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
    return t;
}
}  // namespace

void Tooltip::SetText(std::string left, std::string right) {
    left_ = std::move(left);
    right_ = std::move(right);
    // An open hint is laid out again, since new text can change the panel's size and position.
    if (isShowing()) Show(Input::mousePosition());
}

bool Tooltip::isShowing() const {
    if (Owner().get() != this) return false;
    Entity* v = View(false);
    return v && v->activeSelf();
}

Entity* Tooltip::View(bool create) const {
    RectTransform* rt = entity()->GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!canvas) return nullptr;
    Entity* root = canvas->entity();
    if (Entity* v = root->FindChild(kPanelName)) return v;
    if (!create) return nullptr;
    Scene::Batch batch(*root->scene());
    Entity* panel = CreateUiElement(root, kPanelName);
    // The pivot is the bottom centre, so Show's limits use half the width to either side but the
    // whole height upwards.
    panel->GetComponent<RectTransform>()->SetPivot({0.5f, 0});
    auto* bg = panel->AddComponent<UiImage>();
    bg->raycastTarget = false;
    MakeLabel(panel, "Left", false);
    MakeLabel(panel, "Right", true);
    panel->SetActive(false);
    return panel;
}

void Tooltip::Show(Vector2 screen) {
    Entity* panel = View(true);
    if (!panel) return;
    auto* panelRt = panel->GetComponent<RectTransform>();
    panel->GetComponent<UiImage>()->SetColor(panelColor);
    UiText* texts[2] = {panel->FindChild("Left")->GetComponent<UiText>(),
                        panel->FindChild("Right")->GetComponent<UiText>()};
    const std::string* strings[2] = {&left_, &right_};
    // The band to stay in, in the panel's parent's frame.
    RectTransform* canvasRt = panelRt->parentRect();
    Entity* areaEntity = area.get();
    RectTransform* areaRt =
        areaEntity && areaEntity->activeInHierarchy() ? areaEntity->GetComponent<RectTransform>() : nullptr;
    Rect band;
    if (areaRt && canvasRt) {
        const Rect s = areaRt->screenRect();
        const Vector2 lo = canvasRt->ScreenToLocal({s.x, s.y}), hi = canvasRt->ScreenToLocal({s.xMax(), s.yMax()});
        band = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    // Padding is taken off both sides: a band 500 wide leaves 468 for text, below the default
    // maximum of 700.
    const float wrapWidth = areaRt ? std::min(maxWidth, band.width - 2 * kPadding) : maxWidth;
    Vector2 sizes[2];
    for (int i = 0; i < 2; ++i) {
        UiText* t = texts[i];
        t->SetText(*strings[i]);
        t->fontSize = fontSize;
        t->SetColor(textColor);
        t->raycastTarget = false;
        // Only the left text is measured against the wrap width.
        sizes[i] = t->PreferredSize(i == 0 ? wrapWidth : 0);
        auto* rt = t->entity()->GetComponent<RectTransform>();
        // A pixel of slack so the measured line does not wrap again when drawn.
        rt->SetSizeDelta({sizes[i].x + 1, -2 * kPadding});
    }
    // Left 200 and right 80 give 200 + 24 + 80 + 32 = 336; with no right text the gap goes too,
    // leaving 232.
    float w = sizes[0].x + (right_.empty() ? 0 : kGap + sizes[1].x) + 2 * kPadding;
    float h = std::max(sizes[0].y, sizes[1].y) + 2 * kPadding;
    panelRt->SetSizeDelta({w, h});

    // Beside the pointer, kept on the canvas; below the pointer when there is no room above. In a band:
    // at the pointer's x, in the band's middle.
    Vector2 half = canvasRt ? canvasRt->size() / 2 : Vector2{};
    Vector2 at = canvasRt ? canvasRt->ScreenToLocal(screen) : Vector2{};
    Vector2 pos = at + offset;
    if (areaRt) {
        // std::clamp needs its low bound not above its high one. The inner max ensures that when
        // the panel is wider than the band, and the panel then starts at the band's left edge.
        pos.x = std::clamp(at.x, band.x + w / 2, std::max(band.x + w / 2, band.xMax() - w / 2));
        pos.y = band.center().y - h / 2;
    } else {
        // With half.y = 540, at.y = 480, an offset of 60 and h = 68, the top would reach 608, so
        // the bottom moves to 352 and the top sits 60 under the pointer.
        if (pos.y + h > half.y) pos.y = at.y - offset.y - h;
        pos.x = std::clamp(pos.x, -half.x + w / 2, std::max(-half.x + w / 2, half.x - w / 2));
    }
    pos.y = std::clamp(pos.y, -half.y, std::max(-half.y, half.y - h));
    panelRt->SetAnchoredPosition(pos);
    // Later siblings draw over earlier ones, so this puts the panel above the canvas's other
    // children.
    panel->transform().SetAsLastSibling();
    panel->SetActive(true);
    Owner() = this;
}

void Tooltip::Hide() {
    // Cleared before the owner check, so a hover still waiting is cancelled even when this tooltip
    // shows nothing.
    hoverPending_ = false;
    if (Owner().get() != this) return;
    if (Entity* v = View(false)) v->SetActive(false);
    Owner() = nullptr;
}

void Tooltip::HideAll() {
    for (Canvas* c : Canvas::enabledCanvases())
        if (Entity* v = c->entity()->FindChild(kPanelName)) v->SetActive(false);
    Owner() = nullptr;
}

void Tooltip::Update() {
    if (waitForMove_ && Input::mousePosition() != mouseAtEnable_) waitForMove_ = false;
    // Restarting the clock each frame while the mouse is still makes the full delay count from
    // about the first movement, not from when the element was enabled.
    if (hoverPending_ && waitForMove_) hoverSince_ = Time::unscaledTime;
    if (hoverPending_ && Time::unscaledTime - hoverSince_ >= hoverDelay) {
        hoverPending_ = false;
        Show(Input::mousePosition());
    }
}

void Tooltip::OnEnable() {
    waitForMove_ = true;
    mouseAtEnable_ = Input::mousePosition();
}

void Tooltip::OnDisable() {
    Hide();
    // A press forgotten here cannot make a later OnPointerExit skip its Hide.
    pressPointer_ = kNoPointer;
}

void Tooltip::OnPointerEnter(PointerEventData& e) {
    if (e.pointerId != Input::kMouseFingerId) return;  // fingers show it on press
    hoverPending_ = true;
    hoverSince_ = Time::unscaledTime;
}

void Tooltip::OnPointerExit(PointerEventData& e) {
    if (e.pointerId != Input::kMouseFingerId) return;
    hoverPending_ = false;
    if (pressPointer_ == kNoPointer) Hide();
}

void Tooltip::OnPointerDown(PointerEventData& e) {
    pressPointer_ = e.pointerId;
    // The press shows the hint itself, so the waiting hover must not show it a second time.
    hoverPending_ = false;
    Show(e.position);
}

void Tooltip::OnPointerUp(PointerEventData& e) {
    // Another pointer's release leaves the hint of the latest press alone.
    if (e.pointerId != pressPointer_) return;
    pressPointer_ = kNoPointer;
    // A finger's hint goes with the finger; the mouse's stays while it hovers.
    if (e.pointerId != Input::kMouseFingerId) Hide();
}

}  // namespace engine
