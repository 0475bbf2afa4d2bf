#pragma once
// Joins input to the frame: at the start of every frame it drains SDL's event queue into Input,
// opens and closes game controllers as they come and go, and turns window events into app events
// (focus lost or minimised pauses the game, SDL_QUIT quits, resizes go to the listeners).
#include <SDL2/SDL_events.h>

#include <functional>
#include <vector>

#include "platform/App.h"

namespace engine {

struct InputModuleOptions {
    // Read SDL's event queue (only done once SDL's event system is up; off: injected events only).
    bool pollEvents = true;
    // Start SDL's game controller subsystem and open controllers as they are plugged in.
    bool controllers = true;
};

class InputModule final : public AppModule {
public:
    explicit InputModule(InputModuleOptions options = {});
    ~InputModule() override;

    void BeginFrame() override;

    // Called with the window's new size (in window points) whenever it changes. Returns an id for removal.
    int AddResizeListener(std::function<void(int width, int height)> f);
    void RemoveResizeListener(int id);

    // Takes the screen (the game view inside the output) from the current renderer; false without one.
    static bool SyncView();

    // Rumbles every open controller that can (strength 0..1); nothing without one.
    static void Rumble(float strength, int milliseconds);
    // Controllers open now.
    static int openControllers();

private:
    void HandleSystemEvent(SDL_Event& e);
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);

    InputModuleOptions options_;
    bool controllerSubsystem_ = false;
    struct Listener {
        int id;
        std::function<void(int, int)> f;
    };
    std::vector<Listener> resizeListeners_;
    int nextListenerId_ = 1;
    struct OpenPad {
        int instanceId;
        void* handle;  // SDL_GameController*
    };
    std::vector<OpenPad> pads_;
};

}  // namespace engine
