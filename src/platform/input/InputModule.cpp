/*
 * Runs once per frame: the view is refreshed, SDL's events go into Input's queue, and the queue is
 * emptied between Input::BeginUpdate and Input::EndUpdate. Each event passes through
 * HandleSystemEvent before Input::Apply, because the handler may rewrite it for Input. Open
 * controllers sit in pads_ under SDL's instance id, and the static calls for rumble and the
 * controller count reach them through g_module, which the latest constructed module sets.
 */
#include "platform/input/InputModule.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Debug.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {
// Null while no module is registered; Rumble then does nothing and openControllers returns 0.
InputModule* g_module = nullptr;

// Mappings for pads SDL does not know: a "gamecontrollerdb.txt" in the current folder's assets, next to
// the program, or in the installed assets; SDL reads SDL_GAMECONTROLLERCONFIG(_FILE) by itself.
void LoadControllerDatabase() {
    std::vector<std::string> places = {"assets/gamecontrollerdb.txt"};
    if (char* base = SDL_GetBasePath()) {
        std::string b = base;
        // SDL allocated this string for the caller, so it is copied into b first and then freed.
        SDL_free(base);
        places.push_back(b + "assets/gamecontrollerdb.txt");
        places.push_back(b + "../share/shardfall/assets/gamecontrollerdb.txt");
    }
    for (const auto& p : places) {
        SDL_RWops* f = SDL_RWFromFile(p.c_str(), "rb");
        if (!f) continue;
        // The 1 tells SDL to close f itself, so neither branch below closes it.
        int n = SDL_GameControllerAddMappingsFromRW(f, 1);
        if (n >= 0)
            Debug::Logf("Controller mappings: {} from {}", n, p);
        else
            Debug::LogWarningf("Controller mappings in {} unreadable: {}", p, SDL_GetError());
        // The first file that opens ends the search, even when its mappings could not be read.
        return;
    }
}
}  // namespace

InputModule::InputModule(InputModuleOptions options) : options_(options) {
    g_module = this;
    Input::Reset();
    // Gives Input a size before the first frame; SyncView replaces it once a renderer reports a
    // usable one.
    if (App* app = App::current()) Input::SetScreenSize(app->options().width, app->options().height);
    if (options_.controllers) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            // Set only after a successful start, so the destructor's SDL_QuitSubSystem pairs with
            // exactly one init.
            controllerSubsystem_ = true;
            LoadControllerDatabase();
            // Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED events on the first poll.
        } else {
            Debug::LogWarningf("Game controllers unavailable: {}", SDL_GetError());
        }
    }
}

InputModule::~InputModule() {
    // A module built later may have taken over g_module, and its registration must survive this
    // one's end.
    if (g_module == this) g_module = nullptr;
    // Handles are closed before the subsystem that owns them shuts down.
    for (auto& p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.handle));
    pads_.clear();
    if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns false, leaving Input's view as it was, when there is no renderer or the output size is
// not positive.
bool InputModule::SyncView() {
    Renderer* r = Renderer::Current();
    if (!r) return false;
    int ow = r->outputWidth(), oh = r->outputHeight();
    float pixelsPerPoint = 1;
    if (SDL_Renderer* sr = r->sdl()) {
        int w = 0, h = 0;
        // Fresher than the renderer's own copy right after a resize.
        if (SDL_GetRendererOutputSize(sr, &w, &h) == 0 && w > 0 && h > 0) {
            ow = w;
            oh = h;
        }
        // High-density screens draw more pixels than the window has points.
        if (SDL_Window* win = SDL_RenderGetWindow(sr)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(win, &ww, &wh);
            // A 2880-pixel output in a 1440-point window gives 2. A window width of 0 keeps the
            // ratio at 1 and avoids dividing by zero.
            if (ww > 0) pixelsPerPoint = static_cast<float>(ow) / static_cast<float>(ww);
        }
    }
    if (ow <= 0 || oh <= 0) return false;
    Input::SetView(ow, oh, Renderer::ComputeViewport(ow, oh, r->aspect()), pixelsPerPoint);
    return true;
}

void InputModule::BeginFrame() {
    SyncView();
    // With polling off, events that were injected elsewhere still wait in Input's queue and are
    // handled below.
    if (options_.pollEvents && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Input::Inject(e);
    }
    Input::BeginUpdate();
    SDL_Event e;
    while (Input::PopQueued(e)) {
        HandleSystemEvent(e);
        Input::Apply(e);
    }
    Input::EndUpdate();
}

void InputModule::HandleSystemEvent(SDL_Event& e) {
    App* app = App::current();
    switch (e.type) {
        case SDL_QUIT:
            if (app) app->Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Input::ReleaseAll();
            if (app) app->NotifyFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (app) app->NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Nothing stays held while we are away.
                    Input::ReleaseAll();
                    if (app) app->NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    if (app) app->NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = e.window.data1, h = e.window.data2;
                    if (!SyncView()) Input::SetScreenSize(w, h);
                    // Listeners run after the view has been updated, and get the size in window
                    // points, not output pixels.
                    for (size_t i = 0; i < resizeListeners_.size(); ++i) resizeListeners_[i].f(w, h);
                    break;
                }
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts a device index in which; for a removed one it is the
            // instance id, hence the different parameters.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        default:
            break;
    }
    // Input reads the added controller by instance id.
    if (e.type == SDL_CONTROLLERDEVICEADDED && controllerSubsystem_) {
        // Done after OpenController, which needs the device index still in place. For example,
        // index 0 with instance id 3 reaches Input as 3; a negative id means the lookup failed and
        // leaves the event alone.
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
        if (id >= 0) e.cdevice.which = id;
    }
}

void InputModule::OpenController(int deviceIndex) {
    if (!controllerSubsystem_ || !SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A second added event for an open controller must not open it again: SDL counts opens, and
    // CloseController closes just once.
    for (auto& p : pads_)
        if (p.instanceId == id) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Debug::LogWarningf("Cannot open game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    // This is the id that SDL's removed event carries, so CloseController can find the entry.
    pads_.push_back({SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)), gc});
    Debug::Logf("Game controller connected: {}",
                SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?");
}

void InputModule::CloseController(int instanceId) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->instanceId == instanceId) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
            pads_.erase(it);
            Debug::Log("Game controller disconnected");
            // Erasing invalidates the iterator, so the loop must end here. An id that was never
            // opened matches nothing.
            return;
        }
    }
}

void InputModule::Rumble(float strength, int milliseconds) {
    // A duration of zero or less is ignored; to stop a running rumble, pass strength 0 with a
    // positive duration.
    if (!g_module || milliseconds <= 0) return;
    const float s = std::clamp(strength, 0.0f, 1.0f);
    // Scales to the full Uint16 range: 1 gives 65535 and 0.5 gives 32767, the fraction being
    // dropped. The clamp above keeps the cast in range.
    const auto level = static_cast<Uint16>(s * 65535.0f);
    for (auto& p : g_module->pads_)
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(p.handle), level, level,
                                 static_cast<Uint32>(milliseconds));
}

int InputModule::openControllers() {
    return g_module ? static_cast<int>(g_module->pads_.size()) : 0;
}

int InputModule::AddResizeListener(std::function<void(int, int)> f) {
    // Ids are not reused after a removal, so an old id cannot remove a newer listener.
    int id = nextListenerId_++;
    resizeListeners_.push_back({id, std::move(f)});
    return id;
}

void InputModule::RemoveResizeListener(int id) {
    std::erase_if(resizeListeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace engine
