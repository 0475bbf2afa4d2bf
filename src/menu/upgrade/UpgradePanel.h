#pragma once
// Builds the stat upgrade panel and the menu's upgrade button, and hands the panel to the menu controller.
namespace engine {
class Entity;
}
class MenuController;
class UpgradeController;

UpgradeController* BuildUpgradePanel(engine::Entity* root, MenuController* ctl, int wave);
