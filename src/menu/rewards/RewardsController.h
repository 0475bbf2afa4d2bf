#pragma once
// The mission reward panel: one line per mission of the wave the player was on when the panel was
// opened, each claimable once per wave when its progress reaches its target. A claim credits the
// mission's coins (through the menu's count-up), crystals and energy, and saves the player file at
// once, so a claim can never be made twice.
#include <vector>

#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/render/Texture.h"

namespace engine {
class RectTransform;
class UiImage;
struct EntityTemplate;
}  // namespace engine
class GameManager;
class MenuController;
class Rewards;

class RewardsController : public engine::Component {
public:
    static constexpr engine::Vector2 kEntryParked{4000, 400};
    static constexpr engine::Vector2 kEntryGone{5000, 400};
    static constexpr float kEntryStep = 400;

    GameManager* gameManager = nullptr;
    MenuController* menuController = nullptr;
    const engine::EntityTemplate* btnRewardTemplate = nullptr;
    engine::ComponentRef<engine::RectTransform> contentTrf;
    int TotalRewards = 7;
    float distanceb = 400;
    float posXOrigin = 210;
    engine::ComponentRef<engine::UiImage> BG;
    engine::ComponentRef<engine::RectTransform> CircleHolder;
    engine::ComponentRef<engine::RectTransform> btnBack;
    engine::Ease ease = engine::Ease::InBack;
    std::vector<engine::Sprite> sprites;  // one per reward kind
    std::vector<engine::ComponentRef<engine::RectTransform>> rectsItems;

    // Claimable in wave w: not yet taken, and progress at or past the target.
    static bool Claimable(const Rewards& r, int w);
    // Any of the first `count` missions claimable in wave w.
    static bool AnyClaimable(const std::vector<Rewards>& records, int w, int count = 7);

    void CloseReward();
    void Claim(int i, int w);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Entrance();
    engine::Routine CloseAnim();
    void BuildEntries();
    std::vector<Rewards>* Records() const;
};
