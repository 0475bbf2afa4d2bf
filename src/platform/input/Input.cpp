/*
 * Turns queued SDL events into per-frame state for keys, mouse, touches, pads, named buttons and
 * axes. One State, built on first use by S(), holds it all, and the helpers and the Input methods
 * both work on it. An update keeps a fixed order: BeginUpdate counts the frame and ages the
 * touches, Apply takes events one at a time and stamps key, mouse and pad edges, then EndUpdate
 * derives the named buttons from those stamps. Edges are kept as the frame and physics step of the
 * last change, and queries compare them with the present, so no flags need clearing. No lock
 * guards the state, so callers must not overlap on several threads.
 */
#include "platform/input/Input.h"

#include <SDL2/SDL_touch.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Debug.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace engine {
namespace {

// Far below any real frame or step count, yet far enough from the minimum that the "+ 1" in
// WentDown and WentUp cannot overflow.
constexpr int64_t kNever = INT64_MIN / 4;

// When something went down or up: the input frame and the physics step count at that moment.
struct Transition {
    int64_t downFrame = kNever, upFrame = kNever;
    int64_t downStep = kNever, upStep = kNever;
};

// Raw state of one controller. PadFor fills it by position, so the field order matters.
struct PadState {
    int id = 0;
    std::array<bool, kControllerButtonCount> held{};
    float rawX = 0, rawY = 0;  // -1..1, y down as SDL reports it
};

// A touch as callers see it, plus what is needed to match later SDL events to it. device and
// finger together are SDL's identity of a finger, while touch.fingerId is the small reusable
// number handed to the game.
struct TouchRecord {
    Touch touch;
    bool mouse = false;
    int64_t device = 0;
    int64_t finger = 0;
    bool pendingEnd = false;  // lifted in the frame it landed: Ended is shown on the next frame
};

// held is the combined state of keys, pads and the virtual source as last reported. Keeping it
// apart from the sources is what lets Combine see a change and stamp t once.
struct ButtonDef {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<ControllerButton> pads;
    bool virtualHeld = false;
    bool held = false;
    Transition t;
};

// InstallDefaults initialises this by position, so a new or moved field has to be matched there.
struct AxisDef {
    std::string name;
    std::vector<KeyCode> negative, positive;
    int stickAxis = 0;  // 0: x, 1: y
    ControllerButton padNegative, padPositive;
    float virtualValue = 0;
};

struct State {
    int64_t frame = 0;
    // Entries before queueHead have been taken already. Popping only moves the index, and the
    // storage is cleared once the whole queue is used up.
    std::vector<SDL_Event> queue;
    size_t queueHead = 0;
    int outputW = 1280, outputH = 720;
    Rect viewport{0, 0, 1280, 720};
    float pixelsPerPoint = 1;

    std::array<bool, kKeyCodeCount> keyHeld{};
    std::array<Transition, kKeyCodeCount> keyT{};
    std::array<bool, 3> mouseHeld{};
    std::array<Transition, 3> mouseT{};
    Vector2 mousePos;
    bool mousePresent = false;
    Vector2 scroll;

    std::vector<PadState> pads;
    // The OR over all pads, kept by RecomputePadButtons; padT stamps changes of this combined
    // value, not of a single pad.
    std::array<bool, kControllerButtonCount> padHeld{};
    std::array<Transition, kControllerButtonCount> padT{};
    bool usingController = false;
    InputDevice lastDevice = InputDevice::Pointer;
    KeyCode keyPressed = KeyCode::None;

