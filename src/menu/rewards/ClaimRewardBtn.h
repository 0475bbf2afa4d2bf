#pragma once
// One mission line of the reward panel: the mission text, its progress, the reward and its claim button.
// Made from the "Menu/ClaimRewardBtn" template, which Template() registers the first time it is needed.
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class Button;
class UiImage;
class UiText;
struct EntityTemplate;
}  // namespace engine

class ClaimRewardBtn : public engine::Component {
public:
    static constexpr const char* kTemplate = "Menu/ClaimRewardBtn";

    engine::ComponentRef<engine::UiText> descriptionReward;
    engine::ComponentRef<engine::UiText> rewardTxt;
    engine::ComponentRef<engine::UiText> task;
    engine::ComponentRef<engine::UiImage> imgReward;
    engine::ComponentRef<engine::Button> claimBtn;
    engine::EntityRef particalGold;
    engine::EntityRef particalCrystal;
    engine::EntityRef particalEnergy;

    static const engine::EntityTemplate* Template();
};
