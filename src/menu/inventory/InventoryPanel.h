#pragma once
// Builds the inventory panel, its detail and combine views and the menu's inventory button, and hands
// them to the menu controller.
namespace engine {
class Entity;
}
class InventoryController;
class MenuController;

// The two list entry templates (an owned item, a shard stack); registering again does nothing.
void RegisterInventoryTemplates();

InventoryController* BuildInventoryPanel(engine::Entity* root, MenuController* ctl, int wave);