    std::vector<TouchRecord> touches;
    std::vector<ButtonDef> buttons;
    std::vector<AxisDef> axes;
    std::vector<std::string> warned;
};

void InstallDefaults(State& s);

// InstallDefaults gets the fresh State as an argument because calling S() while its static is
// still being initialised would re-enter that initialisation.
State& S() {
    static State s = [] {
        State fresh;
        InstallDefaults(fresh);
        // Ten fingers plus the mouse. BeginTouch stops at the same count, so adding a touch never
        // reallocates the list and references handed out by GetTouch are not broken by it.
        fresh.touches.reserve(Input::kMaxTouches + 1);
        return fresh;
    }();
    return s;
}

int64_t StepNow() {
    return RoutineScheduler::fixedStepIndex;
}

void MarkDown(Transition& t) {
    t.downFrame = S().frame;
    t.downStep = StepNow();
}
void MarkUp(Transition& t) {
    t.upFrame = S().frame;
    t.upStep = StepNow();
}
// Inside a physics step: since the previous step; otherwise: this input frame.
bool WentDown(const Transition& t) {
    // A press stamped while the step counter reads 41 is "down" in the step where it reads 42 and
    // no longer at 43. Outside a step only the frame number counts.
    return Time::inFixedStep ? StepNow() == t.downStep + 1 : t.downFrame == S().frame;
}
bool WentUp(const Transition& t) {
    return Time::inFixedStep ? StepNow() == t.upStep + 1 : t.upFrame == S().frame;
}
// Ignores physics steps on purpose: Combine has to ask about the current input frame, whatever
// Time::inFixedStep says.
bool DownThisFrame(const Transition& t) {
    return t.downFrame == S().frame;
}

// Game code tends to poll names every frame, so a reported name is remembered until Reset to keep
// the log readable.
void WarnOnce(std::string_view kind, std::string_view name) {
    State& s = S();
    for (auto& w : s.warned)
        if (w == name) return;
    s.warned.emplace_back(name);
    Debug::LogWarningf("Input: no {} named \"{}\"", kind, name);
}

// The pointer leads into the buttons vector and is good only until another button is added.
ButtonDef* FindButton(std::string_view name) {
    for (auto& b : S().buttons)
        if (b.name == name) return &b;
    return nullptr;
}
AxisDef* FindAxis(std::string_view name) {
    for (auto& a : S().axes)
        if (a.name == name) return &a;
    return nullptr;
}

bool KeyOrPadHeld(const ButtonDef& b) {
    for (KeyCode k : b.keys)
        if (S().keyHeld[static_cast<size_t>(k)]) return true;
    for (ControllerButton p : b.pads)
        if (S().padHeld[static_cast<size_t>(p)]) return true;
    return false;
}

// Merges the sources of one button into a single held state with its own edges. A second key
// pressed while the first is held gives no new press: with Space down, adding W leaves "Jump"
// simply held.
void Combine(ButtonDef& b) {
    State& s = S();
    bool sourcesHeld = b.virtualHeld || KeyOrPadHeld(b);
    // A key pressed and released within one update is no longer held here, but its stamp still
    // shows the press. Such a tap runs through both branches below, so the button reports down and
    // up in the same frame.
    bool anyDown = false;
    for (KeyCode k : b.keys) anyDown |= DownThisFrame(s.keyT[static_cast<size_t>(k)]);
    for (ControllerButton p : b.pads) anyDown |= DownThisFrame(s.padT[static_cast<size_t>(p)]);
    if (!b.held && (sourcesHeld || anyDown)) {
        MarkDown(b.t);
        b.held = true;
    }
    // Has to follow the press branch, which sets held for a tap, or the matching release would not
    // be stamped.
    if (b.held && !sourcesHeld) MarkUp(b.t);
    b.held = sourcesHeld;
}

void InstallDefaults(State& s) {
    s.buttons.clear();
    s.axes.clear();
    auto button = [&](const char* name, std::vector<KeyCode> keys, std::vector<ControllerButton> pads) {
        ButtonDef b;
        b.name = name;
        b.keys = std::move(keys);
        b.pads = std::move(pads);
        s.buttons.push_back(std::move(b));
    };
    // One key may feed several buttons: Space is both "Jump" and "Submit", and Escape both "Pause"
    // and "Cancel".
    button("Jump", {KeyCode::Space, KeyCode::UpArrow, KeyCode::W}, {ControllerButton::A});
    button("Pause", {KeyCode::Escape}, {ControllerButton::Start});
    button("Submit", {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space}, {ControllerButton::A});
    button("Cancel", {KeyCode::Escape, KeyCode::Backspace}, {ControllerButton::B});
    s.axes.push_back({"Horizontal",
                      {KeyCode::LeftArrow, KeyCode::A},
                      {KeyCode::RightArrow, KeyCode::D},
                      0,
                      ControllerButton::DPadLeft,
                      ControllerButton::DPadRight,
                      0});
    s.axes.push_back({"Vertical",
                      {KeyCode::DownArrow, KeyCode::S},
                      {KeyCode::UpArrow, KeyCode::W},
                      1,
                      ControllerButton::DPadDown,
                      ControllerButton::DPadUp,
                      0});
}

// Pads.
PadState& PadFor(int id) {
    State& s = S();
    for (auto& p : s.pads)
        if (p.id == id) return p;
    // An unknown id is added at once, so input from a pad counts even if no added event came
    // first. The returned reference is valid until the list of pads next changes.
    s.pads.push_back(PadState{id, {}, 0, 0});
    return s.pads.back();
}

// Stamps edges only when the combined value flips. If two pads hold A and one lets go, the button
// stays held and no release is reported.
void RecomputePadButtons() {
    State& s = S();
    for (int b = 0; b < kControllerButtonCount; ++b) {
        bool held = false;
        for (auto& p : s.pads) held |= p.held[static_cast<size_t>(b)];
        bool& agg = s.padHeld[static_cast<size_t>(b)];
        if (held && !agg) MarkDown(s.padT[static_cast<size_t>(b)]);
        if (!held && agg) MarkUp(s.padT[static_cast<size_t>(b)]);
        agg = held;
    }
}

Vector2 StickOf(const PadState& p) {
    // SDL's y points down, so it is negated to make up positive.
    Vector2 v{p.rawX, -p.rawY};
    float m = v.magnitude();
    if (m < Input::kStickDeadZone) return {};
    // Rescales so output starts at 0 at the edge of the dead zone instead of jumping to 0.2. A
    // push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap holds corners to length 1: raw (1, 1) has
    // length 1.41. The direction is kept, and m is at least the dead zone here, so the division is
    // never by zero.
    float scaled = std::min(1.0f, (m - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
    return v / m * scaled;
}

// Touches.
TouchRecord* FindLive(bool mouse, int64_t device, int64_t finger) {
    for (auto& r : S().touches) {
        if (r.mouse != mouse || r.pendingEnd) continue;
        if (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled) continue;
        if (mouse || (r.device == device && r.finger == finger)) return &r;
    }
    return nullptr;
}

// Ended touches still in the list keep their id, so a new finger cannot share one with a touch
// shown as Ended in the same frame. With 0 and 2 in use the answer is 1.
int LowestFreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& r : S().touches) used |= (!r.mouse && r.touch.fingerId == id);
        if (!used) return id;
    }
}

