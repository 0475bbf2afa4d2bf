/*
 * Turns calendar dates into one count of local seconds and back, by whole-day arithmetic on the
 * Gregorian calendar. Now() picks its source in a fixed order: a time set by hand, then the
 * frame-driven clock, then the device. Text is written through CivilFromDays and read through
 * FromCivil, and Parse runs both ways to reject impossible dates. The two clock overrides are
 * static state, so changing one affects all callers of Now().
 */
#include "menu/energy/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/Time.h"

namespace {

std::optional<DateTime>& FixedNow() {
    static std::optional<DateTime> fixed;
    return fixed;
}

// The device time when the clock was put on the game's frames, and the frame then. Counted in frames of
// the fixed step rather than summed seconds, which a float would blur over hours of play.
struct GameClock {
    bool on = false;
    int64_t deviceStart = 0;
    int frameStart = 0;
};

GameClock& TheGameClock() {
    static GameClock clock;
    return clock;
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here: January and February belong to the year before, which puts a leap
    // day at the very end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 falls in era 4 on its day 135080, and 4 * 146097 + 135080 = 719468, so the result
    // is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil; the year line at the end moves January and February back into the calendar
// year that follows their March-based one.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // C++ division rounds toward zero, but one second before 1970 must fall on day -1: -1 / 86400
    // gives 0, corrected here to -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return DateTime(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kSecondsPerDay +
                    hour * 3600 + minute * 60 + second);
}

DateTime DateTime::Now() {
    if (FixedNow()) return *FixedNow();
    // The current step stands for all frames since the start, so this relies on a constant step:
    // 3600 frames of 1/60 s make 60 s.
    if (const GameClock& g = TheGameClock(); g.on)
        return DateTime(g.deviceStart + static_cast<int64_t>(static_cast<double>(engine::Time::frameCount - g.frameStart) *
                                                             static_cast<double>(engine::Time::unscaledDeltaTime)));
    return DeviceNow();
}

void DateTime::FollowGameClock(bool on) {
    GameClock& g = TheGameClock();
    // Reads the device directly, so a time set by hand does not leak into the start value; that
    // fixed time still wins in Now().
    g.deviceStart = DeviceNow().seconds();
    g.frameStart = engine::Time::frameCount;
    g.on = on;
}

DateTime DateTime::DeviceNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

void DateTime::SetNow(std::optional<DateTime> fixed) {
    FixedNow() = fixed;
}

void DateTime::Advance(int64_t seconds) {
    // Leaves the clock fixed at the advanced time: it stands still until SetNow or another Advance
    // changes it.
    FixedNow() = Now().AddSeconds(seconds);
}

int64_t DateTime::Day() const {
    return FloorDiv(seconds_, kSecondsPerDay);
}

std::string DateTime::ToText() const {
    int y = 0, m = 0, d = 0;
    CivilFromDays(Day(), y, m, d);
    // Day() rounds down, so the rest lies in 0 to 86399 even for times before 1970.
    const int64_t rest = seconds_ - Day() * kSecondsPerDay;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return buf;
}

std::string DateTime::DateText() const {
    return ToText().substr(0, 10);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // The exact length also makes every index used below valid.
    if (text.size() != 19) return std::nullopt;
    auto num = [&](size_t at, size_t len, int& out) {
        out = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s;
    if (!num(0, 4, y) || text[4] != '-' || !num(5, 2, mo) || text[7] != '-' || !num(8, 2, d) || text[10] != ' ' ||
        !num(11, 2, h) || text[13] != ':' || !num(14, 2, mi) || text[16] != ':' || !num(17, 2, s))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // FromCivil rolls a day that is too large into the next month: 2023-04-31 becomes 2023-05-01,
    // which the comparison below catches.
    const DateTime out = FromCivil(y, mo, d, h, mi, s);
    int cy = 0, cm = 0, cd = 0;
    CivilFromDays(out.Day(), cy, cm, cd);
    if (cy != y || cm != mo || cd != d) return std::nullopt;  // 31 April and the like
    return out;
}
