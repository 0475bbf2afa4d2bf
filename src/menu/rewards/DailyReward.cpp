/*
 * Decides which day of the reward calendar can be claimed, pays it and keeps the view in step. The
 * stored date and streak are read into memory once, and DueDay compares them with the current
 * date; the other queries, the view and Claim all build on its answer. Update watches the
 * countdown every frame and refreshes the whole view when a new day begins. Claim and Start
 * announce the state on the event bus, and Close posts the event that starts the panel's exit
 * animation.
 */
#include "menu/rewards/DailyReward.h"

#include <cstdio>

#include "core/EventDispatcher.h"
#include "core/GameStorage.h"
#include "platform/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/AudioManager.h"

using engine::NextFrame;
using engine::WaitSeconds;

void DailyReward::Reload() const {
    // Reset first, so that both early returns below leave "no claim yet" behind.
    lastDay_ = -1;
    streak_ = 0;
    // Set even when nothing usable is stored; otherwise LastDay would read and parse the store
    // again on every frame.
    loaded_ = true;
    const std::string text = GameStorage::Prefs().GetString(kLastClaimKey);
    if (text.empty()) return;
    const auto at = DateTime::Parse(text + " 00:00:00");
    if (!at) {
        engine::Debug::LogWarning("Daily reward: unreadable last claim \"" + text + "\", the streak starts over");
        return;
    }
    lastDay_ = at->Day();
    const int streak = GameStorage::Prefs().GetInt(kStreakKey, 0);
    // A count outside 0 to 7 is dropped to 0, so a claim on the following day pays day 1.
    streak_ = streak < 0 || streak > kDays ? 0 : streak;
}

int DailyReward::LastDay(int64_t& lastDayIndex) const {
    if (!loaded_) Reload();
    lastDayIndex = lastDay_;
    return streak_;
}

int DailyReward::DueDay() const {
    int64_t last = -1;
    const int streak = LastDay(last);
    if (last < 0) return 1;
    const int64_t today = DateTime::Now().Day();
    if (today <= last) return 0;  // taken today, or the clock is before the last claim
    // The remainder wraps the week: a streak of 3 gives 3 % 7 + 1 = 4, and a streak of 7 gives 0 +
    // 1 = 1.
    if (today == last + 1) return streak % kDays + 1;
    return 1;
}

int DailyReward::CurrentDay() const {
    if (const int due = DueDay()) return due;
    int64_t last = -1;
    const int streak = LastDay(last);
    // Nothing is due here, so the streak is the day already taken; 1 stands in when the stored
    // count was unusable.
    return streak > 0 ? streak : 1;
}

bool DailyReward::Claim() {
    const int day = DueDay();
    if (day == 0) return false;
    // Stored before the coins are posted: quitting half-way can never pay the same day twice.
    auto& prefs = GameStorage::Prefs();
    if (!prefs.SetString(kLastClaimKey, DateTime::Now().DateText()) || !prefs.SetInt(kStreakKey, day)) {
        engine::Debug::LogError("Daily reward: the claim could not be stored; nothing was credited");
        // One of the two writes may have gone through, so memory is brought back in line with what
        // the store now holds.
        Reload();
        return false;
    }
    lastDay_ = DateTime::Now().Day();
    streak_ = day;
    // Days are numbered from 1, the list from 0; a day beyond a shortened list pays 0.
    const int amount = static_cast<size_t>(day - 1) < amounts.size() ? amounts[static_cast<size_t>(day - 1)] : 0;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.PostEvent(EventID::UpdateCoinPlusTxt, amount);
    bus.PostEvent(EventID::DisableNotiDaily);
    RefreshView();
    return true;
}

int64_t DailyReward::SecondsToNextDay() const {
    if (DueDay() != 0) return 0;
    int64_t last = -1;
    LastDay(last);
    // The first second of the day after the last claim. If the clock was set back by days, the
    // wait can exceed 24 hours.
    const DateTime next = DateTime::FromSeconds((last + 1) * DateTime::kSecondsPerDay);
    const int64_t left = next - DateTime::Now();
    return left > 0 ? left : 0;
}

std::string DailyReward::CountdownText() const {
    const int64_t s = SecondsToNextDay();
    if (s == 0) return "Reward ready!";
    char buf[48];
    // For example, 5400 seconds left reads 01:30:00: 5400 / 3600 = 1, 90 % 60 = 30 and 5400 % 60 =
    // 0.
    std::snprintf(buf, sizeof buf, "Next reward in %02d:%02d:%02d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

void DailyReward::RefreshView() {
    const int due = DueDay();
    const int current = CurrentDay();
    // With day 4 due, days 1 to 3 are ticked and 4 is lit; once it is claimed, 1 to 4 are ticked
    // and none is lit.
    for (size_t i = 0; i < days.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        const DayView& v = days[i];
        if (engine::UiText* t = v.amount.get()) t->SetText(i < amounts.size() ? std::to_string(amounts[i]) : "");
        // Days of this streak already taken carry a tick; the one to take now is lit.
        const bool taken = due == 0 ? day <= current : day < current;
        if (engine::Entity* e = v.claimedMark.get()) e->SetActive(taken);
        if (engine::UiImage* img = v.tile.get())
            img->SetColor(day == current && due != 0 ? engine::Color(1, 0.92f, 0.55f, 1)
                                                     : taken ? engine::Color(0.6f, 0.6f, 0.65f, 1)
                                                             : engine::Color::white());
    }
    if (engine::Button* b = claimButton.get()) b->SetInteractable(due != 0);
    if (engine::Entity* e = notiMarker.get()) e->SetActive(due != 0);
    if (engine::Entity* e = notiEffect.get()) e->SetActive(due != 0);
    // No real countdown is -1, so the Update call below has to rewrite the text.
    shownSeconds_ = -1;
    Update();
}

void DailyReward::Start() {
    Reload();
    RefreshView();
    if (DueDay() != 0) Observer::EventDispatcher::Instance().PostEvent(EventID::EnableNotiDaily);
}

void DailyReward::Update() {
    const int64_t s = SecondsToNextDay();
    // Called every frame, but the text is rebuilt only when the whole second changes.
    if (s == shownSeconds_) return;
    // Midnight passed while the menu was open: the new day becomes claimable.
    if (s == 0 && shownSeconds_ > 0) {
        shownSeconds_ = 0;
        // RefreshView calls Update again, but with shownSeconds_ at -1 this branch is not entered
        // a second time.
        RefreshView();
        return;
    }
    shownSeconds_ = s;
    if (engine::UiText* t = countdownText.get()) t->SetText(CountdownText());
}

void DailyReward::Close() {
    StartRoutine(CloseRoutine());
}

engine::Routine DailyReward::CloseRoutine() {
    if (AudioManager* a = AudioManager::Instance) a->SoundUIPlay(0);
    auto& bus = Observer::EventDispatcher::Instance();
    bus.PostEvent(EventID::CloseDaily);
    if (engine::Entity* e = notiMarker.get()) e->SetActive(false);
    if (engine::Entity* e = notiEffect.get()) e->SetActive(false);
    co_await WaitSeconds(0.5f);
    // Run after the exit animation has had its half second; it brings the markers hidden above
    // back if a reward is still unclaimed.
    RefreshView();
    if (engine::Entity* e = panel.get()) e->SetActive(false);
    bus.PostEvent(EventID::ClosePAnim);
}
