#pragma once
// The menu scene's content: the painted background with its drifting motes, the counters bar, the
// wave card, the animated play button, the settings panel, the shard hint, the fade cover and the
// loading screen, all wired to one MenuController. The inventory, upgrade and daily-reward buttons
// keep their places in the layout (empty holders the sliding sequences move) until their panels exist.
#include <functional>
#include <vector>

namespace engine {
class Scene;
}
class MenuController;

// Sets the menu scene's content and preload. With devStrip the menu also shows the developer strip
// (boss and video test entries).
void RegisterMenuScene(bool devStrip = false);

// Builds the menu into a scene; returns its controller.
MenuController* BuildMenuScene(engine::Scene& scene, bool devStrip);

// Work a background load does before the menu is built: painting the pictures of the stored wave.
std::vector<std::function<void()>> PreloadMenuScene();
