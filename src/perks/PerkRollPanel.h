#pragma once
// Builds the perk roll panel (SlotMachineController, SlotMachineManager, the three reels of cards, the
// re-spin button) on a canvas, inactive. The run controller opens it.
namespace engine {
class Entity;
}
class SlotMachineController;

SlotMachineController* BuildPerkRollPanel(engine::Entity* canvas);
