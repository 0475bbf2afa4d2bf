/*
 * Translates between SDL's codes, the engine's enums and key names through two constant tables. An
 * enum value doubles as its row number, so going from our enums to SDL or to a name is a direct
 * index, and the row order matters. The other way, scancodes use a reverse array built from the
 * key table on first use, while names and controller buttons are found by scanning the rows. Input
 * without a row yields None, SDL's unknown or invalid value, or false, so callers need no range
 * checks of their own.
 */
#include "platform/input/KeyCode.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include <array>

namespace engine {
namespace {

// Ties one key to its SDL code and its text; a new KeyCode needs a row here at the matching
// position.
struct KeyRow {
    KeyCode key;
    // A scancode names a physical position, not the printed character: KeyCode::Q is where a US
    // keyboard has Q, which is labelled A on a French one.
    SDL_Scancode scancode;
    // KeyName returns this text and KeyCodeFromName compares against it, so it must be unique
    // among the rows.
    const char* name;
};

// One row per named key, in KeyCode order (checked below).
constexpr KeyRow kKeys[] = {
    {KeyCode::None, SDL_SCANCODE_UNKNOWN, "None"},
    {KeyCode::A, SDL_SCANCODE_A, "A"},
    {KeyCode::B, SDL_SCANCODE_B, "B"},
    {KeyCode::C, SDL_SCANCODE_C, "C"},
    {KeyCode::D, SDL_SCANCODE_D, "D"},
    {KeyCode::E, SDL_SCANCODE_E, "E"},
    {KeyCode::F, SDL_SCANCODE_F, "F"},
    {KeyCode::G, SDL_SCANCODE_G, "G"},
    {KeyCode::H, SDL_SCANCODE_H, "H"},
    {KeyCode::I, SDL_SCANCODE_I, "I"},
    {KeyCode::J, SDL_SCANCODE_J, "J"},
    {KeyCode::K, SDL_SCANCODE_K, "K"},
    {KeyCode::L, SDL_SCANCODE_L, "L"},
    {KeyCode::M, SDL_SCANCODE_M, "M"},
    {KeyCode::N, SDL_SCANCODE_N, "N"},
    {KeyCode::O, SDL_SCANCODE_O, "O"},
    {KeyCode::P, SDL_SCANCODE_P, "P"},
    {KeyCode::Q, SDL_SCANCODE_Q, "Q"},
    {KeyCode::R, SDL_SCANCODE_R, "R"},
    {KeyCode::S, SDL_SCANCODE_S, "S"},
    {KeyCode::T, SDL_SCANCODE_T, "T"},
    {KeyCode::U, SDL_SCANCODE_U, "U"},
    {KeyCode::V, SDL_SCANCODE_V, "V"},
    {KeyCode::W, SDL_SCANCODE_W, "W"},
    {KeyCode::X, SDL_SCANCODE_X, "X"},
    {KeyCode::Y, SDL_SCANCODE_Y, "Y"},
    {KeyCode::Z, SDL_SCANCODE_Z, "Z"},
    {KeyCode::Alpha0, SDL_SCANCODE_0, "0"},
    {KeyCode::Alpha1, SDL_SCANCODE_1, "1"},
    {KeyCode::Alpha2, SDL_SCANCODE_2, "2"},
    {KeyCode::Alpha3, SDL_SCANCODE_3, "3"},
    {KeyCode::Alpha4, SDL_SCANCODE_4, "4"},
    {KeyCode::Alpha5, SDL_SCANCODE_5, "5"},
    {KeyCode::Alpha6, SDL_SCANCODE_6, "6"},
    {KeyCode::Alpha7, SDL_SCANCODE_7, "7"},
    {KeyCode::Alpha8, SDL_SCANCODE_8, "8"},
    {KeyCode::Alpha9, SDL_SCANCODE_9, "9"},
    {KeyCode::Space, SDL_SCANCODE_SPACE, "Space"},
    {KeyCode::Return, SDL_SCANCODE_RETURN, "Return"},
    {KeyCode::Escape, SDL_SCANCODE_ESCAPE, "Escape"},
    {KeyCode::Backspace, SDL_SCANCODE_BACKSPACE, "Backspace"},
    {KeyCode::Tab, SDL_SCANCODE_TAB, "Tab"},
    {KeyCode::Delete, SDL_SCANCODE_DELETE, "Delete"},
    {KeyCode::Insert, SDL_SCANCODE_INSERT, "Insert"},
    {KeyCode::Home, SDL_SCANCODE_HOME, "Home"},
    {KeyCode::End, SDL_SCANCODE_END, "End"},
    {KeyCode::PageUp, SDL_SCANCODE_PAGEUP, "PageUp"},
    {KeyCode::PageDown, SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {KeyCode::UpArrow, SDL_SCANCODE_UP, "UpArrow"},
    {KeyCode::DownArrow, SDL_SCANCODE_DOWN, "DownArrow"},
    {KeyCode::LeftArrow, SDL_SCANCODE_LEFT, "LeftArrow"},
    {KeyCode::RightArrow, SDL_SCANCODE_RIGHT, "RightArrow"},
    {KeyCode::LeftShift, SDL_SCANCODE_LSHIFT, "LeftShift"},
    {KeyCode::RightShift, SDL_SCANCODE_RSHIFT, "RightShift"},
    {KeyCode::LeftControl, SDL_SCANCODE_LCTRL, "LeftControl"},
    {KeyCode::RightControl, SDL_SCANCODE_RCTRL, "RightControl"},
    {KeyCode::LeftAlt, SDL_SCANCODE_LALT, "LeftAlt"},
    {KeyCode::RightAlt, SDL_SCANCODE_RALT, "RightAlt"},
    {KeyCode::Minus, SDL_SCANCODE_MINUS, "Minus"},
    {KeyCode::Equals, SDL_SCANCODE_EQUALS, "Equals"},
    {KeyCode::Comma, SDL_SCANCODE_COMMA, "Comma"},
    {KeyCode::Period, SDL_SCANCODE_PERIOD, "Period"},
    {KeyCode::Slash, SDL_SCANCODE_SLASH, "Slash"},
    {KeyCode::Semicolon, SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {KeyCode::Quote, SDL_SCANCODE_APOSTROPHE, "Quote"},
    {KeyCode::LeftBracket, SDL_SCANCODE_LEFTBRACKET, "LeftBracket"},
    {KeyCode::RightBracket, SDL_SCANCODE_RIGHTBRACKET, "RightBracket"},
    {KeyCode::Backslash, SDL_SCANCODE_BACKSLASH, "Backslash"},
    {KeyCode::BackQuote, SDL_SCANCODE_GRAVE, "BackQuote"},
    {KeyCode::F1, SDL_SCANCODE_F1, "F1"},
    {KeyCode::F2, SDL_SCANCODE_F2, "F2"},
    {KeyCode::F3, SDL_SCANCODE_F3, "F3"},
    {KeyCode::F4, SDL_SCANCODE_F4, "F4"},
    {KeyCode::F5, SDL_SCANCODE_F5, "F5"},
    {KeyCode::F6, SDL_SCANCODE_F6, "F6"},
    {KeyCode::F7, SDL_SCANCODE_F7, "F7"},
    {KeyCode::F8, SDL_SCANCODE_F8, "F8"},
    {KeyCode::F9, SDL_SCANCODE_F9, "F9"},
    {KeyCode::F10, SDL_SCANCODE_F10, "F10"},
    {KeyCode::F11, SDL_SCANCODE_F11, "F11"},
    {KeyCode::F12, SDL_SCANCODE_F12, "F12"},
    {KeyCode::Keypad0, SDL_SCANCODE_KP_0, "Keypad0"},
    {KeyCode::Keypad1, SDL_SCANCODE_KP_1, "Keypad1"},
    {KeyCode::Keypad2, SDL_SCANCODE_KP_2, "Keypad2"},
    {KeyCode::Keypad3, SDL_SCANCODE_KP_3, "Keypad3"},
    {KeyCode::Keypad4, SDL_SCANCODE_KP_4, "Keypad4"},
    {KeyCode::Keypad5, SDL_SCANCODE_KP_5, "Keypad5"},
    {KeyCode::Keypad6, SDL_SCANCODE_KP_6, "Keypad6"},
    {KeyCode::Keypad7, SDL_SCANCODE_KP_7, "Keypad7"},
    {KeyCode::Keypad8, SDL_SCANCODE_KP_8, "Keypad8"},
    {KeyCode::Keypad9, SDL_SCANCODE_KP_9, "Keypad9"},
    {KeyCode::KeypadEnter, SDL_SCANCODE_KP_ENTER, "KeypadEnter"},
    {KeyCode::KeypadPlus, SDL_SCANCODE_KP_PLUS, "KeypadPlus"},
    {KeyCode::KeypadMinus, SDL_SCANCODE_KP_MINUS, "KeypadMinus"},
};
// A missing row would make the lookups, which trust kKeyCodeCount as the bound, read past the
// table's end.
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == kKeyCodeCount, "one row per KeyCode");

// Runs at compile time and compares each row's key with its index: KeyCode::A is 1, so it must be
// in kKeys[1]. Two swapped rows stop the build instead of silently giving wrong scancodes and
// names.
constexpr bool RowsInOrder() {
    for (int i = 0; i < kKeyCodeCount; ++i)
        if (static_cast<int>(kKeys[i].key) != i) return false;
    return true;
}
static_assert(RowsInOrder(), "key rows follow the KeyCode order");

// Scancode -> key, built once.
const std::array<KeyCode, SDL_NUM_SCANCODES>& ScancodeTable() {
    // A function-local static is initialised on the first call, and the language guarantees that
    // this happens once even if threads race to it.
    static const std::array<KeyCode, SDL_NUM_SCANCODES> table = [] {
        std::array<KeyCode, SDL_NUM_SCANCODES> t{};
        // Scancodes that no row claims keep this value, which is how keys we do not name come back
        // as None.
        t.fill(KeyCode::None);
        // The None row is skipped because it stands for no real key. Were two rows to share a
        // scancode, the later one would win here.
        for (const KeyRow& r : kKeys)
            if (r.key != KeyCode::None) t[r.scancode] = r.key;
        return t;
    }();
    return table;
}

// Pairs a button of ours with SDL's constant, so neither enum has to follow the other's numbering.
struct PadRow {
    ControllerButton button;
    SDL_GameControllerButton sdl;
};
// Rows must follow the ControllerButton order, since SdlControllerButtonOf uses the enum value as
// the index. The check below covers the number of rows only, so keep the order by hand when adding
// a button.
constexpr PadRow kPad[] = {
    {ControllerButton::A, SDL_CONTROLLER_BUTTON_A},
    {ControllerButton::B, SDL_CONTROLLER_BUTTON_B},
    {ControllerButton::X, SDL_CONTROLLER_BUTTON_X},
    {ControllerButton::Y, SDL_CONTROLLER_BUTTON_Y},
    {ControllerButton::Back, SDL_CONTROLLER_BUTTON_BACK},
    {ControllerButton::Guide, SDL_CONTROLLER_BUTTON_GUIDE},
    {ControllerButton::Start, SDL_CONTROLLER_BUTTON_START},
    {ControllerButton::LeftStick, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {ControllerButton::RightStick, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {ControllerButton::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {ControllerButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {ControllerButton::DPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {ControllerButton::DPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {ControllerButton::DPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {ControllerButton::DPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};
static_assert(sizeof(kPad) / sizeof(kPad[0]) == kControllerButtonCount, "one row per ControllerButton");

}  // namespace

KeyCode KeyCodeFromScancode(int scancode) {
    // The array has SDL_NUM_SCANCODES entries, so a negative or larger code must be turned away
    // before indexing.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return KeyCode::None;
    return ScancodeTable()[static_cast<size_t>(scancode)];
}

// Reads the row directly: KeyCode::Alpha0 is 27, after None and the 26 letters, so kKeys[27]
// supplies SDL_SCANCODE_0.
int ScancodeOf(KeyCode key) {
    int i = static_cast<int>(key);
    // KeyCode::Count has no row; it equals kKeyCodeCount, fails the test and gives the unknown
    // scancode, as does None through its own row.
    return i >= 0 && i < kKeyCodeCount ? kKeys[i].scancode : SDL_SCANCODE_UNKNOWN;
}

KeyCode KeyCodeFromName(std::string_view name) {
    // Starts at 1 because row 0 is None, which is also the result when nothing matches. The
    // comparison is exact and case-sensitive: "0" finds Alpha0, but "Alpha0" and "space" find
    // nothing.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (name == kKeys[i].name) return kKeys[i].key;
    return KeyCode::None;
}

// The result is never null and points to a string literal, so callers may keep it and must not
// free it.
const char* KeyName(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCodeCount ? kKeys[i].name : "None";
}

// Scans by SDL's value, which need not match the row number. When nothing matches, out is left
// untouched, so read it only after a true result.
bool ControllerButtonFromSdl(int sdlButton, ControllerButton& out) {
    for (const PadRow& r : kPad)
        if (r.sdl == sdlButton) {
            out = r.button;
            return true;
        }
    return false;
}

int SdlControllerButtonOf(ControllerButton b) {
    int i = static_cast<int>(b);
    // ControllerButton::Back is 4 and reads kPad[4]; Count is out of range and gives SDL's invalid
    // button.
    return i >= 0 && i < kControllerButtonCount ? kPad[i].sdl : SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace engine
