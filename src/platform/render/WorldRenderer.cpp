/*
 * Registers the component with its scene's RenderSystem on enable and removes it on disable or
 * destruction, if system_ is set.
 */
#include "platform/render/WorldRenderer.h"

#include "platform/Scene.h"
#include "platform/render/RenderSystem.h"

namespace engine {

WorldRenderer::~WorldRenderer() {
    if (system_) system_->Remove(this);
}

void WorldRenderer::OnEnable() {
    if (!system_ && scene()) scene()->Service<RenderSystem>().Add(this);
}

void WorldRenderer::OnDisable() {
    if (system_) system_->Remove(this);
    visible_ = false;
}

}  // namespace engine
