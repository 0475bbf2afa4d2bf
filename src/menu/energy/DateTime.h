#pragma once
// Local calendar time to the second, as the refill clocks and the daily calendar read it. The value is
// a count of local seconds from 1970-01-01 00:00, so day boundaries are plain divisions. Now() reads
// the device clock unless a test has set the clock by hand, or a headless bot run has put it on the
// game's own clock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime {
public:
    static constexpr int64_t kSecondsPerDay = 86400;

    DateTime() = default;
    static DateTime FromSeconds(int64_t localSeconds) { return DateTime(localSeconds); }
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime Now();
    // Tests drive the clock: set a fixed "now", or clear it to read the device clock again.
    static void SetNow(std::optional<DateTime> fixed);
    static void Advance(int64_t seconds);
    // From now on the clock moves with the game's frames (each counts its unscaled step, 1/60 s in a
    // headless bot run) instead of the device's clock: such a run computes frames as fast as it can, so
    // a refill that takes a player minutes takes it seconds, and the same seed waits the same frames.
    // false: back to the device's clock.
    static void FollowGameClock(bool on = true);

    int64_t seconds() const { return seconds_; }
    // Whole days since 1970-01-01 (the local calendar day).
    int64_t Day() const;
    DateTime StartOfDay() const { return DateTime(Day() * kSecondsPerDay); }
    DateTime AddSeconds(int64_t s) const { return DateTime(seconds_ + s); }

    // "YYYY-MM-DD HH:MM:SS"; Parse reads exactly that form back and nothing else.
    std::string ToText() const;
    static std::optional<DateTime> Parse(std::string_view text);
    // "YYYY-MM-DD" of the day.
    std::string DateText() const;

    friend int64_t operator-(DateTime a, DateTime b) { return a.seconds_ - b.seconds_; }
    friend auto operator<=>(DateTime a, DateTime b) = default;

private:
    static DateTime DeviceNow();
    explicit DateTime(int64_t s) : seconds_(s) {}
    int64_t seconds_ = 0;
};
