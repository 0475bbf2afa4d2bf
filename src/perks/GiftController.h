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
    // Video panels: "Video unavailable" shown for a while when no video can be played (the gifts stay
    // offered), and the way out without a gift, so a player without videos is never held at the angel.
    engine::EntityRef videoNotice;
    engine::EntityRef skipBtn;
    static constexpr float kNoticeSeconds = 2.5f;
    static constexpr const char* kUnavailableText = "Video unavailable, try again later";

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
    // A video is playing for a gift; the panel closes when it does.
    bool waitingForVideo() const { return waitingVideo_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Grants now, or hands the grant to the rewarded video's completion.
    void Offer(void (*grant)());
    void ShowVideoUnavailable();
    void CloseAfterVideo();
    engine::Routine HideNoticeLater();
    bool opened_ = false;
    bool waitingVideo_ = false;
    engine::RoutineHandle noticeRoutine_;
};
