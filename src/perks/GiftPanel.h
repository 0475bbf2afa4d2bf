#pragma once
// Builds a gift panel of the angel on a canvas, inactive, and keeps the scene's panels where the angels
// placed by the maps find them.
#include <vector>

#include "platform/Entity.h"

class GiftController;

enum class GiftId {
    LifeSteal,
    MaxHpUp,
    HealPerk,
    DodgeMaster,
    SmallAttackUp,
    BigCritUp,
    BandAid,
    HeavyArmor,
    CombatMedic
};

struct GiftPanelConfig {
    const char* name = "GiftPanel";
    bool isWatchVideo = false;
    std::vector<GiftId> gifts;
};

GiftController* BuildGiftPanel(engine::Entity* canvas, const GiftPanelConfig& config);

// The panel an angel opens: the scene's free panel, or the one whose gifts need a video.
engine::Entity* SceneGiftPanel(bool video);
