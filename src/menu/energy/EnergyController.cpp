/*
 * Runs the energy meter: a run's cost is counted down on screen, and missing points come back one
 * per period. stored_ mirrors the count kept by DataGame, while currentEnergy is the displayed
 * number and drops ahead of it during a spend. TryStartRun posts the spend event, SpendEnergy
 * starts SpendDisplay, and that routine writes the new count when it finishes; until then
 * spending_ tells the other methods to subtract kRunCost themselves. RestoreRoutine steps once a
 * frame until the meter is full.
 */
#include "menu/energy/EnergyController.h"

#include <algorithm>
#include <cstdio>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameStorage.h"
#include "menu/MenuArt.h"
#include "menu/Toast.h"
#include "platform/Debug.h"
#include "platform/ui/UiText.h"

using engine::NextFrame;
using engine::WaitSeconds;

namespace {

void SetText(const engine::ComponentRef<engine::UiText>& ref, const std::string& s) {
    if (engine::UiText* t = ref.get()) t->SetText(s);
}

}  // namespace

void EnergyController::Awake() {
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RegisterListener(EventID::SpendEnergy, Observer::Callback(this, &EnergyController::SpendEnergy));
    bus.RegisterListener(EventID::UpdateEnergyTxt,
                         Observer::Callback(this, &EnergyController::OnStoredEnergyChanged));
}

void EnergyController::Start() {
    // Testing for the key rather than the value keeps a stored 0 from being refilled at launch.
    if (!GameStorage::Prefs().HasKey(DataGame::Energy)) DataGame::EnergyData(maxEnergy);  // first launch
    Load();
    StartRestoring();
    UpdateEnergy();
}

void EnergyController::OnDisable() {
    // Before Load the fields do not hold the player's values, and saving them would overwrite the
    // stored ones.
    if (!loaded_) return;
    // Routines end with the deactivation: a spend still counting down is settled here.
    currentEnergy = DataGame::EnergyData() - (spending_ ? kRunCost : 0);
    spending_ = false;
    // Left set after its routine has ended, this flag would make StartRestoring refuse to start
    // another.
    isRestoring = false;
    Save();
}

DateTime EnergyController::StringToDate(const std::string& text) {
    if (text.empty()) return DateTime::Now();
    if (auto d = DateTime::Parse(text)) return *d;
    engine::Debug::LogError("Energy: unreadable stored time \"" + text + "\", the refill clock restarts now");
    return DateTime::Now();
}

void EnergyController::Load() {
    currentEnergy = stored_ = DataGame::EnergyData();
    nextEnergyTime = StringToDate(DataGame::NextEnergyTimeData());
    lastEnergyTime = StringToDate(DataGame::LastEnergyTimeData());
    loaded_ = true;
}

void EnergyController::Save() {
    // Writes the displayed number, so callers settle currentEnergy first; a save halfway through a
    // countdown would store a half-paid cost.
    DataGame::EnergyData(currentEnergy);
    stored_ = currentEnergy;
    DataGame::NextEnergyTimeData(nextEnergyTime.ToText());
    DataGame::LastEnergyTimeData(lastEnergyTime.ToText());
}

void EnergyController::UpdateEnergy() {
    SetText(energyText, std::to_string(currentEnergy) + "/" + std::to_string(maxEnergy));
}

std::string EnergyController::CountdownText() const {
    int64_t left = nextEnergyTime - DateTime::Now();
    if (left < 0) left = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    return buf;
}

void EnergyController::UpdateEnergyTimer() {
    // stored_ still includes the cost of a spend in progress, so it comes off before the
    // comparison with full.
    const int meter = stored_ - (spending_ ? kRunCost : 0);
    if (meter >= maxEnergy) {
        SetText(timerEnergy, "Full Energy");
        overdueLogged_ = false;
        return;
    }
    if (nextEnergyTime - DateTime::Now() < 0) {
        // Only between the due time and the refill step that credits it.
        if (!overdueLogged_) engine::Debug::Log("nope Update Energy!");
        overdueLogged_ = true;
        return;
    }
    overdueLogged_ = false;
    SetText(timerEnergy, "Energy restoring in " + CountdownText());
}

void EnergyController::StartRestoring() {
    if (isRestoring) return;
    restoreRoutine_ = StartRoutine(RestoreRoutine());
}

// Credits the points that fell due since the last look, time away included. Suppose a period of
// ten minutes, a point due at 12:00 and now 12:25: the points of 12:00, 12:10 and 12:20 are added
// and the next is due at 12:30. At maxEnergy the loop stops and the surplus time earns nothing.
bool EnergyController::CatchUp() {
    const DateTime now = DateTime::Now();
    // A clock set back never makes the wait longer than one period, and never pays out anything.
    if (nextEnergyTime - now > restoreDuration) nextEnergyTime = AddDuration(now, restoreDuration);
    if (lastEnergyTime > now) lastEnergyTime = now;
    currentEnergy = stored_;
    DateTime d = nextEnergyTime;
    bool added = false;
    while (now > d && currentEnergy < maxEnergy) {
        ++currentEnergy;
        added = true;
        // A due time older than the last credit is moved up to it; counting on from the older one
        // would pay for the same stretch twice.
        if (lastEnergyTime > d) d = lastEnergyTime;
        d = AddDuration(d, restoreDuration);
    }
    if (!added) return false;
    nextEnergyTime = d;
    lastEnergyTime = now;
    // Stores before posting, because OnStoredEnergyChanged answers the event by rereading the
    // stored count.
    Save();
    UpdateEnergy();
    Observer::EventDispatcher::Instance().PostEvent(EventID::UpdateEnergyTxt);
    return true;
}

