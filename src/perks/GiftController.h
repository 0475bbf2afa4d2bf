#pragma once
// The angel's gift panel: a few perks, each granted at once or, on a panel set to it, only once a
// rewarded video has been watched to the end. Choosing one closes the panel and sends the angel off.
#include "platform/Component.h"
#include "platform/Entity.h"

class AudioManager;
class Player;

class GiftController : public engine::Component {
public:
    AudioManager* audioManager = nullptr;
    Player* player = nullptr;
    engine::EntityRef GHolder;
    bool isWatchVideo = false;
    int idPerks = 0;

    void LifeSteal();
    void MaxHpUp();
    void HealPerk();
    void DodgeMaster();
    void SmallAttackUp();
    void BigCritUp();
    void BandAid();
    void HeavyArmor();
    void CombatMedic();
    void CloseGiftPanel();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Grants now, or hands the grant to the rewarded video's completion.
    void Offer(void (*grant)());
    bool opened_ = false;
};
