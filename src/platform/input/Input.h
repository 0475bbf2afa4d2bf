#pragma once
// Logical input: keys, mouse, touches, game controllers, named buttons and axes, with held / pressed /
// released state. SDL events are queued by Inject and take effect at the next Update (the InputModule
// calls it at the start of every frame), so a press injected between frames is "down" for exactly the
// next frame.
//
// Inside a physics step, GetKeyDown / GetButtonDown (and ...Up) mean "since the previous physics step":
// true in the first step after the press, whether that step runs in the same frame or a later one.
//
// Positions are screen pixels with the origin at the bottom-left. The mouse acts as a touch while its
// left button is held, with finger id kMouseFingerId.
#include <SDL2/SDL_events.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };
// What the player last worked the game with: hints show that device's buttons, and the menus' focus
// ring shows only for keys and pads.
enum class InputDevice : uint8_t { Pointer, Keyboard, Controller };

class Input {
public:
    static constexpr int kMouseFingerId = -1;
    static constexpr int kMaxTouches = 10;
    // Stick readings inside this radius count as centred.
    static constexpr float kStickDeadZone = 0.2f;

    // Back to nothing held, no touches, the default buttons and axes (new app, new test).
    static void Reset();

    // Queues an event; it is applied at the next Update. SDL_CONTROLLERDEVICEADDED is read with `which`
    // holding the controller's instance id (the InputModule opens the device and rewrites SDL's index).
    static void Inject(const SDL_Event& e);
    // A new input frame: touches move on a phase, the queued events are applied, buttons are combined.
    static void Update();
    // The same in three steps, for the module that also looks at window events on the way.
    static void BeginUpdate();
    static bool PopQueued(SDL_Event& out);
    static void Apply(const SDL_Event& e);
    static void EndUpdate();
    // Input frames run so far.
    static int frame();

    // Drops everything held (focus lost): keys and buttons report released, touches are canceled.
    static void ReleaseAll();

    // The screen the positions refer to, when it fills the whole output; pixelsPerPoint converts window
    // coordinates (the mouse) to output pixels.
    static void SetScreenSize(int pixelWidth, int pixelHeight, float pixelsPerPoint = 1.0f);
    // The game view inside a larger output (letterboxed): viewport in output pixels from the top-left.
    // Positions are then relative to the view's bottom-left corner; outside the view they fall outside
    // 0..screen size.
    static void SetView(int outputWidth, int outputHeight, const Rect& viewport, float pixelsPerPoint = 1.0f);
    static int screenWidth();
    static int screenHeight();

    // Keys.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Mouse (hovering included; the position is known once the mouse has moved over the window).
    static bool GetMouseButton(MouseButton b);
    static bool GetMouseButtonDown(MouseButton b);
    static bool GetMouseButtonUp(MouseButton b);
    static Vector2 mousePosition();
    static bool mousePresent();
    static Vector2 mouseScrollDelta();

    // Touches, this frame; the mouse's left button included (see above).
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const Touch* FindTouch(int fingerId);
    // A finger or the mouse's left button is down (swipe widgets wait for the release).
    static bool primaryPointerHeld();

    // Game controllers (all connected ones combined).
    static bool GetControllerButton(ControllerButton b);
    static bool GetControllerButtonDown(ControllerButton b);
    static bool GetControllerButtonUp(ControllerButton b);
    // Left stick, -1..1 with y up, dead zone applied.
    static Vector2 controllerStick();
    static int controllerCount();
    // True since the last controller or key input, false again on touch or mouse input; on-screen controls
    // hide while it is true.
    static bool usingController();
    static void SetUsingController(bool on);
    // The device of the last deliberate input: a key press, a pad button or clear stick push, a touch
    // or a mouse move or click.
    static InputDevice lastDevice();
    static void SetLastDevice(InputDevice d);
    // The key that went down most recently this input frame (None: no key went down); key binding
    // screens read it.
    static KeyCode keyPressedThisFrame();

    // Named buttons: the keys and controller buttons bound to them plus one virtual source that
    // on-screen buttons set. Defaults: "Jump" (Space, Up, W, A), "Pause" (Escape, Start), "Submit"
    // (Return, keypad Enter, Space, A), "Cancel" (Escape, Backspace, B).
    static void BindButton(std::string name, std::initializer_list<KeyCode> keys,
                           std::initializer_list<ControllerButton> pads);
    static void SetVirtualButton(std::string_view name, bool held);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // The keys of a named button or axis as they are now (empty for an unknown name).
    static std::vector<KeyCode> ButtonKeys(std::string_view name);
    static bool ButtonHasKey(std::string_view name, KeyCode key);
    // Replaces the keys of a button, keeping its controller buttons.
    static void SetButtonKeys(std::string_view name, const std::vector<KeyCode>& keys);
    // Replaces the keys of one side of an axis (negative: left / down).
    static void SetAxisKeys(std::string_view name, bool positive, const std::vector<KeyCode>& keys);
    static std::vector<KeyCode> AxisKeys(std::string_view name, bool positive);

    // Named axes, -1..1: the strongest of the keys, the controller and the virtual value (the on-screen
    // joystick). Defaults: "Horizontal" (Left/A, Right/D, stick x, d-pad), "Vertical" (Down/S, Up/W,
    // stick y, d-pad).
    static void SetVirtualAxis(std::string_view name, float value);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
};

}  // namespace engine
