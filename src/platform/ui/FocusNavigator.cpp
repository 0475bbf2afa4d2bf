/*
 * Gives keyboards and controllers a focused widget to move, click and draw a ring around. Each
 * Process gathers the candidates of the front-most panel, settles the focus among them, then
 * applies direction, Submit and Cancel. Gathering uses EventSystem's hit test, so
 * EventSystem::Process should have run on the same items first. Focus is remembered per panel,
 * with null standing for the whole UI. While autoFocus_ is set the choice is made anew each frame;
 * a request, a hovered widget or the player's keys end that.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace engine {
namespace {

FocusNavigator* g_current = nullptr;
// Shared by all navigators, so the colour can be set before one exists.
Color g_ringColor{0.98f, 0.72f, 0.2f, 1};

// Looks at this entity alone and takes its first active component that matches; climbing to
// ancestors is left to the caller.
template <typename T>
T* Own(Entity* e) {
    for (auto& c : e->components())
        if (!c->isActiveAndEnabled()) continue;
        else if (auto* t = Entity::As<T>(c.get())) return t;
    return nullptr;
}

bool Clickable(Entity* e) {
    return Own<IPointerClickHandler>(e) != nullptr;
}

// An element without a RectTransform gets an empty rectangle, which Gather then drops as too
// small.
Rect ScreenRectOf(Entity* e) {
    if (auto* rt = e->GetComponent<RectTransform>()) return rt->screenRect();
    return {};
}

Vector2 Centre(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A skip on any ancestor takes the whole subtree out of the navigation.
bool Skipped(Entity* e) {
    for (Entity* p = e; p; p = p->parentEntity())
        if (auto* h = p->GetComponent<NavigationHint>(); h && h->skip) return true;
    return false;
}

bool AltHeld() {
    return Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
}

}  // namespace

FocusNavigator* FocusNavigator::current() {
    return g_current;
}

FocusNavigator::FocusNavigator() {
    g_current = this;
    candidates_.reserve(64);
}

FocusNavigator::~FocusNavigator() {
    if (g_current == this) g_current = nullptr;
}

void FocusNavigator::SetRingColor(Color c) {
    g_ringColor = c;
}

Color FocusNavigator::ringColor() {
    return g_ringColor;
}

bool FocusNavigator::ringVisible() const {
    return focus_.get() && !captured_ && Input::lastDevice() != InputDevice::Pointer;
}

// Compares addresses without reading through the pointer, and refuses null.
bool FocusNavigator::IsCandidate(Entity* e) const {
    return e && std::find(candidates_.begin(), candidates_.end(), e) != candidates_.end();
}

void FocusNavigator::Gather(const std::vector<UiItem>& items, EventSystem& events) {
    candidates_.clear();
    const Vector2 screen = Canvas::screenSize();
    // The front-most panel: everything above the top-most element that covers the screen and takes
    // touches (a panel's dimming layer), as only those can be touched.
    size_t first = 0;
    Entity* panel = nullptr;
    for (size_t i = items.size(); i-- > 0;) {
        const UiItem& it = items[i];
        Graphic* g = it.graphic;
        if (!it.blocksRaycasts || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Rect r = rt->screenRect();
        // One pixel of slack absorbs rounding. On a 1920x1080 screen a rectangle from x 0.5 with
        // width 1919 ends at 1919.5, past the 1919 needed, and still covers. If nothing covers,
        // first stays 0 and panel null, so every item is looked at.
        if (r.x <= 1 && r.y <= 1 && r.x + r.width >= screen.x - 1 && r.y + r.height >= screen.y - 1) {
            first = i;
            panel = g->entity();
            break;
        }
    }
    if (!panelKnown_ || panel != panel_.get()) {
        // A panel came or went: the old one keeps where its focus was, the new one gets its own back.
        if (panelKnown_) Remember(panel_.get(), focus_.get());
        // Back on the panel beneath the one that closed: presses count at once.
        const bool returning = hasBefore_ && beforeWhole_ == !panel && beforePanel_.get() == panel;
        // The outgoing panel is saved here before panel_ is replaced, and after returning was
        // worked out from the older values.
        hasBefore_ = panelKnown_;
        beforePanel_ = panel_;
        beforeWhole_ = !panel_.get();
        panel_ = EntityRef(panel);
        panelKnown_ = true;
        focus_ = EntityRef(Recall(panel));
        autoFocus_ = focus_.get() == nullptr;
        // Cleared so that Process does not look for a widget near the spot where the previous
        // panel had its focus.
        hadFocus_ = false;
        // Submit is ignored until the age reaches kSubmitGuard, so the press that opened a panel
        // does not also click inside it. A panel being returned to starts at the limit.
        panelAge_ = returning ? kSubmitGuard : 0;
    }
    for (size_t i = first; i < items.size(); ++i) {
        Entity* e = items[i].graphic->entity();
        // The widget is the graphic's element or the nearest element above it with a click or a slider.
        Entity* w = nullptr;
        // The nearest Selectable decides: if it is not interactable the walk ends with no widget,
        // even when something clickable lies above it.
        for (Entity* p = e; p; p = p->parentEntity()) {
            if (Selectable* s = Own<Selectable>(p)) {
                if (s->IsInteractable()) w = p;
                break;
            }
            if (Clickable(p)) {
                w = p;
                break;
            }
            if (p == panel) break;
        }
        // The panel's own covering element is left out even when it takes clicks. IsCandidate
        // drops repeats, since the label and the background of one button both lead to the same
        // widget.
        if (!w || (panel && w == panel) || IsCandidate(w) || Skipped(w)) continue;
        Rect r = ScreenRectOf(w);
        if (r.width < 2 || r.height < 2) continue;  // scaled to nothing (still popping in)
        Vector2 c = Centre(r);
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;  // sliding in from off screen
        // Reachable: a pointer at its centre would reach it (nothing drawn over it takes the touch).
        Entity* hit = events.Raycast(c);
        bool reach = false;
        // The hit may be a child such as a label, so its ancestors are searched for the widget.
        for (Entity* p = hit; p; p = p->parentEntity())
            if (p == w) {
                reach = true;
                break;
            }
        if (reach) candidates_.push_back(w);
    }
}

void FocusNavigator::Remember(Entity* panel, Entity* focus) {
    // Panels that are gone (a scene ended) are forgotten.
    std::erase_if(memory_, [](const Memory& m) { return !m.whole && !m.panel.get(); });
    // whole is compared as well as the panel, because a null panel here stands for the UI without
    // a covering panel.
    for (auto& m : memory_)
        if (m.whole == !panel && m.panel.get() == panel) {
            m.focus = EntityRef(focus);
            return;
        }
    memory_.push_back({EntityRef(panel), EntityRef(focus), !panel});
}

Entity* FocusNavigator::Recall(Entity* panel) const {
    for (auto& m : memory_)
        if (m.whole == !panel && m.panel.get() == panel) return m.focus.get();
    return nullptr;
}

Entity* FocusNavigator::DefaultFocus() const {
    Entity* best = nullptr;
    int bestPriority = 0;
    // The first primary widget is taken whatever its priority, so negative values work too; on a
    // tie the one drawn earlier stays.
    for (Entity* e : candidates_)
        if (auto* h = e->GetComponent<NavigationHint>(); h && h->primary)
            if (!best || h->priority > bestPriority) {
                best = e;
                bestPriority = h->priority;
            }
    if (best) return best;
    // Reading order: the top row first, then from the left.
    Vector2 bestC;
    for (Entity* e : candidates_) {
        Vector2 c = Centre(ScreenRectOf(e));
        // Centres within 8 pixels in height count as one row. With (300, 500) as the best so far,
        // (100, 495) wins because it is further left, while (100, 480) loses as a lower row.
        if (!best || c.y > bestC.y + 8 || (std::fabs(c.y - bestC.y) <= 8 && c.x < bestC.x)) {
            best = e;
            bestC = c;
        }
    }
    return best;
}

Entity* FocusNavigator::Nearest(Vector2 from) const {
    Entity* best = nullptr;
    float bestD = 0;
    for (Entity* e : candidates_) {
        // The squared distance orders the widgets the same way and saves the root.
        float d = (Centre(ScreenRectOf(e)) - from).sqrMagnitude();
        if (!best || d < bestD) {
            best = e;
            bestD = d;
        }
    }
    return best;
}

Entity* FocusNavigator::InDirection(Entity* from, Dir d) const {
    Rect fr = ScreenRectOf(from);
    Vector2 c = Centre(fr);
    Vector2 dir = d == Dir::Up     ? Vector2{0, 1}
                  : d == Dir::Down ? Vector2{0, -1}
                  : d == Dir::Left ? Vector2{-1, 0}
                                   : Vector2{1, 0};
    // Within 45 degrees of the direction first; anything on that side only when nothing is.
    Entity* best[2] = {nullptr, nullptr};
    float bestScore[2] = {0, 0};
    for (Entity* e : candidates_) {
        if (e == from) continue;
        Rect r = ScreenRectOf(e);
        Vector2 v = Centre(r) - c;
        // along is the distance in the wanted direction and across the sideways offset. Widgets
        // behind or level with the start have along of at most 1 and are passed over.
        float along = v.x * dir.x + v.y * dir.y;
        if (along <= 1) continue;
        float across = std::fabs(v.x * dir.y - v.y * dir.x);
        // Overlapping on the cross axis (the same row or column) counts as straight ahead.
        bool horizontal = dir.y == 0;
        float overlap = horizontal ? std::min(fr.y + fr.height, r.y + r.height) - std::max(fr.y, r.y)
                                   : std::min(fr.x + fr.width, r.x + r.width) - std::max(fr.x, r.x);
        int tier = (overlap > 0 || across <= along) ? 0 : 1;
        if (overlap > 0) across *= 0.25f;
        // The lowest score wins. Going right, an overlapping widget at offset (200, 40) scores 200
        // + 2 * 10 = 220 and beats one without overlap at (100, 100), which scores 100 + 2 * 100 =
        // 300.
        float score = along + 2.0f * across;
        if (!best[tier] || score < bestScore[tier]) {
            best[tier] = e;
            bestScore[tier] = score;
        }
    }
    // The second tier is used only when the first is empty, however near its widget is.
    return best[0] ? best[0] : best[1];
}

FocusNavigator::Dir FocusNavigator::HeldDirection() const {
    using K = KeyCode;
    auto key = [](K a, K b) { return Input::GetKey(a) || Input::GetKey(b); };
    auto pad = [](ControllerButton b) { return Input::GetControllerButton(b); };
    Vector2 stick = Input::controllerStick();
    // One direction is returned at a time, and the order of the tests settles conflicts: Up and
    // Right held together give Up.
    if (key(K::UpArrow, K::W) || pad(ControllerButton::DPadUp) || stick.y > kStickThreshold) return Dir::Up;
    if (key(K::DownArrow, K::S) || pad(ControllerButton::DPadDown) || stick.y < -kStickThreshold) return Dir::Down;
    if (key(K::LeftArrow, K::A) || pad(ControllerButton::DPadLeft) || stick.x < -kStickThreshold) return Dir::Left;
    if (key(K::RightArrow, K::D) || pad(ControllerButton::DPadRight) || stick.x > kStickThreshold)
        return Dir::Right;
    return Dir::None;
}

FocusNavigator::Dir FocusNavigator::RepeatedDirection(float dt) {
    Dir d = HeldDirection();
    if (d != held_) {
        // A change of direction acts at once. Held on, it acts again after kRepeatDelay and then
        // every kRepeatPeriod, at most once per call; letting go returns None and resets the
        // timer.
        held_ = d;
        heldFor_ = 0;
        nextRepeat_ = kRepeatDelay;
        return d;
    }
    if (d == Dir::None) return d;
    heldFor_ += dt;
    if (heldFor_ < nextRepeat_) return Dir::None;
    nextRepeat_ += kRepeatPeriod;
    return d;
}

void FocusNavigator::SetFocus(Entity* e) {
    if (IsCandidate(e)) {
        focus_ = EntityRef(e);
        autoFocus_ = false;
        hadFocus_ = true;
        lastFocusCentre_ = Centre(ScreenRectOf(e));
    } else {
        // Kept until a later Process finds the element among the candidates, so focus can be asked
        // for on a widget that is not yet reachable. Passing null drops a waiting request.
        requested_ = EntityRef(e);
    }
}

void FocusNavigator::Click(Entity* e) {
    // Builds a left click at the widget's centre and sends it to every active click handler on the
    // entity. No down or up events go with it.
    PointerEventData data;
    data.pointerId = Input::kMouseFingerId;
    data.button = MouseButton::Left;
    data.position = data.pressPosition = Centre(ScreenRectOf(e));
    data.pointerEnter = data.pointerPress = e;
    const auto& comps = e->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = Entity::As<IPointerClickHandler>(c))
            Scene::Guard(c, "OnPointerClick", [&] { h->OnPointerClick(data); });
    }
}

void FocusNavigator::Process(const std::vector<UiItem>& items, EventSystem& events, float dt) {
    backHandled_ = false;
    Gather(items, events);
    // Read before dt is added, so a panel found in this very frame starts from age 0.
    const bool fresh = panelAge_ < kSubmitGuard;
    panelAge_ += dt;

    if (Entity* r = requested_.get(); r && IsCandidate(r)) {
        SetFocus(r);
        requested_ = {};
    }
    // The mouse points at a widget: keys and pads go on from there.
    if (Input::lastDevice() == InputDevice::Pointer)
        if (Entity* h = events.hovered(Input::kMouseFingerId))
            for (Entity* p = h; p; p = p->parentEntity())
                if (IsCandidate(p)) {
                    SetFocus(p);
                    break;
                }

    Entity* f = focus_.get();
    // The focused element may still exist but be covered, disabled or off screen, which counts as
    // having lost it.
    if (!IsCandidate(f)) f = nullptr;
    if (!f || autoFocus_) {
        Entity* pick = nullptr;
        // Only a focus the player had taken is replaced by its nearest neighbour. Otherwise the
        // default is picked, and picked again each frame, so a primary widget that appears late
        // still gets it.
        if (!autoFocus_ && hadFocus_) pick = Nearest(lastFocusCentre_);  // the focused widget went away
        if (!pick) {
            pick = DefaultFocus();
            autoFocus_ = true;
        }
        f = pick;
        focus_ = EntityRef(f);
    }
    if (f) {
        hadFocus_ = true;
        lastFocusCentre_ = Centre(ScreenRectOf(f));
    }

    if (captured_) {
        // Recording the held key makes it look unchanged to RepeatedDirection once the capture
        // ends.
        held_ = HeldDirection();  // a key that ended the capture must not move the focus too
        return;
    }
    Dir d = RepeatedDirection(dt);
    if (d != Dir::None && f) {
        Slider* slider = Own<Slider>(f);
        // Left and Right go to the slider and never move the focus off it; Up and Down do. A range
        // of 0 to 100 without whole numbers moves by 100 / 20 = 5 per step.
        if (slider && (d == Dir::Left || d == Dir::Right)) {
            float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 20.0f;
            slider->SetValue(slider->value() + (d == Dir::Right ? step : -step));
        } else if (Entity* next = InDirection(f, d)) {
            focus_ = EntityRef(next);
            autoFocus_ = false;
            lastFocusCentre_ = Centre(ScreenRectOf(next));
            f = next;
        } else if (autoFocus_) {
            autoFocus_ = false;  // the player has taken over, even at an edge
        }
    }
    if (Input::GetButtonDown("Submit") && !AltHeld() && f && !fresh) {
        autoFocus_ = false;
        Click(f);
    }
    if (Input::GetButtonDown("Cancel")) {
        // Walked from the end, so the back widget gathered last, which is drawn in front, is the
        // one clicked, and only that one.
        for (size_t i = candidates_.size(); i-- > 0;) {
            Entity* e = candidates_[i];
            if (auto* h = e->GetComponent<NavigationHint>(); h && h->back) {
                backHandled_ = true;
                Click(e);
                break;
            }
        }
    }
}

void FocusNavigator::Draw(Renderer& r) const {
    if (!ringVisible()) return;
    Entity* f = focus_.get();
    if (!f || !f->activeInHierarchy()) return;
    Rect rect = ScreenRectOf(f);
    // The sizes below are for a screen 1080 pixels high: 2160 gives k 2, and 360 gives 0.333,
    // raised to 0.4 to keep the ring visible.
    const float k = std::max(0.4f, Canvas::screenSize().y / 1080.0f);
    // The radius is held to half the shorter side of the padded rectangle. At k 1 a 200x30 widget
    // gets min(28, 15 + 10) = 25, half of its padded height of 50.
    const float pad = 10 * k, radius = std::min(28 * k, std::min(rect.width, rect.height) * 0.5f + pad);
    const float x0 = rect.x - pad, y0 = rect.y - pad, x1 = rect.x + rect.width + pad, y1 = rect.y + rect.height + pad;
    // A rounded rectangle, corners as quarter circles.
    Vector2 pts[40];
    int n = 0;
    // The order must follow the angles: corner c covers c * 90 to c * 90 + 90 degrees, so upper
    // right comes first, then upper left, lower left and lower right.
    const Vector2 corners[4] = {{x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius},
                                {x1 - radius, y0 + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 9; ++i) {
            float a = (static_cast<float>(c) * 90.0f + static_cast<float>(i) * 10.0f) * 3.14159265f / 180.0f;
            pts[n++] = {corners[c].x + std::cos(a) * radius, corners[c].y + std::sin(a) * radius};
        }
    // A slow pulse, so the ring reads as the focus and not as part of the art.
    float pulse = 0.75f + 0.25f * std::sin(Time::unscaledTime * 5.0f);
    LineStyle dark;
    dark.loop = true;
    dark.startWidth = dark.endWidth = 11 * k;
    dark.startColor = dark.endColor = Color(0, 0, 0, 0.45f);
    r.DrawPolyline(pts, n, dark);
    LineStyle ring;
    ring.loop = true;
    ring.startWidth = ring.endWidth = 6 * k;
    Color c = g_ringColor;
    c.a *= pulse;
    ring.startColor = ring.endColor = c;
    r.DrawPolyline(pts, n, ring);
    // A thin light edge, so the ring reads even on a button of the accent's own colour.
    LineStyle edge;
    edge.loop = true;
    edge.startWidth = edge.endWidth = 2 * k;
    edge.startColor = edge.endColor = Color(1, 1, 1, 0.85f * pulse);
    for (int i = 0; i < n; ++i) {
        // Each point moves 4 * k towards the centre of its own corner, from radius 28 to 24 at k
        // 1, which puts the edge along the ring's inner side. The points are changed in place, so
        // the two wider lines must be drawn before this.
        Vector2 d = pts[i] - corners[i / 10];
        float m = d.magnitude();
        if (m > 0) pts[i] = pts[i] - d / m * (4 * k);
    }
    r.DrawPolyline(pts, n, edge);
}

}  // namespace engine
