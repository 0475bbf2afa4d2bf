#pragma once
// The run scene's map side: loads the current map, places the character, and when the map is won saves
// and reloads the run scene for the next map behind a fade.
#include <memory>
#include <string>
#include <vector>

#include "core/WaveData.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {
class UiImage;
}
class GameManager;
class AudioManager;
class IRunCharacter;

class MapController : public engine::Component {
public:
    static constexpr const char* kRunScene = "MainGame";

    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    IRunCharacter* playerAttack = nullptr;
    std::shared_ptr<WaveData> waveData;
    engine::EntityRef map;
    std::vector<engine::Vector3> playerPositions;
    engine::UiImage* fadeImg = nullptr;

    // "Wave" + (wave id + 1) + "/Map" + level id.
    static std::string MapName(int waveId, int levelId);

    void NextMap();

    void Awake() override;
    void Start() override;

    // How long the notice of a map that cannot be played stays up before the menu comes back.
    static constexpr float kUnplayableNoticeSeconds = 4;

private:
    // Says on screen why the map cannot be played, holds the run still and goes back to the menu.
    void Unplayable(const std::string& why);
    engine::Routine BackToMenu();
    engine::Routine FadeIn();
    engine::Routine NextMapRoutine();
};
