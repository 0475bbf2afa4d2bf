#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/FrameCost.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// A root canvas the UI lays out and draws: enabled, in the active or the persistent scene.
bool IsShownRoot(const Canvas* c) {
    SceneManager& sm = SceneManager::Get();
    const Scene* s = c->scene();
    return (s == sm.GetActiveScene() || s == &sm.persistentScene()) && c->isActiveAndEnabled() &&
           c->isRootCanvas();
}

UiSystem* g_current = nullptr;
}

UiSystem::UiSystem() {
    g_current = this;
    checkEveryPass = std::getenv("SHARDFALL_CHECK_LAYOUT") != nullptr;
    laidOutAtFrameEnd_ = RectTransform::laidOutCount();
    items_.reserve(256);
    roots_.reserve(16);
}

UiSystem::~UiSystem() {
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::current() {
    return g_current;
}

void UiSystem::BeginFrame() {
    Collect();
    events_.Process(items_);
    navigator_.Process(items_, events_, Time::unscaledDeltaTime);
}

void UiSystem::PostRender() {
    Render();
}

// Graphics gathered this frame must not outlive the destroys at the end of it.
void UiSystem::EndFrame() {
    items_.clear();
    const uint64_t n = RectTransform::laidOutCount();
    laidOutLastFrame_ = n - laidOutAtFrameEnd_;
    laidOutAtFrameEnd_ = n;
}

void UiSystem::GatherRoots() {
    roots_.clear();
    for (Canvas* c : Canvas::enabledCanvases())
        if (IsShownRoot(c)) roots_.push_back(c);
    // Entity ids are unique, so the order is total (and sort needs no scratch memory).
    std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->entity()->id() < b->entity()->id();
    });
}

// Only what changed since the last pass is laid out again: the setters place what they change at
// once, and the pass takes the marked subtrees (new elements, new parents) and a changed screen.
void UiSystem::Collect() {
    items_.clear();
    GatherRoots();
    RectTransform::TakeNewElements();
    for (Canvas* c : roots_) {
        c->PlaceOnScreen();
        if (RectTransform* rt = c->rectTransform()) {
            FrameCost::Scope cost(Work::UiLayout);
            rt->LayoutDirty();
        }
        Visit(c->entity(), 1.0f, true);
    }
    if (checkEveryPass && mismatches_.size() < 100) {
        const size_t before = mismatches_.size();
        for (Canvas* c : roots_)
            if (RectTransform* rt = c->rectTransform()) rt->CheckAgainstFullLayout(mismatches_);
        for (size_t i = before; i < mismatches_.size(); ++i)
            Debug::LogErrorf("UI layout differs from a full layout: {}", mismatches_[i]);
    }
}

std::vector<std::string> UiSystem::CheckLayout() const {
    std::vector<std::string> out;
    for (Canvas* c : Canvas::enabledCanvases())
        if (RectTransform* rt = c->rectTransform(); rt && IsShownRoot(c)) rt->CheckAgainstFullLayout(out);
    return out;
}

void UiSystem::Visit(Entity* e, float alpha, bool blocks) {
    if (!e->activeInHierarchy() || e->destroyPending()) return;
    if (CanvasGroup* g = e->GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha = g->ignoreParentGroups ? g->effectiveAlpha() : alpha * g->effectiveAlpha();
        blocks =
            g->ignoreParentGroups ? g->effectiveBlocksRaycasts() : blocks && g->effectiveBlocksRaycasts();
    }
    for (auto& comp : e->components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* gr = Entity::As<Graphic>(comp.get())) items_.push_back({gr, alpha, blocks});
    }
    const auto& children = e->transform().children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->entity(), alpha, blocks);
}

void UiSystem::Draw(Renderer& r) {
    if (!ctx_ || ctx_->renderer != &r) ctx_ = std::make_unique<UiDrawContext>(r);
    for (const UiItem& it : items_) {
        if (it.alpha <= 0 || !it.graphic->isActiveAndEnabled()) continue;
        Graphic* g = it.graphic;
        float a = it.alpha;
        Scene::Guard(g, "Draw", [&] { g->Draw(*ctx_, a); });
    }
    navigator_.Draw(r);
}

void UiSystem::Render() {
    Renderer* r = Renderer::Current();
    // A frame nobody draws (most headless frames) needs neither layout nor the list of graphics.
    if (!r || !r->drawingEnabled()) return;
    Collect();
    Draw(*r);
}

}  // namespace engine
