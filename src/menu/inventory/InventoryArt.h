#pragma once
// Pictures of the inventory, painted by code the first time they are asked for and shared by name.
// Item pictures go under the hub's resource names, so the run screens find the same pictures.
#include <string>

#include "platform/render/Texture.h"

class InventoryArt {
public:
    // Native sizes (texture pixels = canvas units at 1080p).
    static constexpr int kGunW = 240, kGunH = 120;
    static constexpr int kArmorSize = 160;

    // Gun `id` (0 pistol, 1 shotgun, 2 rifle; later ids repeat the rifle) under `name`.
    static engine::Sprite Gun(const std::string& name, int id);
    // Armour `id` (0 cloth, 1 silk, 2 iron; later ids repeat iron) under `name`.
    static engine::Sprite Armor(const std::string& name, int id);
    // A small heap of crystal shards laid over a shard entry.
    static engine::Sprite ShardStack();
    // The frame of a list entry and the glowing frame of a shard entry.
    static engine::Sprite EntrySlot();
    static engine::Sprite ShardSlot();
    // The arrow between the current and the next level in the level line.
    static engine::Sprite LevelArrow();
    // The burst shown behind the picture after a paid level-up.
    static engine::Sprite LevelUpBurst();
    // The soft disc the panel slides in behind the character summary.
    static engine::Sprite Circle();

    // The inline pictures of rich text, unless the game already registered some: <sprite=0> the level
    // arrow, <sprite=1> a coin, <sprite=2> a crystal.
    static void RegisterInlineIcons();
};
