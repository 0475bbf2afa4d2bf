#pragma once
// Pictures of the reward panels, painted by code on first use and shared by name after that.
#include "platform/render/Texture.h"

class RewardArt {
public:
    static constexpr float kCardBorder = 40;

    static engine::Sprite MissionCard();
    static engine::Sprite ClaimButton();
    // Soft glow behind a reward picture: 0 coin, 1 crystal, 2 energy.
    static engine::Sprite Glow(int kind);
    // The reward picture of a kind (the menu's currency icons).
    static engine::Sprite Kind(int kind);
    // The mission button's chest, tinted per wave.
    static engine::Sprite Chest(int wave);
    static engine::Sprite Gift();
    static engine::Sprite CalendarTile();
    static engine::Sprite Tick();
    static engine::Sprite Marker();
};
