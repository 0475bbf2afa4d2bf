#pragma once
// The three scenes of the game by name, in build order: the start scene "Start", the menu "MainMenu1"
// and the run "MainGame" (the menu's play sequence loads the scene after its own, so the run must follow
// the menu). The menu and run contents are set by the code that builds them through SetMenuBuilder /
// SetRunBuilder, before or after the scenes are registered (app/StartScene); until then those scenes
// load empty, holding only the objects that survive scene changes.
#include <functional>
#include <vector>

namespace engine {
class Scene;
}

class GameScenes {
public:
    static constexpr const char* kStart = "Start";
    static constexpr const char* kMenu = "MainMenu1";
    static constexpr const char* kRun = "MainGame";
    // Stored while a developer start plays on a copy of the progress ("wave map explevel").
    static constexpr const char* kDevStartKey = "devstartprogress";

    using Builder = std::function<void(engine::Scene&)>;
    // Steps run one per frame before a background load switches the scene in.
    using Preload = std::function<std::vector<std::function<void()>>()>;
    struct Content {
        Builder build;
        Preload preload;
    };

    static void SetMenuBuilder(Builder build, Preload preload = {});
    static void SetRunBuilder(Builder build, Preload preload = {});
    static const Content& MenuContent();
    static const Content& RunContent();

    // The start-scene rule: the run scene when a run was interrupted (the hub's mapId is 1 or more),
    // otherwise the menu. Without a hub there is nothing to resume: the menu, with an error logged.
    static const char* NextScene();
};
