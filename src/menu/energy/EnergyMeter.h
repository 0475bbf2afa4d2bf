#pragma once
// Puts the energy meter into the menu: the refill countdown under the energy counter, the notice a
// refused run shows, and the Play button's energy check.
namespace engine {
class Entity;
}
class EnergyController;
class MenuController;

// Seconds per refilled point in the menu.
inline constexpr int kMenuRestoreSeconds = 180;

EnergyController* BuildEnergyMeter(engine::Entity* root, MenuController* ctl);
