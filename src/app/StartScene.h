#pragma once
// The first scene shown and the registration of all three (their names and contents: core/GameScenes).
//
// StartScene builds the start scene: every surviving object is first placed here (the hub with its
// preference set-up and save component, the audio manager, the ad and publisher bridges), then a loading
// screen whose GameLoader fills its bar for 100 frames and loads the next scene in the background. The
// bar-driven loader reads the hub's mapId 100 frames after the hub's first frame, so the choice never
// depends on the order of first frames, and the bar covers the menu's preload (its music is rendered
// there instead of stalling the menu's first frame).
#include "core/GameScenes.h"

namespace engine {
class Scene;
}

class StartScene {
public:
    static void Build(engine::Scene& scene);
};

// The entry points main() uses: register the scenes in build order, then load the start scene by this name.
void RegisterGameScenes();
inline constexpr const char* kStartSceneName = GameScenes::kStart;
