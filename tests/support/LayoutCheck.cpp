#include "support/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/App.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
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

bool IsControl(engine::Entity* e) {
    const auto* button = e->GetComponent<engine::Button>();
    return (button && button->IsInteractable()) || e->GetComponent<engine::OnScreenButton>() ||
           e->GetComponent<engine::Joystick>();
}

// What a control or a text must stay inside: its board's rectangle less the frame the picture draws
// there (a sliced picture's border, shrunk the way the picture shrinks it on a small rectangle).
struct Board {
    engine::Entity* e = nullptr;
    engine::Rect inner, textArea;
};

// share 1: the whole border (where controls must stay); a text may reach into the outer half of it,
// where the picture has only its shadow and soft margin, not its rim; the outer quarter is the shadow
// alone, so a picture's drawn edge is a quarter of its border in.
engine::Rect InnerEdge(engine::Entity* e, const engine::Rect& outer, float share = 1) {
    auto* img = e->GetComponent<engine::UiImage>();
    auto* rt = e->GetComponent<engine::RectTransform>();
    if (!img || img->type() != engine::UiImage::Type::Sliced || !rt) return outer;
    const engine::Rect local = rt->rect();
    if (local.width <= 0 || local.height <= 0) return outer;
    const float k = img->pixelsPerUnitMultiplier > 0 ? img->pixelsPerUnitMultiplier : 1.0f;
    float l = img->border[0] / k, b = img->border[1] / k, r = img->border[2] / k, t = img->border[3] / k;
    if (l + r > local.width) l = r = local.width / 2;
    if (b + t > local.height) b = t = local.height / 2;
    const float sx = outer.width / local.width * share, sy = outer.height / local.height * share;
    return engine::Rect(outer.x + l * sx, outer.y + b * sy, outer.width - (l + r) * sx, outer.height - (b + t) * sy);
}

bool& FramedBoards() {
    static bool on = false;
    return on;
}

bool IsBoard(engine::Entity* e) {
    if (e->name() == "Board" || e->name() == "TooltipPanel") return true;
    if (!FramedBoards()) return false;
    auto* img = e->GetComponent<engine::UiImage>();
    if (!img || img->type() != engine::UiImage::Type::Sliced || IsControl(e)) return false;
    return img->border[0] > 0 || img->border[1] > 0 || img->border[2] > 0 || img->border[3] > 0;
}

// A text on a framed button keeps inside its frame too (a count over the edge of an inventory slot).
bool IsFramedButton(engine::Entity* e) {
    auto* img = e->GetComponent<engine::UiImage>();
    return FramedBoards() && img && img->type() == engine::UiImage::Type::Sliced && IsControl(e) && img->border[0] > 0;
}

Board BoardOf(engine::Entity* e, bool forText = false) {
    for (engine::Transform* t = e->transform().parent(); t; t = t->parent()) {
        engine::Entity* a = t->entity();
        if (!IsBoard(a) && !(forText && IsFramedButton(a))) continue;
        auto* rt = a->GetComponent<engine::RectTransform>();
        if (!rt || !Shown(a)) return {};
        if (!FramedBoards()) return {a, rt->canvasRect(), rt->canvasRect()};
        return {a, InnerEdge(a, rt->canvasRect()), InnerEdge(a, rt->canvasRect(), 0.5f)};
    }
    return {};
}

// Where a text's glyphs go inside its box: its wanted size, placed by its alignment.
engine::Rect DrawnRect(const engine::UiText& t, const engine::Rect& box, engine::Vector2 localBox, engine::Vector2 want) {
    const float sx = localBox.x > 0 ? box.width / localBox.x : 1, sy = localBox.y > 0 ? box.height / localBox.y : 1;
    const float w = std::min(want.x * sx, box.width), h = std::min(want.y * sy, box.height);
    const int a = static_cast<int>(t.alignment);
    const float fx = static_cast<float>(a % 3) / 2;          // left, centre, right
    const float fy = 1 - static_cast<float>(a / 3) / 2;      // upper, middle, lower (y grows upwards)
    return engine::Rect(box.x + (box.width - w) * fx, box.y + (box.height - h) * fy, w, h);
}

}  // namespace