void BeginTouch(bool mouse, int64_t device, int64_t finger, Vector2 pos) {
    State& s = S();
    if (FindLive(mouse, device, finger)) return;
    // The limit counts records, so touches that ended this frame still take a place until the next
    // BeginUpdate.
    if (static_cast<int>(s.touches.size()) >= Input::kMaxTouches + 1) return;  // more fingers than we track
    TouchRecord r;
    r.mouse = mouse;
    r.device = device;
    r.finger = finger;
    r.touch.fingerId = mouse ? Input::kMouseFingerId : LowestFreeFingerId();
    r.touch.position = pos;
    r.touch.startPosition = pos;
    r.touch.phase = TouchPhase::Began;
    s.touches.push_back(r);
}

void MoveTouch(bool mouse, int64_t device, int64_t finger, Vector2 pos) {
    TouchRecord* r = FindLive(mouse, device, finger);
    if (!r) return;
    // Adds up over several events in one frame: moves from 10 to 14 and on to 20 give a delta of
    // 10.
    r->touch.deltaPosition += pos - r->touch.position;
    r->touch.position = pos;
    // Began outranks Moved, so the landing stays visible for its whole first frame; the delta
    // still records the movement.
    if (r->touch.phase != TouchPhase::Began) r->touch.phase = TouchPhase::Moved;
}

