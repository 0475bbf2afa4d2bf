/*
 * Keeps one Pointer record per finger and one for the mouse, and compares each with this frame's
 * input to decide which events to send. Process hands every live pointer to Handle, which
 * hit-tests it, updates hover, then deals with press, drag and release; records not seen in the
 * pass are cancelled and dropped. Events climb from the hit element to the nearest ancestor that
 * answers them, while enter and exit go to each element of the chain. Raycast reads the list given
 * to the latest Process, so that vector must outlive later queries.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

EventSystem* g_current = nullptr;

// Disabled components do not count, so an element whose only handler is switched off is passed
// over and the search goes on to its parent.
template <typename I>
bool HasHandler(Entity* e) {
    for (auto& c : e->components())
        if (c->isActiveAndEnabled() && Entity::As<I>(c.get())) return true;
    return false;
}

// The element itself or its nearest ancestor that answers I.
template <typename I>
Entity* FindHandler(Entity* start) {
    for (Entity* e = start; e; e = e->parentEntity())
        if (e->activeInHierarchy() && HasHandler<I>(e)) return e;
    return nullptr;
}

// Every answering component of the entity gets the event; what one throws is logged.
template <typename I, typename F>
void Send(Entity* e, const char* what, F&& f) {
    if (!e || !e->activeInHierarchy()) return;
    const auto& comps = e->components();
    // Walked by index with the size read again at each step, so a handler that adds a component to
    // this entity leaves no stale iterator behind.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (I* h = Entity::As<I>(c)) Scene::Guard(c, what, [&] { f(*h); });
    }
}

bool Contains(const std::vector<EntityRef>& chain, Entity* e) {
    for (auto& r : chain)
        if (r.get() == e) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem() {
    g_current = this;
    pointers_.reserve(Input::kMaxTouches + 2);
}

EventSystem::~EventSystem() {
    // Cleared only by the instance that is still current, so destroying an older one leaves a
    // newer one in place.
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() {
    return g_current;
}

Entity* EventSystem::Raycast(Vector2 screen) const {
    if (!items_) return nullptr;
    // Items are in draw order, so walking backwards meets the top-most first. An item that fails
    // the filter is passed over, letting the point reach what lies under it.
    for (size_t i = items_->size(); i-- > 0;) {
        const UiItem& it = (*items_)[i];
        Graphic* g = it.graphic;
        if (!it.blocksRaycasts || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (g->HitTest(screen)) return g->entity();
    }
    return nullptr;
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<Entity*>& out) const {
    // Cleared before the early return, so the caller never reads results of an earlier call.
    out.clear();
    if (!items_) return;
    for (size_t i = items_->size(); i-- > 0;) {
        const UiItem& it = (*items_)[i];
        Graphic* g = it.graphic;
        if (!it.blocksRaycasts || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (g->HitTest(screen)) out.push_back(g->entity());
    }
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    // Growing the vector may move every Pointer, so a reference from an earlier call must not be
    // used after this one.
    pointers_.emplace_back();
    Pointer& p = pointers_.back();
    p.id = id;
    p.hoverChain.reserve(16);
    return p;
}

void EventSystem::Process(const std::vector<UiItem>& items) {
    items_ = &items;
    processing_ = true;
    for (auto& p : pointers_) p.seen = false;

    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        if (t.fingerId == Input::kMouseFingerId) continue;  // handled with the mouse below
        Pointer& p = PointerFor(t.fingerId);
        // An ending touch never starts a press. A finger still down after ResetPointers has
        // dropped its record counts as began on the next pass and is pressed anew.
        bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger already down when the UI appeared is pressed from now on.
        bool began = !ending && (t.phase == TouchPhase::Began || !p.pressed);
        Handle(p, t.position, began, t.phase == TouchPhase::Ended, t.phase == TouchPhase::Canceled, false);
    }
    if (Input::mousePresent()) {
        // Without a mouse touch m is null and all three flags are false, but Handle still runs to
        // keep the hover current.
        const Touch* m = Input::FindTouch(Input::kMouseFingerId);
        Pointer& p = PointerFor(Input::kMouseFingerId);
        bool began = m && (m->phase == TouchPhase::Began || !p.pressed) && m->phase != TouchPhase::Ended &&
                     m->phase != TouchPhase::Canceled;
        Handle(p, Input::mousePosition(), began, m && m->phase == TouchPhase::Ended,
               m && m->phase == TouchPhase::Canceled, true);
    }

    // Pointers that are gone (the mouse left the window): end what they were doing.
    for (auto& p : pointers_) {
        if (p.seen) continue;
        // A vanished pointer is released as cancelled, which gives up and end-drag but no click,
        // and then leaves everything it hovered over.
        PointerEventData data;
        data.pointerId = p.id;
        data.position = p.position;
        data.pressPosition = p.pressPosition;
        if (p.pressed) Release(p, p.position, true, nullptr);
        UpdateHover(p, nullptr, data);
        p.hit = {};
    }
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
    // Must be cleared before the postponed ResetPointers, which would otherwise only postpone
    // itself again.
    processing_ = false;
    if (resetRequested_) {
        resetRequested_ = false;
        ResetPointers();
    }
}

void EventSystem::Handle(Pointer& p, Vector2 pos, bool began, bool ended, bool canceled, bool hover) {
    // Read before seen is set. A pointer with neither a press nor a hover chain gets a zero delta
    // instead of a jump from its stored position.
    bool firstSeen = !p.seen && !p.pressed && p.hoverChain.empty();
    p.seen = true;
    Entity* hit = Raycast(pos);
    // Stored before any event goes out, so a handler that asks hovered or IsPointerOverUI gets
    // this frame's answer.
    p.hit = EntityRef(hit);

    PointerEventData data;
    data.pointerId = p.id;
    data.position = pos;
    data.delta = firstSeen ? Vector2{} : pos - p.position;
    data.pressPosition = p.pressPosition;
    data.pointerEnter = hit;

    // A finger is only "over" something while it touches.
    if (hover || began || p.pressed) UpdateHover(p, hit, data);

    if (began && !p.pressed) {
        p.pressed = true;
        p.pressedOnUi = hit != nullptr;
        p.dragging = false;
        p.pressPosition = pos;
        data.pressPosition = pos;
        p.pressHit = EntityRef(hit);
        // Down, click and drag are looked up separately and may land on different ancestors. For a
        // label inside a button that answers only clicks, down is null and click is the button,
        // which then becomes pointerPress.
        Entity* down = FindHandler<IPointerDownHandler>(hit);
        Entity* click = FindHandler<IPointerClickHandler>(hit);
        p.clickTarget = EntityRef(click);
        p.dragTarget = EntityRef(FindHandler<IDragHandler>(hit));
        data.pointerPress = down ? down : click;
        Send<IPointerDownHandler>(down, "OnPointerDown",
                                  [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else if (p.pressed && !(data.delta == Vector2{})) {
        // There is no distance threshold: the first non-zero move starts the drag, sending
        // OnBeginDrag and then OnDrag in the same frame. The drag target is fixed at the press, so
        // it keeps getting moves after the pointer has left it.
        if (Entity* drag = p.dragTarget.get()) {
            data.pointerPress = p.pressHit.get();
            if (!p.dragging) {
                p.dragging = true;
                Send<IBeginDragHandler>(FindHandler<IBeginDragHandler>(p.pressHit.get()), "OnBeginDrag",
                                        [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            }
            Send<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
        }
    }
    // Updated only after the delta was taken from the old value: from (10, 10) to (14, 10) gives
    // (4, 0).
    p.position = pos;

    if ((ended || canceled) && p.pressed) {
        Release(p, pos, canceled, hit);
        // A lifted finger is over nothing, so it leaves its hover chain; the mouse goes on
        // hovering where it is.
        if (!hover) UpdateHover(p, nullptr, data);
    }
}

void EventSystem::Release(Pointer& p, Vector2 pos, bool canceled, Entity* hit) {
    PointerEventData data;
    data.pointerId = p.id;
    data.position = pos;
    data.pressPosition = p.pressPosition;
    data.pointerEnter = hit;
    // The targets are copied out and the record is cleared before any event is sent, so handlers
    // already see the pointer as not pressed.
    Entity* pressHit = p.pressHit.get();
    Entity* click = p.clickTarget.get();
    data.pointerPress = pressHit;
    bool dragging = p.dragging;
    p.pressed = false;
    p.pressedOnUi = false;
    p.dragging = false;
    p.pressHit = {};
    p.clickTarget = {};
    p.dragTarget = {};

    if (pressHit)
        Send<IPointerUpHandler>(FindHandler<IPointerUpHandler>(pressHit), "OnPointerUp",
                                [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The handler is looked up again from the release point and compared, not the graphic.
    // Pressing a button's label and releasing on its icon is still a click; releasing over nothing
    // is not.
    if (!canceled && click && FindHandler<IPointerClickHandler>(hit) == click)
        Send<IPointerClickHandler>(click, "OnPointerClick",
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (dragging && pressHit)
        Send<IEndDragHandler>(FindHandler<IEndDragHandler>(pressHit), "OnEndDrag",
                              [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

void EventSystem::UpdateHover(Pointer& p, Entity* hit, PointerEventData& data) {
    // Only the difference between the old and new chains gets events. Moving from a label in a
    // button to the panel around both sends exit to the label, then the button, and nothing to the
    // panel, which is in both chains.
    scratchChain_.clear();
    for (Entity* e = hit; e; e = e->parentEntity()) scratchChain_.emplace_back(e);
    for (auto& old : p.hoverChain) {
        Entity* e = old.get();
        if (e && !Contains(scratchChain_, e))
            Send<IPointerExitHandler>(e, "OnPointerExit",
                                      [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (auto& now : scratchChain_) {
        Entity* e = now.get();
        if (e && !Contains(p.hoverChain, e))
            Send<IPointerEnterHandler>(e, "OnPointerEnter",
                                       [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
    // The old chain is kept until all events are out, and the swap lets both vectors reuse their
    // memory.
    std::swap(p.hoverChain, scratchChain_);
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    for (auto& p : pointers_)
        if (p.id == pointerId) return p.hit.get() != nullptr || (p.pressed && p.pressedOnUi);
    return false;
}

bool EventSystem::IsPointerOverUI() const {
    for (auto& p : pointers_)
        if (p.hit.get() != nullptr || (p.pressed && p.pressedOnUi)) return true;
    return false;
}

Entity* EventSystem::hovered(int pointerId) const {
    for (auto& p : pointers_)
        if (p.id == pointerId) return p.hit.get();
    return nullptr;
}

void EventSystem::ResetPointers() {
    if (processing_) {
        resetRequested_ = true;  // a handler asked; finish this pass first
        return;
    }
    for (auto& p : pointers_) {
        PointerEventData data;
        data.pointerId = p.id;
        data.position = p.position;
        // Released as cancelled, so a reset never produces a click.
        if (p.pressed) Release(p, p.position, true, nullptr);
        UpdateHover(p, nullptr, data);
    }
    pointers_.clear();
}

}  // namespace engine
