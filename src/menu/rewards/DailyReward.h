#pragma once
// The daily calendar: seven days of coin rewards, one claim per calendar day (local time). Claiming on
// the day after the last claim moves the streak on; missing a day starts it again at day 1; after day 7
// it starts over. A clock set back before the last claim's day makes nothing due until that day has
// passed. The last claimed day and the streak are kept in the preference store.
#include <string>
#include <vector>

#include "menu/energy/DateTime.h"
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

class DailyReward : public engine::Component {
public:
    static constexpr const char* kLastClaimKey = "dailyLastClaim";  // "YYYY-MM-DD" of the last claim
    static constexpr const char* kStreakKey = "dailyStreak";        // day number (1..7) of the last claim
    static constexpr int kDays = 7;

    struct DayView {
        engine::ComponentRef<engine::UiImage> tile;
        engine::ComponentRef<engine::UiText> amount;
        engine::EntityRef claimedMark;
    };

    std::vector<int> amounts{100, 150, 200, 300, 400, 500, 1000};  // coins, day 1 to 7
    std::vector<DayView> days;
    engine::ComponentRef<engine::Button> claimButton;
    engine::ComponentRef<engine::UiText> countdownText;
    engine::EntityRef panel;       // hidden by the close action
    engine::EntityRef notiMarker;  // on the menu's daily button
    engine::EntityRef notiEffect;

    // The day number (1..7) a claim now would pay, or 0 when today's reward was taken.
    int DueDay() const;
    // The day number the calendar highlights: the due day, or the one claimed today.
    int CurrentDay() const;
    // Credits the due day's coins; false when nothing is due.
    bool Claim();
    // Seconds until the next day becomes due (0 when one is due now).
    int64_t SecondsToNextDay() const;
    std::string CountdownText() const;
    void RefreshView();
    void Close();

    void Start() override;
    void Update() override;

private:
    engine::Routine CloseRoutine();
    int LastDay(int64_t& lastDayIndex) const;  // streak, and the day index of the last claim (-1: none)
    // Reads the stored claim; kept in memory after that, since the countdown asks every frame.
    void Reload() const;
    mutable int64_t lastDay_ = -1;
    mutable int streak_ = 0;
    mutable bool loaded_ = false;
    int64_t shownSeconds_ = -1;
};
