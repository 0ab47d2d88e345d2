/*
 * Checks the nodes that write times: a timer, a time span and a date. A timer can be given the
 * seconds remaining, a duration or an end time, and the way it was set decides how trailing zero
 * units are written. With an end time it watches the clock until the time is reached, raises its
 * event and returns to relative mode. Shutting the asset down ends the watching.
 */
#include "ui/model/nodes/time_nodes.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using Mode = UiDataStorageNodeTimer::Mode;

class TimeNodesTest : public UiModelTest {
protected:
    std::shared_ptr<UiDataStorageAsset> asset = LoadNodes("ui/times", R"(
!UiDataStorageAsset
rows:
  offer: !Timer { text: Expired, disableAtZero: true, prefix: "Ends in " }
  lap: !TimeSpanText {}
  when: !DateTime { format: "yyyy-MM-dd HH:mm" }
)");
    UiDataStorageNodeTimer& offer = Node<UiDataStorageNodeTimer>(*asset, "offer");
};

TEST_F(TimeNodesTest, ATimerShowsItsUnitsFromTheLargestDown) {
    // Each case gives the seconds, the text for a remaining time and the text for a duration. A
    // larger unit appears once the smaller one passes its full count: 3605 holds 60 whole minutes
    // and stays "60m 5s", while 3660 holds 61 and becomes "1h 1m". A duration drops zero units at
    // the end but keeps the space before them, and a zero in the middle stays, as in "24h 0m 5s".
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "0s", "0s"},
        {59, "59s", "59s"},
        {60, "60s", "60s"},
        {61, "1m 1s", "1m 1s"},
        {120, "2m 0s", "2m "},
        {3600, "60m 0s", "60m "},
        {3660, "1h 1m 0s", "1h 1m "},
        {3605, "60m 5s", "60m 5s"},
        {86400, "24h 0m 0s", "24h "},
        {90000, "1d 1h 0m 0s", "1d 1h "},
        {86405, "24h 0m 5s", "24h 0m 5s"},
        {90061, "1d 1h 1m 1s", "1d 1h 1m 1s"},
        {-5, "", ""},
    };
    for (const auto& [seconds, relative, duration] : cases) {
        offer.SetTimeRemaining(seconds);
        EXPECT_EQ(offer.TimerText(), relative) << seconds;
        offer.SetDuration(seconds);
        EXPECT_EQ(offer.TimerText(), duration) << seconds;
    }
    offer.SetTimeRemaining(90061);
    // The limit counts units from the largest, so 1d 1h 1m 1s is cut after the hours and keeps the
    // trailing space.
    offer.unitLimit = 2;
    EXPECT_EQ(offer.TimerText(), "1d 1h ");
    offer.unitLimit = 1;
    offer.SetTimeRemaining(3661);
    EXPECT_EQ(offer.TimerText(), "1h ");
}

TEST_F(TimeNodesTest, AnEpochTimerEndsOnceAndStopsWatchingWhenItsAssetShutsDown) {
    asset->Initialise(nullptr);
    int ended = 0;
    Connection counting = offer.OnEndTimeReached.Add([&] { ++ended; });
    offer.SetEndTime(UiDataStorageNodeTimer::CurrentTime() + 2);
    Step();
    EXPECT_EQ(offer.FormatText("Expired"), "Ends in 2s");
    // Waiting past the end must raise the event once, not on each later update.
    Wait(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(offer.TimerMode(), Mode::Relative);
    EXPECT_EQ(offer.FormatText("Expired"), "Ends in Expired") << "its own text at zero";

    // The second end time passes after the shutdown, so the count has to stay at 1.
    offer.SetEndTime(UiDataStorageNodeTimer::CurrentTime() + 2);
    asset->Shutdown();
    EXPECT_FALSE(offer.IsRegisteredForUpdate(UpdateType::Frame));
    Wait(3);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimeNodesTest, DurationsAndDatesAreWrittenWithTheirPatterns) {
    auto& lap = Node<UiDataStorageNodeTimeSpanText>(*asset, "lap");
    // With the mask it starts with, the text holds minutes, seconds and milliseconds, in that
    // order.
    lap.SetDuration(std::chrono::minutes(1) + std::chrono::seconds(5) + std::chrono::milliseconds(30));
    EXPECT_EQ(lap.FormatText(""), "01:05:30");
    lap.ClearMask();
    EXPECT_EQ(lap.FormatText(""), "");
    lap.AddMask(UiDataStorageNodeTimeSpanText::Seconds);
    EXPECT_EQ(lap.FormatText(""), "05");
    lap.ClearMask();
    // With the seconds left out between them, minutes 01 and milliseconds 30 are joined without a
    // separator.
    lap.AddMask(UiDataStorageNodeTimeSpanText::Minutes | UiDataStorageNodeTimeSpanText::Milliseconds);
    EXPECT_EQ(lap.FormatText(""), "0130");

    auto& when = Node<UiDataStorageNodeDateTime>(*asset, "when");
    // No time has been assigned yet, so the text passed in comes back.
    EXPECT_EQ(when.FormatText("never"), "never");
    // One day and one hour after the start of 1970.
    when.time.SetValue(86400 + 3600);
    EXPECT_EQ(when.FormatText(""), "1970-01-02 01:00");
    // From here the time is an offset from the present local time, so 3600 means an hour from now
    // and no longer 01:00 on the first day.
    when.relativeLocalTime.SetValue(true);
    when.time.SetValue(3600);
    EXPECT_EQ(when.FormatText(""), FormatDate(App().Clock().LocalNow() + std::chrono::hours(1), "yyyy-MM-dd HH:mm"));
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