void EndTouch(bool mouse, int64_t device, int64_t finger, Vector2 pos) {
    TouchRecord* r = FindLive(mouse, device, finger);
    if (!r) return;
    r->touch.deltaPosition += pos - r->touch.position;
    r->touch.position = pos;
    // Setting Ended right away would hide Began from code that looks once per frame. The flag
    // makes the next BeginUpdate show Ended, and the update after that removes the record.
    if (r->touch.phase == TouchPhase::Began)
        r->pendingEnd = true;
    else
        r->touch.phase = TouchPhase::Ended;
}

// Output pixels (top-left origin) to view pixels (bottom-left origin).
Vector2 OutputToView(float ox, float oy) {
    const Rect& v = S().viewport;
    return {ox - v.x, v.height - (oy - v.y)};
}
Vector2 MouseToPixels(int x, int y) {
    State& s = S();
    // The half aims at the centre of the window point before scaling: x = 10 at 2 pixels per point
    // gives output pixel 21.
    return OutputToView((static_cast<float>(x) + 0.5f) * s.pixelsPerPoint,
                        (static_cast<float>(y) + 0.5f) * s.pixelsPerPoint);
}
Vector2 FingerToPixels(float x, float y) {
    State& s = S();
    // SDL gives fingers as fractions of the window, so they scale by the whole output and not by
    // the viewport.
    return OutputToView(x * static_cast<float>(s.outputW), y * static_cast<float>(s.outputH));
}

// Follows the order of MouseButton, which indexes the same arrays, and not SDL's numbering, where
// middle comes before right. For other buttons it gives -1, and Apply drops the event.
int MouseIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// The frame counter and the view settings are left as they are. Old edges cannot match a later
// frame, because every stamp goes back to kNever.
void Input::Reset() {
    State& s = S();
    s.queue.clear();
    s.queueHead = 0;
    s.keyHeld.fill(false);
    s.keyT.fill(Transition{});
    s.mouseHeld.fill(false);
    s.mouseT.fill(Transition{});
    s.mousePos = {};
    s.mousePresent = false;
    s.scroll = {};
    s.pads.clear();
    s.padHeld.fill(false);
    s.padT.fill(Transition{});
    s.usingController = false;
    s.lastDevice = InputDevice::Pointer;
    s.keyPressed = KeyCode::None;
    s.touches.clear();
    s.touches.reserve(kMaxTouches + 1);
    s.warned.clear();
    InstallDefaults(s);
}

void Input::Inject(const SDL_Event& e) {
    State& s = S();
    // Covers a caller that popped the last event but did not pop again to get false; without it
    // the used entries would stay in front of the new one.
    if (s.queueHead > 0 && s.queueHead == s.queue.size()) {
        s.queue.clear();
        s.queueHead = 0;
    }
    s.queue.push_back(e);
}

void Input::Update() {
    BeginUpdate();
    SDL_Event e;
    while (PopQueued(e)) Apply(e);
    EndUpdate();
}

