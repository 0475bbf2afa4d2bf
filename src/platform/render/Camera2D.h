#pragma once
// An orthographic 2D camera, as plain maths.
//
// World: units, y up. The camera looks along +z from `position` (z is usually -10) and sees
// orthographicSize world units above and below its centre; the width follows the screen's aspect.
// Viewport points: 0..1 across the view, (0, 0) bottom-left. Screen points: pixels of the game view,
// (0, 0) bottom-left, y up (the same frame as the Renderer's drawing calls, the input's touches and
// the UI canvas). The z of a converted point carries through: world z minus the camera's z going to
// the screen, the camera's z plus the point's z coming back, as mobile engines do.
#include "platform/Math.h"

namespace engine {

class Camera2D {
public:
    Vector3 position{0, 0, -10};
    float orthographicSize = 5;  // half the view height in world units

    Camera2D() = default;
    Camera2D(Vector3 pos, float orthoSize, Vector2 screenPixels)
        : position(pos), orthographicSize(orthoSize), screen_(screenPixels) {}

    // The game view in pixels (the renderer's screenSize()).
    void SetScreenSize(Vector2 pixels) { screen_ = pixels; }
    Vector2 screenSize() const { return screen_; }
    int pixelWidth() const { return static_cast<int>(screen_.x); }
    int pixelHeight() const { return static_cast<int>(screen_.y); }
    float aspect() const { return screen_.y > 0 ? screen_.x / screen_.y : 1.0f; }
    // Screen pixels per world unit.
    float pixelsPerUnit() const { return orthographicSize > 0 ? screen_.y / (2 * orthographicSize) : 0.0f; }
    // Half the view's width and height in world units.
    Vector2 halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }
    // The visible world rectangle.
    Rect worldRect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const {
        return {viewport.x * screen_.x, viewport.y * screen_.y, viewport.z};
    }
    Vector3 ScreenToViewportPoint(Vector3 screen) const {
        return {screen_.x > 0 ? screen.x / screen_.x : 0, screen_.y > 0 ? screen.y / screen_.y : 0, screen.z};
    }
    // Whether a world rectangle overlaps the view.
    bool Sees(const Rect& worldBounds) const { return worldRect().Overlaps(worldBounds); }

private:
    Vector2 screen_{1920, 1080};
};

}  // namespace engine
