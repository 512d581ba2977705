// Local wall-clock date-time with second precision, its text form and an injectable
// clock. The text form is "MM/dd/yyyy HH:mm:ss" (the general date-time pattern of the
// invariant culture); Parse reads it back, so stored dates round-trip.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TimeSpan {
    int64_t seconds = 0;
    double TotalDays() const { return static_cast<double>(seconds) / 86400.0; }
    double TotalHours() const { return static_cast<double>(seconds) / 3600.0; }
    double TotalMinutes() const { return static_cast<double>(seconds) / 60.0; }
    double TotalSeconds() const { return static_cast<double>(seconds); }
    static TimeSpan FromSeconds(int64_t s) { return {s}; }
    static TimeSpan FromHours(double h) { return {static_cast<int64_t>(h * 3600.0)}; }
    static TimeSpan FromDays(double d) { return {static_cast<int64_t>(d * 86400.0)}; }
    auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
  public:
    DateTime() = default;  // 01/01/0001 00:00:00
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    // Now from the engine clock (see SetClock).
    static DateTime Now();
    // Replaces the clock for the live engine's run (tests); an empty function restores the
    // system clock. Needs a live engine; the next engine starts on the system clock.
    static void SetClock(std::function<DateTime()> clock);
    static DateTime SystemNow();

    std::string ToString() const;  // "MM/dd/yyyy HH:mm:ss"
    // None for text that is not a valid date-time in that form.
    static std::optional<DateTime> Parse(std::string_view text);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    DateTime Date() const;  // midnight of the same day

    DateTime AddSeconds(int64_t s) const { return FromTicks(seconds_ + s); }
    DateTime AddHours(double h) const { return AddSeconds(static_cast<int64_t>(h * 3600.0)); }
    DateTime AddDays(double d) const { return AddSeconds(static_cast<int64_t>(d * 86400.0)); }
    TimeSpan operator-(const DateTime& o) const { return {seconds_ - o.seconds_}; }
    DateTime operator+(const TimeSpan& s) const { return AddSeconds(s.seconds); }
    auto operator<=>(const DateTime&) const = default;
    int64_t secondsSinceYear1() const { return seconds_; }

  private:
    static DateTime FromTicks(int64_t s) {
        DateTime d;
        d.seconds_ = s;
        return d;
    }
    int64_t seconds_ = 0;  // seconds since 0001-01-01 00:00:00, local wall clock
};

}  // namespace engine
