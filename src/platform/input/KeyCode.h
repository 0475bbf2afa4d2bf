#pragma once
// Our own names for keys and controller buttons, so game code never sees SDL scancodes.
#include <cstdint>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus,
    Count
};
// clang-format on

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// SDL scancode (an int, to keep SDL out of this header) to key; KeyCode::None for keys we do not name.
KeyCode KeyCodeFromScancode(int scancode);
int ScancodeOf(KeyCode key);
const char* KeyName(KeyCode key);
// KeyName's inverse (None for an unknown name).
KeyCode KeyCodeFromName(std::string_view name);

// The buttons of a game controller, in the usual gamepad layout (A is the bottom face button).
// clang-format off
enum class ControllerButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
// clang-format on

constexpr int kControllerButtonCount = static_cast<int>(ControllerButton::Count);

// SDL_GameControllerButton to ours; false for buttons we do not name.
bool ControllerButtonFromSdl(int sdlButton, ControllerButton& out);
int SdlControllerButtonOf(ControllerButton b);

}  // namespace engine
