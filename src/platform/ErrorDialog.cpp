/*
 * Puts up a blocking SDL error box only if DISPLAY or WAYLAND_DISPLAY is set and non-empty;
 * otherwise returns false without calling SDL.
 */
#include "platform/ErrorDialog.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

bool ShowErrorDialog(const std::string& title, const std::string& message) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace engine
