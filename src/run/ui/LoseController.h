#pragma once
// The defeat panel: one revive per run, paid by a rewarded video (the stored "isrevive" flag), or the
// way back to the menu. The character comes back with 80 % of its maximum health on top of what it
// has, at the current map's start point.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine
class GameController;
class GameManager;
class Player;

class LoseController : public engine::Component {
public:
    GameManager* gameManager = nullptr;        // cached at the first frame
    GameController* gameController = nullptr;  // cached at the first frame
    Player* player = nullptr;                  // cached at the first frame
    std::vector<engine::UiImage*> images;      // faded in with the panel
    std::vector<engine::UiText*> labels;       // faded in with the pictures
    engine::EntityRef homeBtn;
    engine::EntityRef ReviveBtn;
    // "Video unavailable": shown for a while when no revive video can be played; the offer stays.
    engine::EntityRef videoNotice;
    static constexpr float kNoticeSeconds = 2.5f;
    static constexpr const char* kUnavailableText = "Video unavailable, try again later";

    void Revive();
    void Restart();

    // A tap is waiting its moment to ask for the video (a second tap then asks for nothing).
    bool requesting() const { return requesting_; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine LoseRoutine();
    engine::Routine ActivateLater();
    engine::Routine ReviveRoutine();
    void OnReviveVideoCompleted();
    void ShowVideoUnavailable();
    engine::Routine HideNoticeLater();
    engine::RoutineHandle noticeRoutine_;

    bool requesting_ = false;
};
