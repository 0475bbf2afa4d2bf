/*
 * Keeps a scene's list of world renderers and draws them once a frame. Add and Remove maintain a
 * two-way link: the list points at the renderer, and the renderer holds its system and slot index.
 * OnRender gathers the enabled ones into a draw list, sorts it, drops what the camera cannot see
 * and draws the rest through DrawThunk.
 */
#include "platform/render/RenderSystem.h"

#include "platform/Entity.h"
#include "platform/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"

namespace engine {
namespace {
void DrawThunk(void* object, void* context) {
    auto* r = static_cast<WorldRenderer*>(object);
    auto* ctx = static_cast<RenderContext*>(context);
    // Collect stores a WorldRenderer pointer as void, so the cast back must name that same type.
    Scene::Guard(r, "Draw", [&] { r->Draw(*ctx); });
}
}  // namespace

RenderSystem::~RenderSystem() {
    for (WorldRenderer* r : renderers_)
        if (r) {
            // Renderers may outlive the system; cutting the link keeps them from reaching back
            // into it.
            r->system_ = nullptr;
            r->systemIndex_ = -1;
        }
}

void RenderSystem::Add(WorldRenderer* r) {
    if (!r || r->system_ == this) return;
    if (r->system_) r->system_->Remove(r);
    r->system_ = this;
    r->systemIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
    ++live_;
}

void RenderSystem::Remove(WorldRenderer* r) {
    if (!r || r->system_ != this) return;
    if (r->systemIndex_ >= 0 && r->systemIndex_ < static_cast<int>(renderers_.size()) &&
        renderers_[static_cast<size_t>(r->systemIndex_)] == r) {
        // Nulling the slot instead of erasing it keeps the other renderers' indices valid; Compact
        // closes the gaps later.
        renderers_[static_cast<size_t>(r->systemIndex_)] = nullptr;
        --live_;
    }
    r->system_ = nullptr;
    r->systemIndex_ = -1;
}

void RenderSystem::Compact() {
    if (live_ == renderers_.size()) return;
    size_t w = 0;
    for (WorldRenderer* r : renderers_) {
        if (!r) continue;
        // Slots shift down in order, so each index must follow its renderer or Remove would miss
        // it.
        r->systemIndex_ = static_cast<int>(w);
        renderers_[w++] = r;
    }
    renderers_.resize(w);
}

void RenderSystem::OnEntityMoved(Entity* e, Scene& to) {
    for (auto& c : e->components()) {
        auto* r = dynamic_cast<WorldRenderer*>(c.get());
        if (r && r->system_ == this) to.Service<RenderSystem>().Add(r);
    }
}

void RenderSystem::Collect(DrawList& list) {
    Compact();
    for (WorldRenderer* r : renderers_)
        if (r->isActiveAndEnabled())
            list.Add(SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder, &DrawThunk, r);
}

void RenderSystem::OnRender() {
    SceneManager& sm = SceneManager::Get();
    Scene& persistent = sm.persistentScene();
    Scene* active = sm.GetActiveScene();
    // One sorted list for both scenes: the active scene's system draws the survivors too.
    if (&scene_ == &persistent && active && active != &persistent && active->FindService<RenderSystem>()) return;
    Renderer* renderer = Renderer::Current();
    Camera* cam = Camera::main();
    // Cleared before the early return, so lastFrame() is empty when there is no camera or
    // renderer.
    list_.Clear();
    if (!renderer || !cam) return;
    if (&scene_ != &persistent)
        if (RenderSystem* p = persistent.FindService<RenderSystem>()) p->Collect(list_);
    Collect(list_);
    list_.Sort();
    Camera2D view = cam->camera2D();
    // Cull by bounds, and remember who was seen.
    list_.Filter([&](const DrawList::Item& it) {
        auto* r = static_cast<WorldRenderer*>(it.object);
        r->visible_ = view.Sees(r->bounds());
        return r->visible_;
    });
    RenderContext ctx{*renderer, view};
    list_.Draw(&ctx);
}

}  // namespace engine
