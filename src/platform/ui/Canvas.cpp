/*
 * Keeps the list of enabled canvases and fits each root canvas to the screen. The fit divides the
 * screen's pixels by scaleFactor to get a size in canvas units, then scales the Transform by the
 * same factor, so the two cancel out to full coverage. A nested canvas takes its factor from the
 * topmost canvas above it and is not placed itself. OnEnable sizes the root before relaying out
 * its tree, because the children are placed against that size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    // Built at the first call, so it is ready whatever the order of static initialisation.
    static std::vector<Canvas*> r;
    return r;
}
}  // namespace

Canvas::~Canvas() {
    // Erasing an absent entry does nothing, so this also covers a canvas that OnDisable has
    // already taken out.
    std::erase(Registry(), this);
}

void Canvas::Awake() {
    if (!entity()->GetComponent<RectTransform>()) entity()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    auto& r = Registry();
    // The search keeps a canvas from being listed twice if it is enabled again without a disable
    // between.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    if (isRootCanvas()) PlaceOnScreen();
    if (RectTransform* rt = rectTransform()) rt->RelayoutTree();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return Registry();
}

Vector2 Canvas::screenSize() {
    // The renderer's game view is what is drawn on; the input's copy of it serves when none draws.
    if (Renderer* r = Renderer::Current()) {
        Vector2 s = r->screenSize();
        if (s.x >= 1 && s.y >= 1) return s;
    }
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    // Sizes of zero or less would break the division or the logarithm, so they give a neutral
    // factor of 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending on a log scale keeps a 2x wider and 2x narrower screen symmetric.
    float logW = std::log2(screen.x / reference.x);
    // With a 1920x1080 reference and match 0.5, a 3840x1080 screen gives logW 1, logH 0 and a
    // factor of 2^0.5, about 1.41; a 960x1080 screen gives 2^-0.5, about 0.71.
    float logH = std::log2(screen.y / reference.y);
    float m = Mathf::Clamp01(match);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        Canvas* root = nullptr;
        // The walk does not stop at the first canvas, so the last one found is the topmost. It has
        // no canvas above it, which ends the recursion.
        for (Entity* e = entity()->parentEntity(); e; e = e->parentEntity())
            if (Canvas* c = e->GetComponent<Canvas>()) root = c;
        if (root) return root->scaleFactor();
    }
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    return ScaleFor(screenSize(), referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::canvasSize() const {
    return screenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (Entity* e = entity()->parentEntity(); e; e = e->parentEntity())
        if (e->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const {
    return entity()->GetComponent<RectTransform>();
}

void Canvas::PlaceOnScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    Vector2 screen = screenSize();
    float k = scaleFactor();
    Vector2 size = screen / k;
    Transform* t = transform();
    // Compared before the fields below are overwritten, as afterwards no difference would be left
    // to see.
    bool resized = !(rt->sizeDelta_ == size) || rt->anchorMin_ != rt->anchorMax_;
    // What the children are placed against: the size, and the pivot the rectangle hangs from.
    const bool reshaped = resized || !(rt->pivot_ == Vector2{0.5f, 0.5f});
    if (resized) RectTransform::NoteSizesChanged();
    rt->anchorMin_ = rt->anchorMax_ = {0.5f, 0.5f};
    rt->pivot_ = {0.5f, 0.5f};
    rt->sizeDelta_ = size;
    rt->placedReference_ = {};
    // On a 2560x1440 screen with the default settings k is 1.333, the size 1920x1080, the position
    // (1280, 720) and the scale 1.333 on x and y. Values that already match are not set again.
    Vector3 want{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (!(t->position() == want)) t->SetPosition(want);
    if (!(t->rotation() == Quaternion::identity())) t->SetRotation(Quaternion::identity());
    if (!(t->localScale() == Vector3{k, k, 1})) t->SetLocalScale({k, k, 1});
    if (reshaped) rt->RelayoutChildren();
}

Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    Scene::Batch batch(scene);
    Entity* e = scene.CreateEntity(std::move(name));
    // PlaceOnScreen returns without doing anything when there is no RectTransform, so one is added
    // first.
    e->AddComponent<RectTransform>();
    Canvas* c = e->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->PlaceOnScreen();  // children made before the batch ends already see the screen's size
    return c;
}

}  // namespace engine
