#pragma once
// The perks' entry points: the angel templates the maps place, and the run scene's perk panels.
namespace engine {
class Entity;
}
class SlotMachineController;
class GiftController;

// "Angel" opens the scene's free gift panel, "AngelVideo" the one whose gifts need a rewarded video.
void RegisterPerkTemplates();

struct PerkPanels {
    SlotMachineController* roll = nullptr;
    GiftController* gift = nullptr;
    GiftController* giftVideo = nullptr;
};

// Adds the perk roll and the two gift panels (inactive) to the run scene's canvas, and hands the roll to
// the scene's run controller when there is one.
PerkPanels BuildPerkPanels(engine::Entity* canvas);
