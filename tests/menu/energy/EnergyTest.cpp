/*
 * Checks the energy meters against a controlled clock: a test stores energy and times, builds a
 * meter, lets its first frame settle the time away, then posts events or moves the clock and
 * compares the texts with the stored values. Stored values have to be written before the meter is
 * built, because that first frame reads them. The clock is shared by the whole process, so the
 * fixtures pin it before each test and release it afterwards. The later fixtures repeat the
 * pattern for a smaller meter without texts and for the meter inside the real menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameStorage.h"
#include "menu/MenuFixture.h"
#include "menu/Toast.h"
#include "menu/energy/DateTime.h"
#include "menu/energy/SpendClockEnergy.h"
#include "menu/energy/EnergyController.h"
#include "menu/energy/TimerEnergy.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "support/TestApp.h"

namespace {

// Due times are written as offsets from this pinned instant, so they can be compared for equality
// and need no tolerance.
const DateTime kNoon = DateTime::FromCivil(2026, 3, 14, 12, 0, 0);

class EnergyTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        DateTime::SetNow(kNoon);
    }
    void TearDown() override {
        DateTime::SetNow(std::nullopt);
        AppFixture::TearDown();
    }

    // A meter with its two texts; its first frame runs at once.
    EnergyController* Meter(int period = 30) {
        // Each meter gets its own canvas. Tests that build several in a loop destroy the meter's
        // parent, which is this canvas, and so remove the texts with it.
        engine::Entity* root = engine::CreateCanvas(scene(), "Canvas")->entity();
        energyText = engine::CreateUiElement(root, "Energy")->AddComponent<engine::UiText>();
        timerText = engine::CreateUiElement(root, "Timer")->AddComponent<engine::UiText>();
        auto* m = engine::CreateUiElement(root, "Meter")->AddComponent<EnergyController>();
        m->energyText = energyText;
        m->timerEnergy = timerText;
        // The period and the texts are set before the first frame, which already uses them to
        // credit points and write the countdown.
        m->restoreDuration = period;
        StepFrames(1);
        return m;
    }

    // Call this before Meter(). The times are kept as text in whole seconds, so a fraction of a
    // second would not survive.
    static void Store(int energy, DateTime next, DateTime last) {
        DataGame::EnergyData(energy);
        DataGame::NextEnergyTimeData(next.ToText());
        DataGame::LastEnergyTimeData(last.ToText());
    }

    // Starts the deduction by event alone, without going through TryStartRun and its check of the
    // price.
    static void Spend() { Observer::EventDispatcher::Instance().PostEvent(EventID::SpendEnergy); }

    engine::UiText* energyText = nullptr;
    engine::UiText* timerText = nullptr;
};

TEST_F(EnergyTest, DateTextRoundTripsAndRejectsMalformedText) {
    // A leap day two seconds before midnight: adding 2 s carries through the seconds, minutes,
    // hours, day and month at once, and must not give 30 February.
    const DateTime t = DateTime::FromCivil(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(t.ToText(), "2024-02-29 23:59:58");
    EXPECT_EQ(DateTime::Parse(t.ToText()), t);
    EXPECT_EQ(t.AddSeconds(2).DateText(), "2024-03-01");
    // Besides empty and free text, the list holds a day the month lacks, month 13, a wrong
    // separator and hour 24, so both the layout and the ranges have to be checked.
    for (const char* bad : {"", "2024-02-30 00:00:00", "2024-13-01 00:00:00", "2024-01-01T00:00:00",
                            "2024-01-01 24:00:00", "yesterday"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST_F(EnergyTest, FirstLaunchFillsTheMeterAndReadsBothClocksAsNow) {
    EnergyController* m = Meter();
    EXPECT_EQ(DataGame::EnergyData(), 25);
    EXPECT_EQ(m->nextEnergyTime, kNoon);
    // With nothing stored, both times read as now and not as some distant past, which would look
    // like a long absence.
    EXPECT_EQ(m->lastEnergyTime, kNoon);
    EXPECT_EQ(energyText->text(), "25/25");
    EXPECT_EQ(timerText->text(), "Full Energy");
    EXPECT_FALSE(m->isRestoring);
}

TEST_F(EnergyTest, ARunIsPaidFromFivePointsAndRefusedBelow) {
    struct Case {
        int stored;
        bool accepted;
        int after;
    };
    // Exactly the price is accepted and leaves 0, one below is refused untouched, and a meter
    // above its maximum pays from what it holds: 31 - 5 = 26.
    for (const Case c : {Case{5, true, 0}, Case{4, false, 4}, Case{0, false, 0}, Case{31, true, 26}}) {
        SCOPED_TRACE(c.stored);
        // The next point is 10 s away, so none can arrive during the 0.6 s of the case and blur
        // the result.
        Store(c.stored, kNoon.AddSeconds(10), kNoon);
        EnergyController* m = Meter();
        // Without this, the refusal logged in an earlier case would be found again in an accepted
        // one.
        log().Clear();
        EXPECT_EQ(m->TryStartRun(), c.accepted);
        // Long enough for the five points to be counted off at a tenth of a second each, after
        // which the new value is stored.
        StepSeconds(0.6f);
        EXPECT_EQ(DataGame::EnergyData(), c.after);
        EXPECT_EQ(log().Contains("Out of Energy!!!"), !c.accepted);
        scene().Destroy(m->entity()->transform().parent()->entity());
        // The frame lets the removal take effect before the next case builds its own meter.
        StepFrames(1);
    }
}

TEST_F(EnergyTest, ASpendCountsDownOnePointPerTenthAndIsStoredAtTheEnd) {
    EnergyController* m = Meter();
    Spend();
    // The first point goes with the event itself, before any frame. The other four follow a tenth
    // of a second apart.
    EXPECT_EQ(energyText->text(), "24/25");
    for (const char* shown : {"23/25", "22/25", "21/25", "20/25"}) {
        // While the text counts down, storage still holds the old 25. The two agree again only
        // when the count has finished.
        EXPECT_EQ(DataGame::EnergyData(), 25);
        StepSeconds(0.1f);
        EXPECT_EQ(energyText->text(), shown);
    }
    StepSeconds(0.1f);
    EXPECT_EQ(DataGame::EnergyData(), 20);
    // From a full meter the refill clock starts with the spend.
    EXPECT_EQ(m->nextEnergyTime, kNoon.AddSeconds(30));
    EXPECT_TRUE(m->isRestoring);
    EXPECT_EQ(timerText->text(), "Energy restoring in 00:30");
}

TEST_F(EnergyTest, LeavingDuringTheCountDownStoresTheWholeSpend) {
    EnergyController* m = Meter();
    Spend();
    // At this moment the text has reached 23. Switching the meter off must store the full price,
    // 25 - 5 = 20, and not the number on display.
    StepSeconds(0.15f);
    m->entity()->SetActive(false);
    EXPECT_EQ(DataGame::EnergyData(), 20);
}

TEST_F(EnergyTest, PointsDueWhileAwayAreCreditedOnePerPeriod) {
    // 95 s after the due time with a 30 s period: the points due at +0, +30, +60 and +90 s.
    const DateTime due = kNoon.AddSeconds(-95);
    // Four points are due, because the due time itself counts as well as the three full periods in
    // 95 s. That gives 20 + 4 = 24, and the next due time is four periods on, 25 s from now.
    Store(20, due, due.AddSeconds(-30));
    EnergyController* m = Meter();
    EXPECT_EQ(m->currentEnergy, 24);
    EXPECT_EQ(DataGame::EnergyData(), 24);
    EXPECT_EQ(energyText->text(), "24/25");
    EXPECT_EQ(m->nextEnergyTime, due.AddSeconds(120));
    EXPECT_EQ(timerText->text(), "Energy restoring in 00:25");
    // The last point comes once its time has passed, and the meter stops at its maximum.
    DateTime::Advance(25);
    // The clock now stands exactly on the due time and nothing is credited yet. The point comes
    // one second later, so the time has to be past and not merely reached.
    StepFrames(1);
    EXPECT_EQ(DataGame::EnergyData(), 24);
    DateTime::Advance(1);
    StepFrames(1);
    EXPECT_EQ(DataGame::EnergyData(), 25);
    // Twenty more periods go by, and the maximum of 25 still holds.
    DateTime::Advance(600);
    StepFrames(2);
    EXPECT_EQ(DataGame::EnergyData(), 25);
    EXPECT_EQ(timerText->text(), "Full Energy");
    EXPECT_FALSE(m->isRestoring);
}

TEST_F(EnergyTest, CountdownShowsTwoDigitMinutesAndSeconds) {
    struct Case {
        int left;
        const char* text;
    };
    for (const Case c : {Case{245, "04:05"}, Case{30, "00:30"}, Case{600, "10:00"}, Case{59 * 60 + 59, "59:59"}}) {
        Store(10, kNoon.AddSeconds(c.left), kNoon);
        // The period is an hour because the meter never waits longer than one period. With the
        // default 30 s, the 245 s case would be cut down to 30.
        EnergyController* m = Meter(3600);
        EXPECT_EQ(timerText->text(), std::string("Energy restoring in ") + c.text) << c.left;
        scene().Destroy(m->entity()->transform().parent()->entity());
        StepFrames(1);
    }
}

TEST_F(EnergyTest, AClockSetBackGrantsNothingAndWaitsAtMostOnePeriod) {
    // The stored due time lies a day ahead of the clock.
    Store(10, kNoon.AddSeconds(86400), kNoon.AddSeconds(86400 - 30));
    EnergyController* m = Meter();
    EXPECT_EQ(DataGame::EnergyData(), 10);
    // The day-long wait is cut to one period from now. Otherwise the player would get no point
    // until the clock had caught up with the stored time.
    EXPECT_EQ(m->nextEnergyTime, kNoon.AddSeconds(30));
    DateTime::Advance(31);
    StepFrames(1);
    EXPECT_EQ(DataGame::EnergyData(), 11);
    // Back again by an hour: still nothing extra.
    DateTime::Advance(-3600);
    StepFrames(3);
    EXPECT_EQ(DataGame::EnergyData(), 11);
}

TEST_F(EnergyTest, EnergyAddedDuringASpendIsKeptAndMayPassTheMaximum) {
    Meter();
    Spend();
    // Two tenths in, the text shows 22 while 25 is still stored, and the reward below is added to
    // that 25.
    StepSeconds(0.2f);
    // A mission reward lands while the meter counts down.
    DataGame::EnergyData(DataGame::EnergyData() + 10);
    Observer::EventDispatcher::Instance().PostEvent(EventID::UpdateEnergyTxt);
    StepSeconds(0.5f);
    // 25 + 10 - 5 = 30: the spend is taken from what is stored at the end. Writing back the
    // meter's own count of 20 would have swallowed the reward.
    EXPECT_EQ(DataGame::EnergyData(), 30);
    EXPECT_EQ(energyText->text(), "30/25");
    EXPECT_EQ(timerText->text(), "Full Energy");
}

TEST_F(EnergyTest, UnreadableStoredTimeIsReportedAndTheClockRestarts) {
    DataGame::EnergyData(12);
    DataGame::NextEnergyTimeData("soon");
    EnergyController* m = Meter();
    EXPECT_TRUE(log().Contains("unreadable stored time"));
    // The due time falls back to now, and since a point needs its time to be past, the bad text
    // does not earn one: energy stays at 12.
    EXPECT_EQ(m->nextEnergyTime, kNoon);
    EXPECT_EQ(DataGame::EnergyData(), 12);
}

class SmallMeterTest : public EnergyTest {
protected:
    SpendClockEnergy* Small() {
        engine::Entity* root = engine::CreateCanvas(scene(), "Canvas")->entity();
        auto* m = engine::CreateUiElement(root, "Small")->AddComponent<SpendClockEnergy>();
        m->timeToRecoverEnergy = 30;
        // The first frame works out the recovery from the stored spend time, so that key and the
        // energy have to be written before this call.
        StepFrames(1);
        return m;
    }
};

TEST_F(SmallMeterTest, FiveMaximumSpendsOnlyFromAFullMeter) {
    struct Case {
        int stored;
        int after;
    };
    for (const Case c : {Case{5, 0}, Case{4, 4}}) {
        DataGame::EnergyData(c.stored);
        // A spend time of now means no time away, so recovery cannot change the 5 or the 4 before
        // the spend.
        DataGame::EnergySpendDateTimeData(kNoon.ToText());
        SpendClockEnergy* m = Small();
        Spend();
        // Checked with no frame in between: this meter takes the whole spend inside the event and
        // does not count it down.
        EXPECT_EQ(m->energy, c.after) << c.stored;
        EXPECT_EQ(DataGame::EnergyData(), c.after);
        scene().Destroy(m->entity()->transform().parent()->entity());
        StepFrames(1);
    }
}

TEST_F(SmallMeterTest, TimeAwayRoundsToWholePeriodsHalvesToEven) {
    struct Case {
        int away, energy;
    };
    // 75 s = 2.5 periods -> 2, 105 s = 3.5 -> 4, 20 s -> nothing; the maximum caps it.
    for (const Case c : {Case{75, 2}, Case{105, 4}, Case{20, 0}, Case{600, 5}}) {
        DataGame::EnergyData(0);
        DataGame::EnergySpendDateTimeData(kNoon.AddSeconds(-c.away).ToText());
        SpendClockEnergy* m = Small();
        // A time below one period gives nothing at all: 20 s is about 0.67 of a period, yet it is
        // not rounded up to 1. At the other end, 600 s is 20 periods and is capped at 5.
        EXPECT_EQ(m->energy, c.energy) << c.away;
        // The clock restarts from now in all four cases, so the part of a period lost in rounding
        // is not carried over.
        EXPECT_EQ(m->energySpendDateTime, kNoon);
        scene().Destroy(m->entity()->transform().parent()->entity());
        StepFrames(1);
    }
}

class EnergyMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        DateTime::SetNow(kNoon);
    }
    void TearDown() override {
        DateTime::SetNow(std::nullopt);
        MenuFixture::TearDown();
    }
};

TEST_F(EnergyMenuTest, PlayPaysFiveOrStaysInTheMenuSayingWhenTheNextPointComes) {
    DataGame::EnergyData(4);
    // 100 s ahead of the pinned noon, which the message below shows as 01:40.
    DataGame::NextEnergyTimeData(kNoon.AddSeconds(100).ToText());
    DataGame::LastEnergyTimeData(kNoon.ToText());
    OpenMenu();
    auto* meter = scene().FindObjectOfType<EnergyController>();
    ASSERT_NE(meter, nullptr);
    menu->LoadMainGame();
    StepFrames(1);
    Toast* toast = Toast::Of(meter->entity());
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->showing());
    EXPECT_EQ(toast->title(), "NOT ENOUGH ENERGY");
    EXPECT_EQ(toast->body(), "A run takes 5, you have 4. Next in 01:40");
    StepSeconds(Toast::kShowTime + Toast::kFadeTime + 0.2f);
    EXPECT_FALSE(toast->showing());
    EXPECT_EQ(runBuilt, 0);
    EXPECT_EQ(DataGame::EnergyData(), 4);

    DataGame::EnergyData(25);
    // The meter has to be told that the stored value was changed from outside before the next
    // attempt to play.
    Post(EventID::UpdateEnergyTxt);
    menu->LoadMainGame();
    StepSeconds(4);
    EXPECT_EQ(runBuilt, 1);
    EXPECT_EQ(DataGame::EnergyData(), 20);
}

TEST_F(EnergyMenuTest, RecoverTimerIsOneForTheProcessAndCountsOnlyBelowFull) {
    OpenMenu();
    auto* first = scene().CreateEntity("Timer")->AddComponent<TimerEnergy>();
    first->timeToRecoverEnergy = 1;
    engine::Entity* second = scene().CreateEntity("Timer2");
    second->AddComponent<TimerEnergy>();
    StepFrames(1);
    EXPECT_EQ(TimerEnergy::Instance(), first);
    // The second component removes its whole entity in the first frame and leaves the first
    // instance in place.
    EXPECT_EQ(scene().Find("Timer2"), nullptr);

    std::vector<float> left;
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::UpdateTimeRecoverEnergy,
        Observer::Callback([&left](const Observer::EventParam& p) { left.push_back(p.AsFloat()); }));
    DataGame::EnergyData(25);
    Post(EventID::CheckRecoverEnergyTime);
    // At the full 25 the timer must stay silent, so not one value may arrive in these frames.
    StepFrames(3);
    EXPECT_TRUE(left.empty());
    DataGame::EnergyData(24);
    Post(EventID::CheckRecoverEnergyTime);
    // With a period of 1 s, the timer runs out once and is about half way through its second
    // round, so the last value is near 0.5.
    StepSeconds(1.5f);
    ASSERT_FALSE(left.empty());
    // It starts over when it runs out.
    EXPECT_GT(left.back(), 0.4f);
    EXPECT_LT(left.front(), 1.0f);
    // The instance is reachable process-wide, so it is removed here and not left for a later test.
    scene().Destroy(first->entity());
    StepFrames(1);
}

}  // namespace

namespace {

// A headless bot run's clock: every frame counts its step, however fast the frames are computed, so a
// meter below a run's price refills within the frames a player would wait.
TEST_F(EnergyTest, OnTheGameClockTheMeterRefillsWithTheFrames) {
    // The fixture's pin is lifted before the clock is tied to the frames, and the start is read
    // only after both, so the stored times belong to the clock in use.
    DateTime::SetNow(std::nullopt);
    DateTime::FollowGameClock();
    const DateTime start = DateTime::Now();
    Store(3, start.AddSeconds(30), start);
    EnergyController* m = Meter(30);
    EXPECT_EQ(m->currentEnergy, 3);
    StepSeconds(31.5f);  // 1890 frames of 1/60 s: past the point due at 30 s
    EXPECT_EQ(DateTime::Now() - start, 31);
    EXPECT_EQ(DataGame::EnergyData(), 4);
    // That makes 61.5 s in total, past the second point due at 60 s.
    StepSeconds(30.0f);
    EXPECT_EQ(DataGame::EnergyData(), 5);
    // TearDown releases only a pinned time, so following the game clock has to be switched off
    // here.
    DateTime::FollowGameClock(false);
}

}  // namespace
