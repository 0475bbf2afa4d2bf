#include "support/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace testing_support {

namespace {

constexpr float kSlack = 3;  // canvas units a text may exceed its box by (outline, rounding)

std::string PathOf(engine::Entity* e) {
    std::string p = e->name();
    for (engine::Transform* t = e->transform().parent(); t; t = t->parent()) p = t->entity()->name() + "/" + p;
    return p;
}

void Walk(engine::Entity* e, std::vector<engine::Entity*>& out) {
    if (!e->activeInHierarchy()) return;
    out.push_back(e);
    for (engine::Transform* c : e->transform().children()) Walk(c->entity(), out);
}

bool Shown(engine::Entity* e) {
    // Popped to nothing (a button still to grow in) or faded out: not on screen.
    const engine::Vector3 s = e->transform().lossyScale();
    if (std::fabs(s.x) < 0.05f || std::fabs(s.y) < 0.05f) return false;
    return true;
}

bool Inside(const engine::Rect& in, const engine::Rect& out, float slack) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.xMax() <= out.xMax() + slack &&
           in.yMax() <= out.yMax() + slack;
}

bool IsAncestor(engine::Entity* a, engine::Entity* b) {
    for (engine::Transform* t = b->transform().parent(); t; t = t->parent())
        if (t->entity() == a) return true;
    return false;
}

// Rows and lists under a "Content" element scroll: their far items are meant to sit past the edge.
bool InScrolledContent(engine::Entity* e) {
    for (engine::Transform* t = e->transform().parent(); t; t = t->parent())
        if (t->entity()->name() == "Content") return true;
    return false;
}

}  // namespace

void SetScreenSize(int width, int height) {
    if (auto* off = dynamic_cast<engine::OffscreenRenderer*>(engine::Renderer::Current())) off->Resize(width, height);
}

std::vector<std::string> LayoutProblems(engine::Scene& scene, const std::string& screen) {
    std::vector<std::string> problems;
    // The UI lays out only what changed; what it left must be what a full layout gives.
    if (engine::UiSystem* ui = engine::UiSystem::current())
        for (const std::string& m : ui->CheckLayout()) problems.push_back(screen + ": layout: " + m);
    // Everything shown, in drawing order: canvases by their order, each one depth first.
    std::vector<std::pair<int, engine::Entity*>> roots;
    for (auto& e : scene.entities())
        if (!e->transform().parent()) {
            auto* c = e->GetComponent<engine::Canvas>();
            roots.push_back({c ? c->sortingOrder : -100000, e.get()});
        }
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<engine::Entity*> all;
    for (auto& [order, e] : roots) Walk(e, all);
    // A control is covered when a touch-taking picture drawn after it lies over its centre (a panel's dim).
    auto covered = [&](size_t index, engine::Entity* e, engine::Vector2 centre) {
        for (size_t k = index + 1; k < all.size(); ++k) {
            engine::Entity* o = all[k];
            if (IsAncestor(e, o)) continue;
            auto* g = o->GetComponent<engine::Graphic>();
            auto* ort = o->GetComponent<engine::RectTransform>();
            if (!g || !g->raycastTarget || !g->enabled() || !ort || !Shown(o)) continue;
            if (ort->canvasRect().Contains(centre)) return true;
        }
        return false;
    };

    struct Control {
        engine::Entity* e;
        engine::Rect rect;
    };
    std::vector<Control> controls;
    for (size_t index = 0; index < all.size(); ++index) {
        engine::Entity* e = all[index];
        auto* rt = e->GetComponent<engine::RectTransform>();
        if (!rt || !Shown(e)) continue;
        engine::Canvas* canvas = rt->rootCanvas();
        if (!canvas) continue;
        const engine::Vector2 view = canvas->canvasSize();
        const engine::Rect screenRect(0, 0, view.x, view.y);
        const engine::Rect r = rt->canvasRect();

        if (auto* t = e->GetComponent<engine::UiText>(); t && !t->text().empty() && t->color().a > 0.05f) {
            const engine::Vector2 box = rt->size();
            const engine::Vector2 want = t->PreferredSize(t->wrap ? box.x : 0);
            if (want.x > box.x + kSlack || want.y > box.y + kSlack)
                problems.push_back(fmt::format("{}: text '{}' (\"{}\") needs {:.0f}x{:.0f}, its box is {:.0f}x{:.0f}",
                                               screen, PathOf(e), t->text(), want.x, want.y, box.x, box.y));
            else if (!InScrolledContent(e) && !Inside(r, screenRect, kSlack))
                problems.push_back(fmt::format("{}: text '{}' (\"{}\") runs off the screen (at {:.0f},{:.0f} {:.0f}x{:.0f})",
                                               screen, PathOf(e), t->text(), r.x, r.y, r.width, r.height));
        }

        const auto* button = e->GetComponent<engine::Button>();
        const bool control = (button && button->IsInteractable()) || e->GetComponent<engine::OnScreenButton>() ||
                             e->GetComponent<engine::Joystick>();
        if (!control) continue;
        // Covered by a panel on top: not part of what the player sees now.
        if (covered(index, e, r.center())) continue;
        if (!Inside(r, screenRect, 1))
            problems.push_back(fmt::format("{}: control '{}' is cut off by the screen's edge (at {:.0f},{:.0f} {:.0f}x{:.0f})",
                                           screen, PathOf(e), r.x, r.y, r.width, r.height));
        for (engine::Transform* t = e->transform().parent(); t; t = t->parent()) {
            engine::Entity* a = t->entity();
            if (a->name() != "Board") continue;
            if (auto* art = a->GetComponent<engine::RectTransform>(); art && !Inside(r, art->canvasRect(), 1))
                problems.push_back(
                    fmt::format("{}: control '{}' sticks out of its panel '{}'", screen, PathOf(e), PathOf(a)));
            break;
        }
        controls.push_back({e, r});
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& a = controls[i];
            const Control& b = controls[j];
            if (IsAncestor(a.e, b.e) || IsAncestor(b.e, a.e)) continue;
            const float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.x, b.rect.x);
            const float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.y, b.rect.y);
            if (w > 2 && h > 2)
                problems.push_back(
                    fmt::format("{}: controls '{}' and '{}' overlap", screen, PathOf(a.e), PathOf(b.e)));
        }
    return problems;
}

}  // namespace testing_support
