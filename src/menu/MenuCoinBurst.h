#pragma once
// The coin burst of the menu: when coins are credited (a mission claim, the daily reward) a handful of
// coin images pop up in the middle of the screen and fly one by one to the coin counter, then go.
namespace engine {
class Entity;
}
class MenuController;

inline constexpr const char* kCoinFlyCoinTemplate = "Menu/CoinFlyCoin";
// The whole burst, from the first coin's pop to the last one's arrival, and a little after.
inline constexpr float kCoinBurstSeconds = 9 * 0.1f + 0.6f + 9 * 0.1f + 0.3f + 0.2f;

// Places the burst's anchors on the menu's root layer and sets `ctl->coinBurst`.
void BuildCoinBurst(engine::Entity* root, MenuController* ctl);
