#pragma once
// The wave completion panel: the world and stage reached, the shards collected and the coins earned,
// the gift boxes turning upright, the wave's reward lines paid into the stored currencies, and the
// stored wave moved on before the close button appears.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/render/Texture.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine
class GameController;
class GameManager;

class CompleteController : public engine::Component {
public:
    // The mission lines that count the wave's progress (one entry per wave); the completion pays these.
    static constexpr size_t kProgressLines = 5;
    GameController* gameController = nullptr;  // cached at the first frame
    GameManager* gameManager = nullptr;        // cached at the first frame
    std::vector<engine::EntityRef> giftsT;
    engine::UiText* worldText = nullptr;
    engine::UiText* stageText = nullptr;
    engine::EntityRef btnClose;
    std::vector<engine::UiImage*> images;
    std::vector<engine::Sprite> sprites;  // by shard kind
    engine::UiText* border1Txt = nullptr;
    engine::UiText* border2Txt = nullptr;
    engine::UiText* border3Txt = nullptr;

    void SetUpComplete();

    // Whether the routine has run to its end (the stored wave moved on).
    bool finished() const { return finished_; }

    void OnEnable() override;
    void Start() override;

private:
    engine::Routine CompleteRoutine();
    // The wave being completed: the stored one until the routine moves it on.
    int wave_ = 0;
    bool finished_ = false;
};