void Input::BeginUpdate() {
    State& s = S();
    ++s.frame;
    // Erasing has to come before the phases advance. Done afterwards, it would remove a pendingEnd
    // touch in the very update that first shows it as Ended.
    std::erase_if(s.touches, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (auto& r : s.touches) {
        r.touch.deltaPosition = {};
        // Unscaled time, so the duration does not depend on the game's time scale.
        r.touch.duration += Time::unscaledDeltaTime;
        // Each surviving touch starts the frame as Stationary; a motion event applied later in
        // this update turns it into Moved.
        r.touch.phase = r.pendingEnd ? TouchPhase::Ended : TouchPhase::Stationary;
        r.pendingEnd = false;
    }
    s.scroll = {};
    s.keyPressed = KeyCode::None;
}

bool Input::PopQueued(SDL_Event& out) {
    State& s = S();
    if (s.queueHead >= s.queue.size()) {
        s.queue.clear();
        s.queueHead = 0;
        return false;
    }
    // Copied out, so the caller's event stays valid if Inject grows the queue afterwards.
    out = s.queue[s.queueHead++];
    return true;
}

void Input::Apply(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat of a held key is not a new press.
            if (e.key.repeat) break;
            KeyCode k = KeyCodeFromScancode(e.key.keysym.scancode);
            if (k == KeyCode::None) break;
            auto i = static_cast<size_t>(k);
            bool down = e.type == SDL_KEYDOWN;
            // Only a real change is stamped; a second down event without an up between them leaves
            // the first stamp alone.
            if (down && !s.keyHeld[i]) {
                MarkDown(s.keyT[i]);
                s.keyPressed = k;
                s.lastDevice = InputDevice::Keyboard;
            }
            if (!down && s.keyHeld[i]) MarkUp(s.keyT[i]);
            s.keyHeld[i] = down;
            // Playing on the keyboard hides the on-screen controls as a pad does; a touch brings them back.
            if (down) s.usingController = true;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger: the finger counts
            int b = MouseIndex(e.button.button);
            if (b < 0) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 pos = MouseToPixels(e.button.x, e.button.y);
            s.mousePos = pos;
            s.mousePresent = true;
            auto i = static_cast<size_t>(b);
            if (down && !s.mouseHeld[i]) MarkDown(s.mouseT[i]);
            if (!down && s.mouseHeld[i]) MarkUp(s.mouseT[i]);
            s.mouseHeld[i] = down;
            // Only the left button drives the mouse touch. An up event without a live touch does
            // nothing, since EndTouch finds no record.
            if (b == 0) {
                if (down)
                    BeginTouch(true, 0, 0, pos);
                else
                    EndTouch(true, 0, 0, pos);
            }
            if (down) {
                s.usingController = false;
                s.lastDevice = InputDevice::Pointer;
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vector2 pos = MouseToPixels(e.motion.x, e.motion.y);
            s.mousePos = pos;
            s.mousePresent = true;
            MoveTouch(true, 0, 0, pos);
            s.usingController = false;
            s.lastDevice = InputDevice::Pointer;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Summed over the frame's wheel events and cleared in BeginUpdate. A flipped direction
            // is turned back, so the sign means the same on either setting.
            s.scroll += Vector2{e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of the mouse: the mouse counts
            Vector2 pos = FingerToPixels(e.tfinger.x, e.tfinger.y);
            // Only a landing finger switches the device; moving or lifting one leaves
            // usingController and lastDevice alone.
            if (e.type == SDL_FINGERDOWN) {
                BeginTouch(false, e.tfinger.touchId, e.tfinger.fingerId, pos);
                s.usingController = false;
                s.lastDevice = InputDevice::Pointer;
            } else if (e.type == SDL_FINGERMOTION) {
                MoveTouch(false, e.tfinger.touchId, e.tfinger.fingerId, pos);
            } else {
                EndTouch(false, e.tfinger.touchId, e.tfinger.fingerId, pos);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            ControllerButton b;
            if (!ControllerButtonFromSdl(e.cbutton.button, b)) break;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            PadFor(e.cbutton.which).held[static_cast<size_t>(b)] = down;
            RecomputePadButtons();
            if (down) {
                s.usingController = true;
                s.lastDevice = InputDevice::Controller;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadState& p = PadFor(e.caxis.which);
            // SDL's axis range is -32768 to 32767, so full negative divides to slightly below -1
            // and needs the clamp, while full positive is exactly 1.
            float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p.rawX = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p.rawY = v;
            // A clear push, not stick drift, hands the game to the controller.
            if (std::fabs(v) > 0.5f) {
                s.usingController = true;
                s.lastDevice = InputDevice::Controller;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Registers the pad so controllerCount includes it before its first input; a repeated
            // event for the same id adds nothing.
            PadFor(e.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            // The mouse left the window: nothing is hovered any more (a held button keeps its touch).
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && !s.mouseHeld[0]) s.mousePresent = false;
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            for (auto it = s.pads.begin(); it != s.pads.end(); ++it) {
                if (it->id == e.cdevice.which) {
                    s.pads.erase(it);
                    break;
                }
            }
            // Runs after the erase, so buttons the lost pad was holding are reported as released
            // unless another pad holds them.
            RecomputePadButtons();
            if (s.pads.empty()) {
                s.usingController = false;
                if (s.lastDevice == InputDevice::Controller) s.lastDevice = InputDevice::Keyboard;
            }
            break;
        }
        default:
            break;
    }
}

void Input::EndUpdate() {
    // Needs all of the frame's events applied first, since Combine reads the final held states and
    // this frame's stamps.
    for (auto& b : S().buttons) Combine(b);
}

int Input::frame() {
    return static_cast<int>(S().frame);
}

// Order matters: keys and pads are let go first, so Combine finds no source held and stamps the
// release of each held button. Events still in the queue are untouched.
void Input::ReleaseAll() {
    State& s = S();
    for (size_t i = 0; i < s.keyHeld.size(); ++i)
        if (s.keyHeld[i]) {
            s.keyHeld[i] = false;
            MarkUp(s.keyT[i]);
        }
    for (size_t i = 0; i < s.mouseHeld.size(); ++i)
        if (s.mouseHeld[i]) {
            s.mouseHeld[i] = false;
            MarkUp(s.mouseT[i]);
        }
    for (auto& p : s.pads) {
        p.held.fill(false);
        p.rawX = p.rawY = 0;
    }
    RecomputePadButtons();
    for (auto& r : s.touches) {
        if (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled) continue;
        // The record stays, shown as Canceled, until the next BeginUpdate removes it. A later up
        // event for that finger finds no live touch and is ignored.
        r.touch.phase = TouchPhase::Canceled;
        r.pendingEnd = false;
    }
    for (auto& b : s.buttons) {
        b.virtualHeld = false;
        Combine(b);
    }
    for (auto& a : s.axes) a.virtualValue = 0;
}

void Input::SetScreenSize(int pixelWidth, int pixelHeight, float pixelsPerPoint) {
    int w = std::max(1, pixelWidth), h = std::max(1, pixelHeight);
    SetView(w, h, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, pixelsPerPoint);
}

void Input::SetView(int outputWidth, int outputHeight, const Rect& viewport, float pixelsPerPoint) {
    State& s = S();
    s.outputW = std::max(1, outputWidth);
    s.outputH = std::max(1, outputHeight);
    s.viewport = viewport;
    // Written as a negated comparison so that NaN fails too; a view under one pixel falls back to
    // the whole output.
    if (!(s.viewport.width >= 1) || !(s.viewport.height >= 1))
        s.viewport = {0, 0, static_cast<float>(s.outputW), static_cast<float>(s.outputH)};
    s.pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}
int Input::screenWidth() {
    return static_cast<int>(S().viewport.width);
}
int Input::screenHeight() {
    return static_cast<int>(S().viewport.height);
}

bool Input::GetKey(KeyCode key) {
    // None and values from Count upward answer false before they can be used as an array index.
    return key != KeyCode::None && key < KeyCode::Count && S().keyHeld[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::None && key < KeyCode::Count && WentDown(S().keyT[static_cast<size_t>(key)]);
}
bool Input::GetKeyUp(KeyCode key) {
    return key != KeyCode::None && key < KeyCode::Count && WentUp(S().keyT[static_cast<size_t>(key)]);
}
bool Input::anyKey() {
    for (bool h : S().keyHeld)
        if (h) return true;
    return false;
}
bool Input::anyKeyDown() {
    // Looks at stamps, not held states, so a key tapped within one update counts here even though
    // anyKey is already false.
    for (auto& t : S().keyT)
        if (WentDown(t)) return true;
    return false;
}

bool Input::GetMouseButton(MouseButton b) {
    return S().mouseHeld[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(MouseButton b) {
    return WentDown(S().mouseT[static_cast<size_t>(b)]);
}
bool Input::GetMouseButtonUp(MouseButton b) {
    return WentUp(S().mouseT[static_cast<size_t>(b)]);
}
Vector2 Input::mousePosition() {
    return S().mousePos;
}
bool Input::mousePresent() {
    return S().mousePresent;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
// The reference points into the live list. BeginUpdate erases finished touches and may shift the
// rest, so do not keep it past the frame.
const Touch& Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " of " +
                                std::to_string(t.size()) + " touches");
    return t[static_cast<size_t>(index)].touch;
}
const Touch* Input::FindTouch(int fingerId) {
    for (auto& r : S().touches)
        if (r.touch.fingerId == fingerId) return &r.touch;
    return nullptr;
}

bool Input::primaryPointerHeld() {
    for (auto& r : S().touches)
        if (r.touch.phase != TouchPhase::Ended && r.touch.phase != TouchPhase::Canceled) return true;
    return false;
}

bool Input::GetControllerButton(ControllerButton b) {
    return b < ControllerButton::Count && S().padHeld[static_cast<size_t>(b)];
}
bool Input::GetControllerButtonDown(ControllerButton b) {
    return b < ControllerButton::Count && WentDown(S().padT[static_cast<size_t>(b)]);
}
bool Input::GetControllerButtonUp(ControllerButton b) {
    return b < ControllerButton::Count && WentUp(S().padT[static_cast<size_t>(b)]);
}
// Pads are not added together: the one pushed furthest wins, and on a tie the one earlier in the
// list.
Vector2 Input::controllerStick() {
    Vector2 best;
    for (auto& p : S().pads) {
        Vector2 v = StickOf(p);
        if (v.sqrMagnitude() > best.sqrMagnitude()) best = v;
    }
    return best;
}
int Input::controllerCount() {
    return static_cast<int>(S().pads.size());
}
bool Input::usingController() {
    return S().usingController;
}
void Input::SetUsingController(bool on) {
    S().usingController = on;
}
InputDevice Input::lastDevice() {
    return S().lastDevice;
}
void Input::SetLastDevice(InputDevice d) {
    S().lastDevice = d;
}
KeyCode Input::keyPressedThisFrame() {
    return S().keyPressed;
}

std::vector<KeyCode> Input::ButtonKeys(std::string_view name) {
    if (ButtonDef* b = FindButton(name)) return b->keys;
    return {};
}

bool Input::ButtonHasKey(std::string_view name, KeyCode key) {
    if (ButtonDef* b = FindButton(name))
        for (KeyCode k : b->keys)
            if (k == key) return true;
    return false;
}

// An unknown name creates a button with no pads bound. If the new keys leave a held button without
// a source, the next Combine reports its release. Keys must be below KeyCode::Count, as
// KeyOrPadHeld indexes by them directly.
void Input::SetButtonKeys(std::string_view name, const std::vector<KeyCode>& keys) {
    ButtonDef* b = FindButton(name);
    if (!b) {
        S().buttons.push_back(ButtonDef{});
        b = &S().buttons.back();
        b->name = std::string(name);
    }
    b->keys = keys;
}

// Unlike buttons, axes are not created on demand; an unknown name is logged and nothing changes.
void Input::SetAxisKeys(std::string_view name, bool positive, const std::vector<KeyCode>& keys) {
    AxisDef* a = FindAxis(name);
    if (!a) {
        WarnOnce("axis", name);
        return;
    }
    (positive ? a->positive : a->negative) = keys;
}

std::vector<KeyCode> Input::AxisKeys(std::string_view name, bool positive) {
    if (AxisDef* a = FindAxis(name)) return positive ? a->positive : a->negative;
    return {};
}

// Replaces both lists of an existing button but keeps its held and virtual state until the next
// Combine.
void Input::BindButton(std::string name, std::initializer_list<KeyCode> keys,
                       std::initializer_list<ControllerButton> pads) {
    ButtonDef* b = FindButton(name);
    if (!b) {
        S().buttons.push_back(ButtonDef{});
        b = &S().buttons.back();
        b->name = std::move(name);
    }
    b->keys.assign(keys);
    b->pads.assign(pads);
}

// Takes effect at once, stamped with the current frame, without waiting for an update. The next
// Combine finds held already in line and stamps nothing more.
void Input::SetVirtualButton(std::string_view name, bool held) {
    ButtonDef* b = FindButton(name);
    if (!b) {
        // A button only on-screen controls feed.
        S().buttons.push_back(ButtonDef{});
        b = &S().buttons.back();
        b->name = std::string(name);
    }
    b->virtualHeld = held;
    if (held && !b->held) {
        MarkDown(b->t);
        b->held = true;
    } else if (!held && b->held && !KeyOrPadHeld(*b)) {
        MarkUp(b->t);
        b->held = false;
    }
}

bool Input::GetButton(std::string_view name) {
    if (ButtonDef* b = FindButton(name)) return b->held;
    WarnOnce("button", name);
    return false;
}
bool Input::GetButtonDown(std::string_view name) {
    if (ButtonDef* b = FindButton(name)) return WentDown(b->t);
    WarnOnce("button", name);
    return false;
}
bool Input::GetButtonUp(std::string_view name) {
    if (ButtonDef* b = FindButton(name)) return WentUp(b->t);
    WarnOnce("button", name);
    return false;
}

void Input::SetVirtualAxis(std::string_view name, float value) {
    AxisDef* a = FindAxis(name);
    if (!a) {
        WarnOnce("axis", name);
        return;
    }
    // NaN and infinities become 0 and not a limit. The value then stays until it is set again or
    // cleared by ReleaseAll or Reset.
    a->virtualValue = std::isfinite(value) ? Mathf::Clamp(value, -1.0f, 1.0f) : 0.0f;
}

float Input::GetAxis(std::string_view name) {
    AxisDef* a = FindAxis(name);
    if (!a) {
        WarnOnce("axis", name);
        return 0;
    }
    State& s = S();
    auto anyHeld = [&](const std::vector<KeyCode>& keys) {
        for (KeyCode k : keys)
            if (s.keyHeld[static_cast<size_t>(k)]) return true;
        return false;
    };
    // Opposite keys held together cancel to 0.
    float keys = (anyHeld(a->positive) ? 1.0f : 0.0f) - (anyHeld(a->negative) ? 1.0f : 0.0f);
    Vector2 stick = controllerStick();
    float pad = a->stickAxis == 0 ? stick.x : stick.y;
    float dpad = (s.padHeld[static_cast<size_t>(a->padPositive)] ? 1.0f : 0.0f) -
                 (s.padHeld[static_cast<size_t>(a->padNegative)] ? 1.0f : 0.0f);
    // The largest magnitude wins and nothing is summed. With no keys, stick 0.4 and virtual -0.7,
    // the result is -0.7. The strict comparison lets the earlier source win a tie, so keys at 1
    // beat a full stick at -1.
    float best = keys;
    for (float v : {pad, dpad, a->virtualValue})
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

}  // namespace engine
