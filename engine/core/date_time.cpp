/*
 * Keeps a date-time as one count of seconds and works out calendar fields on demand. FromCivil
 * goes through DaysFromCivil; year, month and day come back through CivilFromDays, and the time of
 * day is the remainder modulo 86400. Now takes the run's replacement clock if one is set, else the
 * system's local time.
 */
#include "engine/core/date_time.h"

#include <cstdio>
#include <ctime>

#include "engine/core/per_run.h"

namespace engine {
namespace {

// Tests replace the wall clock for one run (one engine).
struct ClockOverride {
    std::function<DateTime()> clock;
};

// Days since 0001-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The two offsets net to -306, the days from March 1 of year 0 to January 1 of year 1, so
    // 0001-01-01 gives 306 - 306 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468 - 719162;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

int DaysInMonth(int y, int m) {
    // Indexed by m - 1, so the month must already be within 1 to 12.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return FromTicks(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
                         86400 +
                     hour * 3600 + minute * 60 + second);
}

DateTime DateTime::SystemNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec);
}

DateTime DateTime::Now() {
    const ClockOverride* o = PerRun<ClockOverride>::Find();
    return o && o->clock ? o->clock() : SystemNow();
}

void DateTime::SetClock(std::function<DateTime()> clock) {
    PerRun<ClockOverride>::Get().clock = std::move(clock);
}

int DateTime::year() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return d;
}
int DateTime::hour() const {
    // For 45296 seconds into a day, hour, minute and second give 12, 34 and 56.
    return static_cast<int>(seconds_ % 86400 / 3600);
}
int DateTime::minute() const {
    return static_cast<int>(seconds_ % 3600 / 60);
}
int DateTime::second() const {
    return static_cast<int>(seconds_ % 60);
}
DateTime DateTime::Date() const {
    return FromTicks(seconds_ - seconds_ % 86400);
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month(), day(), year(), hour(),
                  minute(), second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    int mo, d, y, h, mi, s;
    char tail;
    std::string copy(text);
    // The extra %c catches trailing text: it would make seven matches, so exactly six means the
    // text ended after the seconds.
    if (std::sscanf(copy.c_str(), "%d/%d/%d %d:%d:%d%c", &mo, &d, &y, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    // The month range is tested before DaysInMonth, which relies on it.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

}  // namespace engine
