#pragma once

#include "engine/core/date_time.h"
#include "ui/model/nodes/text_nodes.h"

namespace Kelvane::Ui {

/// A countdown in days, hours, minutes and seconds: towards an end time in epoch seconds, which it watches each frame,
/// or for a fixed number of seconds.
class UiDataStorageNodeTimer final : public UiDataStorageNodeRawText {
public:
    enum class Mode { None, Epoch, Duration, Relative };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, None, Epoch, Duration, Relative)

    static constexpr int secondsPerMinute = 60, secondsPerHour = 3600, secondsPerDay = 86400;

    static void Describe(TypeBuilder<UiDataStorageNodeTimer>& type);

    Mode TimerMode() const { return mode; }
    /// Watches the clock only in `Epoch` mode.
    void SetTimerMode(Mode value);
    void SetEndTime(int epochSeconds);
    void SetDuration(int seconds);
    /// Throws `InvalidOperationError` for an unknown mode.
    int TimeRemaining() const;
    void SetTimeRemaining(int seconds);
    void ClearEndTime();
    static int CurrentTime();

    /// Such as "1d 1h 0m 0s", or "1d 1h " as a duration.
    std::string TimerText() const;
    void LimitUnits(bool& showDays, bool& showHours, bool& showMinutes, bool& showSeconds) const;
    std::string FormatText(const std::string& originalText) const override;

    UpdateState OnFrame() override;
    void OnShutdown() override;

    int unitLimit = 0;
    bool disableAtZero = false;
    Event<> OnEndTimeReached;

private:
    Mode mode = Mode::None;
    int endTime = 0;
};

/// A duration as minutes, seconds and milliseconds, "01:05:30".
class UiDataStorageNodeTimeSpanText final : public UiDataStorageNodeRawText {
public:
    enum TimeMask : std::uint32_t { None = 0, Milliseconds = 1, Seconds = 2, Minutes = 4, All = 7 };

    Duration GetDuration() const { return duration; }
    /// Also writes its text holder afresh, so that the populator refreshes.
    void SetDuration(Duration value);
    void ClearMask() { timeMask = None; }
    void AddMask(std::uint32_t mask) { timeMask |= mask; }
    /// For 0, whether the mask is empty; else whether it has every bit of `maskCheck`.
    bool IsSet(std::uint32_t maskCheck) const;
    std::string FormatText(const std::string& originalText) const override;

private:
    bool AddFormating(std::string& pattern, std::uint32_t mask, int index, bool addFormatSymbol) const;

    std::uint32_t timeMask = All;
    Duration duration{};
};

/// A point in time, in epoch seconds or relative to now.
class UiDataStorageNodeDateTime final : public UiDataStorageNodeRawText {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeDateTime>& type);

    bool TryGetDateTimeText(std::string& text) const;
    std::string FormatText(const std::string& originalText) const override;

    IntegerValue time;
    BooleanValue relativeLocalTime;
    std::string format;
};

void RegisterTimeNodes();

}  // namespace Kelvane::Ui