void SetScreenSize(int width, int height) {
    if (auto* off = dynamic_cast<engine::OffscreenRenderer*>(engine::Renderer::Current())) off->Resize(width, height);
}

engine::RenderModule* AttachOffscreenScreen(engine::App& app, int width, int height) {
    if (!engine::UiSystem::current()) app.AddModule(std::make_unique<engine::UiSystem>());
    auto module = std::make_unique<engine::RenderModule>(std::make_unique<engine::OffscreenRenderer>(width, height));
    engine::RenderModule* m = module.get();
    m->SetDrawEveryFrame(false);  // only the frames saved as pictures
    app.AddModule(std::move(module));
    return m;
}

std::vector<std::string> LayoutProblems(engine::Scene& scene, const std::string& screen, LayoutRules rules) {
    std::vector<std::string> problems;
    FramedBoards() = rules.framedPanels;
    // The UI lays out only what changed; what it left must be what a full layout gives.
    if (engine::UiSystem* ui = engine::UiSystem::current())
        for (const std::string& m : ui->CheckLayout()) problems.push_back(screen + ": layout: " + m);
    // Everything shown, in drawing order: canvases by their order, each one depth first.
    std::vector<std::pair<int, engine::Entity*>> roots;
    for (auto& e : scene.entities())
        if (!e->transform().parent()) {
            auto* c = e->GetComponent<engine::Canvas>();
            // Laid out for the screen's size now, as a drawn frame would be.
            if (c && c->isRootCanvas()) {
                c->PlaceOnScreen();
                if (engine::RectTransform* rt = c->rectTransform()) rt->RelayoutTree();
            }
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
    // Panels shown, with the panel each lies on (nullptr: the screen itself).
    struct Panel {
        engine::Entity* e;
        engine::Entity* on;
        engine::Rect inner;
    };
    std::vector<Panel> panels;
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
            else if (const Board board = BoardOf(e, true); rules.framedPanels && board.e) {
                const engine::Rect drawn = DrawnRect(*t, r, box, want);
                if (!Inside(drawn, board.textArea, kSlack))
                    problems.push_back(fmt::format("{}: text '{}' (\"{}\") runs past the inner edge of its panel '{}'",
                                                   screen, PathOf(e), t->text(), PathOf(board.e)));
            }
        }

        if (IsBoard(e) && !InScrolledContent(e) && !covered(index, e, r.center()))
            panels.push_back({e, BoardOf(e).e, InnerEdge(e, r, 0.25f)});
        if (!IsControl(e)) continue;
        // Covered by a panel on top: not part of what the player sees now.
        if (covered(index, e, r.center())) continue;
        if (!Inside(r, screenRect, 1))
            problems.push_back(fmt::format("{}: control '{}' is cut off by the screen's edge (at {:.0f},{:.0f} {:.0f}x{:.0f})",
                                           screen, PathOf(e), r.x, r.y, r.width, r.height));
        if (const Board board = BoardOf(e); board.e && !InScrolledContent(e) && !Inside(r, board.inner, 1))
            problems.push_back(fmt::format("{}: control '{}' sticks out past the inner edge of its panel '{}'", screen,
                                           PathOf(e), PathOf(board.e)));
        controls.push_back({e, r});
    }
    // A control beside a panel on the same surface must not lie over it (BACK over the character panel).
    for (const Control& c : controls) {
        if (!rules.framedPanels) break;
        engine::Entity* on = BoardOf(c.e).e;
        for (const Panel& p : panels) {
            if (p.on != on || IsAncestor(p.e, c.e) || IsAncestor(c.e, p.e)) continue;
            const float w = std::min(c.rect.xMax(), p.inner.xMax()) - std::max(c.rect.x, p.inner.x);
            const float h = std::min(c.rect.yMax(), p.inner.yMax()) - std::max(c.rect.y, p.inner.y);
            if (w > 2 && h > 2)
                problems.push_back(
                    fmt::format("{}: control '{}' lies over the panel '{}'", screen, PathOf(c.e), PathOf(p.e)));
        }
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
