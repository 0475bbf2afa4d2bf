#pragma once
// Builder of the run scene "MainGame": the run controller, the map controller with its fade, the
// following camera with the screen border, the experience bar and the character.
#include <functional>
#include <vector>

namespace engine {
class Scene;
}

// Template of the character the run scene creates (registered by the character's module).
inline constexpr const char* kCharacterTemplate = "Player";

void BuildMainGameScene(engine::Scene& scene);

// Work a background load can do before the scene is built: reading and checking the current map.
std::vector<std::function<void()>> PreloadMainGameScene();
