/*
 * Computes the shown text from time values and feeds it to the inherited FormatText, which adds
 * placeholders, prefix and suffix. The timer keeps one number, `endTime`, whose meaning depends on
 * `mode`: a moment on the clock in Epoch mode, a count of seconds in Duration and Relative. Only
 * Epoch mode registers for frame updates, and when the end is reached the timer drops to Relative
 * with 0 left. The other two nodes build their text from a masked duration and from a date with an
 * offset.
 */
#include "ui/model/nodes/time_nodes.h"

#include <fmt/format.h>

#include "data/localisation/locale.h"
#include "engine/core/format.h"
#include "framework/base_manager.h"

namespace Kelvane::Ui {

void UiDataStorageNodeTimer::Describe(TypeBuilder<UiDataStorageNodeTimer>& type) {
    type.Base<UiDataStorageNodeRawText>()
        .Field("unitLimit", &UiDataStorageNodeTimer::unitLimit)
        .Field("disableAtZero", &UiDataStorageNodeTimer::disableAtZero);
}

// The early return keeps a timer already in Epoch mode from registering a second time. The old
// mode is examined before it is overwritten, and the registration is checked because OnShutdown
// may already have ended it.
void UiDataStorageNodeTimer::SetTimerMode(Mode value) {
    if (value == mode) return;
    if (mode == Mode::Epoch && IsRegisteredForUpdate(UpdateType::Frame)) UnregisterForUpdate(UpdateType::Frame);
    mode = value;
    if (mode == Mode::Epoch) RegisterForUpdate(UpdateType::Frame);
}

void UiDataStorageNodeTimer::SetEndTime(int epochSeconds) {
    // The number is stored before the mode changes, so it already has its new meaning when the
    // switch happens. A second call in Epoch mode only moves the end.
    endTime = epochSeconds;
    SetTimerMode(Mode::Epoch);
}

void UiDataStorageNodeTimer::SetDuration(int seconds) {
    endTime = seconds;
    SetTimerMode(Mode::Duration);
}

void UiDataStorageNodeTimer::SetTimeRemaining(int seconds) {
    endTime = seconds;
    SetTimerMode(Mode::Relative);
}

void UiDataStorageNodeTimer::ClearEndTime() {
    SetTimeRemaining(0);
}

int UiDataStorageNodeTimer::CurrentTime() {
    return BaseManager::EpochSeconds();
}

int UiDataStorageNodeTimer::TimeRemaining() const {
    switch (mode) {
        case Mode::None: return 0;
        // An end 90 seconds ahead gives 90, and one passed ten seconds ago gives 0. The difference
        // is taken in 64 bits, as two int values could overflow.
        case Mode::Epoch: return std::max(0, static_cast<int>(std::int64_t(endTime) - CurrentTime()));
        case Mode::Duration:
        // These modes do not count down by themselves; the number stays as it was last set.
        case Mode::Relative: return endTime;
        default: throw InvalidOperationError(fmt::format("Unsupported mode: {}", static_cast<int>(mode)));
    }
}

// Counts units from the largest one shown and only ever switches flags off. With a limit of 2 and
// hours as the largest, hours and minutes stay and seconds go. A limit other than 1, 2 or 3
// changes nothing.
void UiDataStorageNodeTimer::LimitUnits(bool& showDays, bool& showHours, bool& showMinutes, bool& showSeconds) const {
    if (unitLimit == 1) {
        if (showDays)
            showHours = showMinutes = showSeconds = false;
        else if (showHours)
            showMinutes = showSeconds = false;
        else if (showMinutes)
            showSeconds = false;
    } else if (unitLimit == 2) {
        if (showDays)
            showMinutes = showSeconds = false;
        else if (showHours)
            showSeconds = false;
    } else if (unitLimit == 3) {
        if (showDays) showSeconds = false;
    }
}

std::string UiDataStorageNodeTimer::TimerText() const {
    const int total = TimeRemaining();
    int days = total / secondsPerDay;
    const int dayRest = total % secondsPerDay;
    int hours = dayRest / secondsPerHour;
    const int hourRest = dayRest % secondsPerHour;
    int minutes = hourRest / secondsPerMinute;
    int seconds = hourRest % secondsPerMinute;
    // Just past a full unit, the smaller unit is shown instead: 86400 to 89999 seconds read as
    // 24h, 3600 to 3659 as 60m, and exactly 60 as 60s. So 3605 gives "60m 5s", while 3660 gives
    // "1h 1m 0s". The replaced smaller unit is 0 in each of these ranges, so nothing is lost.
    if (total >= secondsPerDay && total <= secondsPerDay + 3599) {
        days = 0;
        hours = 24;
    } else if (total >= secondsPerHour && total <= secondsPerHour + 59) {
        hours = 0;
        minutes = 60;
    } else if (total == secondsPerMinute) {
        minutes = 0;
        seconds = 60;
    }

    // Seconds are forced on for a total of 0, so that the text is "0s" and not empty.
    bool showDays = days > 0, showHours = hours > 0, showMinutes = minutes > 0, showSeconds = seconds > 0 || total == 0;
    // A duration leaves out zero units unless they lie between shown ones: 7200 gives "2h ", but
    // 172805 gives "2d 0h 0m 5s". Hours are settled before minutes, because the minutes test
    // relies on the updated showHours. The other modes show everything below the largest unit, so
    // 7200 gives "2h 0m 0s".
    if (mode == Mode::Duration) {
        showHours = showHours || (showDays && (showMinutes || showSeconds));
        showMinutes = showMinutes || (showHours && showSeconds);
    } else {
        showHours = showHours || showDays;
        showMinutes = showMinutes || showHours;
        showSeconds = showSeconds || showMinutes;
    }
    // Runs after the gaps are filled, so that zero units count towards the limit too.
    LimitUnits(showDays, showHours, showMinutes, showSeconds);

    std::string text;
    if (showDays) text += fmt::format("{}d ", days);
    if (showHours) text += fmt::format("{}h ", hours);
    if (showMinutes) text += fmt::format("{}m ", minutes);
    if (showSeconds) text += fmt::format("{}s", seconds);
    return text;
}

std::string UiDataStorageNodeTimer::FormatText(const std::string& originalText) const {
    // At zero the node's own text takes the place of the countdown, still with its prefix, suffix
    // and placeholders.
    if (disableAtZero && TimeRemaining() == 0) return UiDataStorageNodeRawText::FormatText(originalText);
    return UiDataStorageNodeRawText::FormatText(TimerText());
}

UpdateState UiDataStorageNodeTimer::OnFrame() {
    // An end of 0 or less means that none is set, so no event is raised for it.
    if (endTime <= 0 || CurrentTime() < endTime) return UpdateState::Updating;
    // The state is reset before the event, so a handler sees 0 remaining and may set a new end
    // time without it being overwritten afterwards. Leaving Epoch mode also keeps the event from
    // repeating on the next frame.
    endTime = 0;
    SetTimerMode(Mode::Relative);
    OnEndTimeReached();
    return UpdateState::Updating;
}

void UiDataStorageNodeTimer::OnShutdown() {
    // Its manager is gone from now on, so it stops watching the clock.
    if (IsRegisteredForUpdate(UpdateType::Frame)) UnregisterForUpdate(UpdateType::Frame);
    UiDataStorageNodeRawText::OnShutdown();
}

void UiDataStorageNodeTimeSpanText::SetDuration(Duration value) {
    duration = value;
    if (!text.Assigned()) return;
    // Copied first, because the holder is unset before the same string is written back.
    const std::string shown = text.Value();
    text.Unset();
    text.SetValue(shown);
}

bool UiDataStorageNodeTimeSpanText::IsSet(std::uint32_t maskCheck) const {
    // Without this case a check for 0 would hold for every mask, as no bits would be required.
    if (maskCheck == 0) return timeMask == 0;
    return (timeMask & maskCheck) == maskCheck;
}

bool UiDataStorageNodeTimeSpanText::AddFormating(std::string& pattern, std::uint32_t mask, int index,
                                                 bool addFormatSymbol) const {
    if (!IsSet(mask)) return false;
    if (addFormatSymbol) pattern += ':';
    pattern += "{" + std::to_string(index) + ":00}";
    return true;
}

std::string UiDataStorageNodeTimeSpanText::FormatText(const std::string&) const {
    std::string pattern;
    if (timeMask != 0) {
        // Each result tells the next unit whether it needs a colon before it. The full mask gives
        // "{0:00}:{1:00}:{2:00}", and seconds with milliseconds give "{1:00}:{2:00}"; the indices
        // stay fixed, so the three arguments below never shift.
        const bool minutes = AddFormating(pattern, Minutes, 0, false);
        const bool seconds = AddFormating(pattern, Seconds, 1, minutes);
        AddFormating(pattern, Milliseconds, 2, seconds);
    }
    const std::int64_t ticks = duration.count();
    // There are 10,000 ticks to a millisecond: 650,300,000 ticks are 65,030 ms, which split into 1
    // minute, 5 seconds and 30 milliseconds.
    const std::int64_t totalMilliseconds = ticks / 10'000;
    const std::int64_t shownMinutes = totalMilliseconds / 60'000 % 60;
    const std::int64_t shownSeconds = totalMilliseconds / 1000 % 60;
    const std::int64_t shownMilliseconds = totalMilliseconds % 1000;
    const std::string shown =
        Engine::FormatText(pattern, {shownMinutes, shownSeconds, shownMilliseconds}, Culture::Invariant());
    return UiDataStorageNodeRawText::FormatText(shown);
}

void UiDataStorageNodeDateTime::Describe(TypeBuilder<UiDataStorageNodeDateTime>& type) {
    type.Base<UiDataStorageNodeRawText>()
        .Field("time", &UiDataStorageNodeDateTime::time)
        .Field("relativeLocalTime", &UiDataStorageNodeDateTime::relativeLocalTime)
        .Field("format", &UiDataStorageNodeDateTime::format);
}

// With `relativeLocalTime` true, `time` is an offset from the local present, so -3600 means an
// hour ago and an unassigned one means now. Otherwise `time` counts from the default DateTime and
// must be assigned; failing that, the result is false and `text` is left untouched.
bool UiDataStorageNodeDateTime::TryGetDateTimeText(std::string& text) const {
    const bool relative = relativeLocalTime.Assigned() && relativeLocalTime.Value();
    if (!relative && !time.Assigned()) return false;
    const DateTime base = relative ? App().Clock().LocalNow() : DateTime();
    const int offset = time.Assigned() ? time.Value() : 0;
    text = FormatDate(base + std::chrono::seconds(offset), format, Locale::CultureInfo());
    return true;
}

std::string UiDataStorageNodeDateTime::FormatText(const std::string& originalText) const {
    std::string shown;
    return UiDataStorageNodeRawText::FormatText(TryGetDateTimeText(shown) ? shown : originalText);
}

void RegisterTimeNodes() {
    Register<UiDataStorageNodeTimer, UiDataStorageNodeTimeSpanText, UiDataStorageNodeDateTime>();
}

}  // namespace Kelvane::Ui
