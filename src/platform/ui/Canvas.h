#pragma once
// A screen-space overlay canvas: the root of a tree of screen elements, laid out in canvas units
// (a reference resolution, 1920x1080 by default) and scaled to the screen. A root canvas places its own
// Transform so that the world frame of everything below it is screen pixels, origin bottom-left.
// Canvases draw in sorting order, then in creation order; a canvas below another canvas is drawn and
// hit-tested as part of its parent's tree.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Scene;
class RectTransform;

class Canvas final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    // 0: match the width, 1: match the height, in between: a blend on a log scale.
    float matchWidthOrHeight = 0.5f;
    // Pixels per canvas unit in ConstantPixelSize mode.
    float constantScaleFactor = 1.0f;
    int sortingOrder = 0;

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 canvasSize() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;
    // Screen pixels to canvas units (both with the origin bottom-left).
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / scaleFactor(); }

    // A root canvas covers the screen: its Transform sits at the screen centre, scaled by scaleFactor.
    void PlaceOnScreen();

    // The screen the canvases cover, in pixels: the current renderer's game view (else the input's).
    static Vector2 screenSize();
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
    // Canvases active in the hierarchy, in no particular order.
    static const std::vector<Canvas*>& enabledCanvases();
};

// A root entity with a RectTransform and a Canvas.
Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);

}  // namespace engine
