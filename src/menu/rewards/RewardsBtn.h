#pragma once
// The mission button of the menu. Its marker shows while a mission of the current wave waits to be
// claimed; pressing it opens the mission panel on the wave stored at the press.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/render/Texture.h"

namespace engine {
class ParticleSystem;
class SkeletonGraphic;
class UiImage;
}  // namespace engine
class GameManager;
class MenuController;

class RewardsBtn : public engine::Component {
public:
    engine::ComponentRef<engine::SkeletonGraphic> rewardAnim;
    int waveid = 0;
    std::vector<engine::Sprite> sprites;  // one per wave
    engine::ComponentRef<engine::UiImage> waveImg;
    engine::EntityRef rewardNoti;
    engine::EntityRef ParticalNoti;
    engine::ComponentRef<engine::ParticleSystem> particleNotiP;
    GameManager* gameManager = nullptr;
    MenuController* menuController = nullptr;

    void OpenReward();
    bool markerShown() const;

    void Start() override;

private:
    engine::Routine CheckMarker();
    engine::Routine OpenLater();
    void EnableNoti();
    void DisableNoti();
};
