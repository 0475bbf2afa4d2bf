#include "menu/DevStart.h"

#include <cstdio>
#include <optional>
#include <string>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/PlayerData.h"
#include "platform/Debug.h"

namespace {
// The player record as it stood before the start. Kept in memory only: after a restart the record is
// read from the save file, which a developer run may have written (its perks are reset by the menu).
std::optional<PlayerData>& SavedRecord() {
    static std::optional<PlayerData> record;
    return record;
}
}  // namespace

namespace DevStart {

void Begin(GameManager* hub) {
    auto& prefs = GameStorage::Prefs();
    // A second start from the same menu visit keeps the progress of the first: that is the player's.
    if (!prefs.HasKey(kKey)) {
        prefs.SetString(kKey, std::to_string(DataGame::WaveIdData()) + " " + std::to_string(DataGame::LevelIdData()) +
                                  " " + std::to_string(DataGame::ExpLevelidData()));
        if (hub && hub->playerData) SavedRecord() = *hub->playerData;
    }
}

bool Pending() { return GameStorage::Prefs().HasKey(kKey); }

bool Restore(GameManager* hub) {
    auto& prefs = GameStorage::Prefs();
    if (!prefs.HasKey(kKey)) return false;
    const std::string text = prefs.GetString(kKey);
    int wave = 0, level = 0, exp = 0;
    if (std::sscanf(text.c_str(), "%d %d %d", &wave, &level, &exp) == 3) {
        DataGame::WaveIdData(wave);
        DataGame::LevelIdData(level);
        DataGame::ExpLevelidData(exp);
        engine::Debug::Log("Developer start over: the stored wave is " + std::to_string(wave + 1) + " again");
    } else {
        engine::Debug::LogWarning("Developer start: unreadable saved progress '" + text + "'; the stored wave is kept");
    }
    if (SavedRecord() && hub && hub->playerData) {
        *hub->playerData = *SavedRecord();
        hub->RefreshCaches();  // the run record's address moved with the copy
    }
    SavedRecord().reset();
    prefs.DeleteKey(kKey);
    return true;
}

}  // namespace DevStart
