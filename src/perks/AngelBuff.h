#pragma once
// The angel of a gift map: the map counts as won as soon as it is there (no fight, the way out opens),
// and the first touch of the character opens its gift panel. When a gift is chosen it plays its
// farewell and is gone.
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
class SkeletonAnimation;
class Collider2D;
}  // namespace engine

class AngelBuff : public engine::Component {
public:
    engine::EntityRef giftPanel;
    engine::EntityRef holderGift;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::Collider2D* collider = nullptr;
    // Which of the scene's gift panels this angel opens when none is set: the free one or the one whose
    // gifts need a video.
    bool videoPanel = false;

    void FinishAnimAngel();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider2D* other) override;

private:
    engine::Routine StartRoutineAngel();
    engine::Routine Farewell();
    bool leaving_ = false;
};
