#pragma once
// The developer strip's starts (a boss, a recording map) play on a copy of the player's progress. A
// start remembers the stored wave, map and experience level and the player record (its run state and
// mission counts); the next menu puts them back, so a boss fight leaves the real save where it was.
// The wave, map and level also go to the preference store, so a game closed during such a run starts
// in the menu on the player's own wave instead of resuming the developer's run.
#include "core/GameScenes.h"

class GameManager;

namespace DevStart {

inline constexpr const char* kKey = GameScenes::kDevStartKey;  // "wave map explevel" while a start is pending

// Called by a developer start before it writes its own wave and map.
void Begin(GameManager* hub);
// Puts the remembered progress back; true when a developer start was pending.
bool Restore(GameManager* hub);
bool Pending();

}  // namespace DevStart