engine::Routine EnergyController::RestoreRoutine() {
    UpdateEnergyTimer();
    isRestoring = true;
    for (;;) {
        // A full meter ends the loop instead of idling; a later drop below full starts a new one
        // through StartRestoring.
        if (stored_ - (spending_ ? kRunCost : 0) >= maxEnergy) {
            isRestoring = false;
            UpdateEnergyTimer();
            co_return;
        }
        // A spend counting down owns the meter; its points come in the step after it ends.
        if (!spending_) CatchUp();
        UpdateEnergyTimer();
        co_await NextFrame();
    }
}

void EnergyController::SpendEnergy() {
    if (spending_) {
        // A second spend while the first counts down: the first is settled at once.
        StopRoutine(spendRoutine_);
        // Works from the stored count, since the countdown has already taken part of the cost off
        // currentEnergy.
        currentEnergy = DataGame::EnergyData() - kRunCost;
        spending_ = false;
        Save();
        UpdateEnergy();
    }
    currentEnergy = stored_ = DataGame::EnergyData();
    if (currentEnergy < kRunCost) {
        engine::Debug::Log("Out of Energy!!!");
        return;
    }
    const bool wasFull = !isRestoring;
    spending_ = true;
    // Remembers the stored count at the start, so SpendDisplay can tell what was added while it
    // ran.
    spendFrom_ = currentEnergy;
    spendRoutine_ = StartRoutine(SpendDisplay());
    // A refill already under way keeps its due time, so spending again does not lengthen the wait
    // for the next point.
    if (isRestoring) return;
    // The meter was full: the first point comes back one period after this spend.
    if (wasFull) {
        const DateTime now = DateTime::Now();
        // Set before the loop starts: an old due time left in the past would be credited at the
        // first CatchUp.
        nextEnergyTime = AddDuration(now, restoreDuration);
        lastEnergyTime = now;
    }
    StartRestoring();
}

engine::Routine EnergyController::SpendDisplay() {
    UpdateEnergyTimer();
    const int s = currentEnergy;
    for (;;) {
        if (currentEnergy <= 0 || currentEnergy <= s - kRunCost) {
            // Energy added elsewhere while the meter counted down (a reward) is kept.
            stored_ = DataGame::EnergyData();
            // Suppose a cost of 5: from 20 the display reaches 15, a reward of 3 has raised the
            // store to 23, and 15 + 23 - 20 = 18 is saved.
            currentEnergy += stored_ - spendFrom_;
            // Cleared before the timer update and the event; otherwise the cost would be
            // subtracted again from a count that already lacks it.
            spending_ = false;
            Save();
            UpdateEnergy();
            UpdateEnergyTimer();
            Observer::EventDispatcher::Instance().PostEvent(EventID::UpdateEnergyTxt);
            co_return;
        }
        --currentEnergy;
        UpdateEnergy();
        co_await WaitSeconds(kSpendStep);
        UpdateEnergyTimer();
    }
}

void EnergyController::OnStoredEnergyChanged() {
    if (!loaded_) return;
    // During a spend just the mirror is refreshed; SpendDisplay merges the difference when it
    // ends.
    stored_ = DataGame::EnergyData();
    if (spending_) return;
    // The text is the menu's counter, which refreshes itself on this event.
    currentEnergy = stored_;
    // The count fell below full with no refill running, so a whole period starts now.
    if (currentEnergy < maxEnergy && !isRestoring) {
        const DateTime now = DateTime::Now();
        nextEnergyTime = AddDuration(now, restoreDuration);
        lastEnergyTime = now;
        StartRestoring();
    }
    UpdateEnergyTimer();
}

bool EnergyController::TryStartRun() {
    // A spend still counting down is treated as paid, so a second press cannot use the same
    // points.
    const int available = DataGame::EnergyData() - (spending_ ? kRunCost : 0);
    if (available >= kRunCost) {
        Observer::EventDispatcher::Instance().PostEvent(EventID::SpendEnergy);
        return true;
    }
    engine::Debug::Log("Out of Energy!!!");
    // The menu's toast says why Play did nothing and when the next point comes.
    std::string why = "A run takes " + std::to_string(kRunCost) + ", you have " + std::to_string(std::max(available, 0));
    // Without a running refill the due time may be stale, so the countdown is left out.
    if (isRestoring) why += ". Next in " + CountdownText();
    Toast::Tell(entity(), toast_text::NotEnough("ENERGY"), why, MenuArt::EnergyIcon());
    return false;
}
