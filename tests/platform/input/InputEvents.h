/*
 * Each builder starts from a zeroed event, sets the type, fills a few fields of the matching union
 * member and returns the event by value. Nothing is pushed to SDL's queue; a test passes the
 * result to the input code itself. Fields not set here, such as timestamps and window ids, stay
 * zero.
 */
#pragma once
// Builders of SDL events for tests that drive input without a display.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

namespace test_input {

// The repeat field stays 0, which means a fresh press; a test of key repeat sets it afterwards.
inline SDL_Event Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// x, y normalised with the origin top-left, as SDL reports fingers.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    // The default device 1 differs from SDL_MOUSE_TOUCHID, which marks touches that SDL makes from
    // the mouse.
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Window coordinates, origin top-left.
inline SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Pass SDL_TOUCH_MOUSEID to imitate a click that SDL makes from a finger.
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Relative motion stays zero, so code under test has to work out movement from the positions.
inline SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Shares its default pad id with PadAxis, so both act as one controller.
inline SDL_Event PadButton(SDL_GameControllerButton b, bool down, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

// The value is SDL's raw signed 16-bit reading, negative for up on a stick's vertical axis.
inline SDL_Event PadAxis(SDL_GameControllerAxis a, Sint16 value, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = value;
    return e;
}

inline SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

}  // namespace test_input
