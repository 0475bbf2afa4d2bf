#pragma once
// The scene's camera as a component: an orthographic Camera2D placed by its entity's position (the
// rotation is ignored: the view is never turned). The main camera is the enabled camera tagged
// "MainCamera", else the first enabled one.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Camera2D.h"

namespace engine {

class Camera final : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color(0.1f, 0.12f, 0.16f, 1);

    static Camera* main();
    // The game view's size in pixels: the current renderer's, else the input's screen.
    static Vector2 ScreenSize();

    // A snapshot for this frame: position from the entity, screen from ScreenSize().
    Camera2D camera2D() const;

    Vector3 WorldToScreenPoint(Vector3 p) const { return camera2D().WorldToScreenPoint(p); }
    Vector3 ScreenToWorldPoint(Vector3 p) const { return camera2D().ScreenToWorldPoint(p); }
    Vector3 WorldToViewportPoint(Vector3 p) const { return camera2D().WorldToViewportPoint(p); }
    Vector3 ViewportToWorldPoint(Vector3 p) const { return camera2D().ViewportToWorldPoint(p); }
    Vector3 ViewportToScreenPoint(Vector3 p) const { return camera2D().ViewportToScreenPoint(p); }
    Vector3 ScreenToViewportPoint(Vector3 p) const { return camera2D().ScreenToViewportPoint(p); }
    int pixelWidth() const { return static_cast<int>(ScreenSize().x); }
    int pixelHeight() const { return static_cast<int>(ScreenSize().y); }
    float aspect() const { return camera2D().aspect(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<Camera*>& enabled();
};

}  // namespace engine
