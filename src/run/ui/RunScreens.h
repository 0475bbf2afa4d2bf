#pragma once
// Builds the run scene's screens: the heads-up canvas (joystick on the left, jump button on the right,
// pause button, map counter, health bars, the equipped gun), the pause, completion and defeat panels and
// the loading panel of the way back to the menu, and wires them to the run controller.
namespace engine {
class Entity;
class Scene;
}  // namespace engine
class GameController;
class UIController;

struct RunScreens {
    UIController* ui = nullptr;
    engine::Entity* hudCanvas = nullptr;    // the heads-up layer
    engine::Entity* perkCanvas = nullptr;   // above the heads-up layer, below the panels: the perk panels
    engine::Entity* panelCanvas = nullptr;  // pause, completion and defeat panels
};

// Also sets the controller's map counter text, gun picture, defeat panel and win panel.
RunScreens BuildRunScreens(engine::Scene& scene, GameController* gc);
