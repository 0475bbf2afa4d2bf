#pragma once
// The scenes of the game and the first one shown.
//
// GameScenes registers the three scenes in build order: the start scene "Start", the menu "MainMenu1"
// and the run "MainGame" (the menu's play sequence loads the scene after its own, so the run must follow
// the menu). The menu and run contents are set by the code that builds them through SetMenuBuilder /
// SetRunBuilder, before or after registration; until then those scenes load empty, holding only the
// objects that survive scene changes.
//
// StartScene builds the start scene: every surviving object is first placed here (the hub with its
// preference set-up and save component, the audio manager, the ad and publisher bridges), then a loading
// screen whose GameLoader fills its bar for 100 frames and loads the next scene in the background. The
// bar-driven loader reads the hub's mapId 100 frames after the hub's first frame, so the choice never
// depends on the order of first frames, and the bar covers the menu's preload (its music is rendered
// there instead of stalling the menu's first frame).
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

    using Builder = std::function<void(engine::Scene&)>;
    // Steps run one per frame before a background load switches the scene in.
    using Preload = std::function<std::vector<std::function<void()>>()>;

    static void RegisterGameScenes();
    static void SetMenuBuilder(Builder build, Preload preload = {});
    static void SetRunBuilder(Builder build, Preload preload = {});

    // The start-scene rule: the run scene when a run was interrupted (the hub's mapId is 1 or more),
    // otherwise the menu. Without a hub there is nothing to resume: the menu, with an error logged.
    static const char* NextScene();
};

class StartScene {
public:
    static void Build(engine::Scene& scene);
};

// The entry points main() uses: register the scenes, then load the start scene by this name.
inline constexpr const char* kStartSceneName = GameScenes::kStart;
inline void RegisterGameScenes() {
    GameScenes::RegisterGameScenes();
}
