/*
 * Keeps a shared list of enabled cameras, in the order they were enabled, and builds a fresh
 * Camera2D from the entity's position and the screen size on request. OnEnable adds a camera once,
 * OnDisable takes it out, and main() searches the list.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/Entity.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace engine {

std::vector<Camera*>& Camera::enabled() {
    static std::vector<Camera*> list;
    return list;
}

Camera* Camera::main() {
    auto& list = enabled();
    for (Camera* c : list)
        if (c->entity() && c->entity()->CompareTag("MainCamera")) return c;
    return list.empty() ? nullptr : list.front();
}

Vector2 Camera::ScreenSize() {
    if (Renderer* r = Renderer::Current()) {
        Vector2 s = r->screenSize();
        if (s.x > 0 && s.y > 0) return s;
    }
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

Camera2D Camera::camera2D() const {
    Vector3 pos = transform() ? transform()->position() : Vector3{0, 0, -10};
    return Camera2D(pos, orthographicSize, ScreenSize());
}

void Camera::OnEnable() {
    auto& list = enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The list holds raw pointers, so a camera must not stay in it once destroyed; removing one that
// is already gone changes nothing.
void Camera::OnDestroy() { OnDisable(); }

}  // namespace engine
