/*
 * Builds a hidden message box under a canvas and finds it again by name, so a caller needs just
 * some entity on that canvas. Tell looks the toast up and hands over to Show, which fills in the
 * texts and icon, raises the box and restarts the routine; Run then pops it in, waits, fades it
 * and hides it. The box is the part that gets switched off, while the host with the component
 * stays on.
 */
#include "menu/Toast.h"

#include <fmt/format.h>

#include "menu/MenuArt.h"
#include "menu/inventory/PanelKit.h"
#include "platform/Entity.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using engine::Color;
using engine::Entity;
using engine::Vector2;

namespace {
constexpr float kPop = 0.18f;
constexpr float kIconSize = 110;
}  // namespace

Toast* Toast::Build(Entity* canvasRoot, int wave, Vector2 position) {
    // The host stays active so its routine outlives the panel's hiding.
    Entity* host = engine::CreateUiElement(canvasRoot, kName, {}, {1, 1});
    auto* toast = host->AddComponent<Toast>();
    Entity* box = panel_kit::Element(host, "Panel", position, kSize);
    panel_kit::Framed(box, MenuArt::Panel(wave), MenuArt::kPanelBorder)->raycastTarget = false;
    auto* group = box->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    toast->group = group;
    auto* icon = panel_kit::Picture(box, "Icon", {-kSize.x / 2 + 44 + kIconSize / 2, 0}, {kIconSize, kIconSize}, {});
    icon->preserveAspect = true;
    toast->iconImage = icon;
    // Offsets count from the box's centre. textX is 109, so the labels centre at 54.5 and, 782
    // wide, span -336.5 to 445.5: clear of the icon's right edge at -346 and of the 44-unit margin
    // at 456.
    const float textX = 44 + kIconSize / 2 + 10;  // right of the icon, inside the frame
    const float textW = kSize.x - 2 * 44 - kIconSize - 20;
    auto* title = panel_kit::Label(box, "Title", "", {textX / 2, 24}, {textW, 56}, 46, panel_kit::kGold);
    auto* body = panel_kit::Label(box, "Body", "", {textX / 2, -30}, {textW, 44}, 32, Color(0.9f, 0.92f, 0.97f, 1));
    title->raycastTarget = false;
    body->raycastTarget = false;
    toast->titleText = title;
    toast->bodyText = body;
    toast->panel = box->ref();
    box->SetActive(false);
    return toast;
}

Toast* Toast::Of(const Entity* e) {
    auto* rt = e ? e->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!canvas) return nullptr;
    Entity* host = canvas->entity()->FindChild(kName);
    return host ? host->GetComponent<Toast>() : nullptr;
}

void Toast::Tell(const Entity* from, const std::string& title, const std::string& body, const engine::Sprite& icon) {
    // On a canvas without a toast the message is dropped silently.
    if (Toast* t = Of(from)) t->Show(title, body, icon);
}

void Toast::Show(const std::string& title, const std::string& body, const engine::Sprite& icon) {
    Entity* box = panel.get();
    if (!box) return;
    if (engine::UiText* t = titleText.get()) {
        t->SetText(title);
        // Without a body the title sits in the middle.
        if (auto* rt = t->entity()->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({rt->anchoredPosition().x, body.empty() ? 0.0f : 24.0f});
    }
    if (engine::UiText* t = bodyText.get()) {
        t->SetText(body);
        t->entity()->SetActive(!body.empty());
    }
    if (engine::UiImage* img = iconImage.get()) {
        img->SetSprite(icon);
        img->entity()->SetActive(static_cast<bool>(icon));
    }
    // Ends the run of a message still showing; its pending wait would otherwise hide the new one
    // too early.
    StopRoutine(routine_);
    box->SetActive(true);
    box->transform().SetAsLastSibling();
    // The host moves to the end of its siblings too, so panels added to the canvas since Build do
    // not cover the message.
    entity()->transform().SetAsLastSibling();
    routine_ = StartRoutine(Run());
}

bool Toast::showing() const {
    const Entity* box = panel.get();
    return box && box->activeSelf();
}

// Hiding does not clear the text, so this still returns the last title afterwards; showing() tells
// whether the box is on.
std::string Toast::title() const {
    const engine::UiText* t = titleText.get();
    return t ? t->text() : std::string();
}

std::string Toast::body() const {
    const engine::UiText* t = bodyText.get();
    return t && t->entity()->activeSelf() ? t->text() : std::string();
}

engine::Routine Toast::Run() {
    Entity* box = panel.get();
    engine::CanvasGroup* g = group.get();
    if (!box || !g) co_return;
    // A replaced run may have left its fade going on this box, which would keep pulling the alpha
    // down under the new message.
    engine::TweenManager::Of(*scene()).KillTarget(box);
    g->alpha = 1;
    box->transform().SetLocalScale({0.7f, 0.7f, 1});
    engine::TweenScale(box->transform(), engine::Vector3(1, 1, 1), kPop)->SetEase(engine::Ease::OutBack)->SetUpdate(true);
    co_await engine::WaitRealSeconds(kShowTime);
    // Tagged with the box so that KillTarget above finds this fade when another message arrives in
    // the middle of it.
    engine::TweenFloat([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, 0, kFadeTime, scene())
        ->SetUpdate(true)
        ->SetTarget(box);
    // Waits out the fade before hiding, so the box goes off about 2.7 s after it appeared.
    co_await engine::WaitRealSeconds(kFadeTime);
    box->SetActive(false);
}

namespace toast_text {

std::string NotEnough(const char* what) {
    return fmt::format("NOT ENOUGH {}", what);
}

std::string Costs(const std::string& action, int price, int balance) {
    return fmt::format("{} costs {}, you have {}", action, price, balance);
}

}  // namespace toast_text
