/*
 * Checks what TemplateAnalyticsManager sends to its back ends and what it stores between runs.
 * TakeEvents() returns the events as text, so most tests start the manager, drop the startup
 * events, make a few calls and compare the lines. Values written through Store() before the start
 * act as an earlier run's state, and the clock and the app's paused state are moved by hand to
 * make sessions begin.
 */
#include "services/analytics/template_analytics_manager.h"

#include "engine/platform/device_info.h"
#include "services/notifications/local_notification_manager.h"
#include "services/services_test.h"

namespace Kelvane::Testing {
namespace {

using Analytics::EventData;
using Template::TemplateAnalyticsManager;

class TemplateAnalyticsManagerTest : public ServicesTest {};

TEST_F(TemplateAnalyticsManagerTest, AFreshInstallLogsItsFirstLaunchThenCountsSessions) {
    // Provided before the start, because First_Launch is logged during it and takes its model and
    // battery values from here.
    App().Provide<Engine::DeviceInfo>(
        std::make_shared<Engine::DeviceInfo>("Pixel", Engine::BatteryStatus::Charging, 0.5f));
    auto& analytics = StartWith<TemplateAnalyticsManager>();

    const std::vector<std::string> events = TakeEvents();
    // Guards the next check: begin() + 4 would run past the end of a shorter list.
    ASSERT_GE(events.size(), 4u);
    // First_Launch says Session_Count=0 because it is logged before the first session is counted;
    // right after the start the count is 1. Floats are written with an f at the end, as in 0.5f.
    EXPECT_THAT(std::vector(events.begin(), events.begin() + 4),
                testing::ElementsAre("setup 60", "player device-1", "activate",
                                     "First_Launch Platform=Android Model=Pixel BatteryStatus=Charging "
                                     "BatteryLevel=0.5f ScreenSize=6.884085f Tablet=true Session_Count=0"));
    EXPECT_EQ(analytics.SessionCount(), 1);
    EXPECT_TRUE(analytics.FirstSession());
    EXPECT_EQ(analytics.DaysSinceFirstLaunch(), 0);

    analytics.LogDebugEvent("hello");
    EXPECT_THAT(TakeEvents(), testing::ElementsAre("Debug Value=hello Session_Count=1"));

    // The stored count outlives the restart, so the second start makes it 2 and logs no
    // First_Launch. The services have to be provided again before the manager can start.
    Restart();
    Provide();
    auto& again = StartWith<TemplateAnalyticsManager>();
    EXPECT_EQ(again.SessionCount(), 2);
    EXPECT_THAT(TakeEvents(), testing::Not(testing::Contains(testing::StartsWith("First_Launch"))));
}

// A stored value may be anything: at the ends of its range, counting and measuring must not overflow.
TEST_F(TemplateAnalyticsManagerTest, ACountOrFirstLaunchAtTheEndsOfTheirRangeDoesNotOverflow) {
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Starting would add one to the largest int. The count has to stay where it is instead of
    // wrapping to a negative number.
    Store().SetInt(TemplateAnalyticsManager::SessionCountKey, most);
    Store().SetInt(TemplateAnalyticsManager::FirstLaunchKey, least);
    auto& analytics = StartWith<TemplateAnalyticsManager>();
    EXPECT_EQ(analytics.SessionCount(), most);
    // Subtracting the smallest int adds 2147483648 to the present time, which is past the largest
    // int, so the result is held at that maximum.
    EXPECT_EQ(analytics.SecondsSinceFirstLaunch(), most);
    Store().SetInt(TemplateAnalyticsManager::FirstLaunchKey, most);
    // A first launch that lies in the future gives a negative number of seconds and is not raised
    // to zero.
    EXPECT_LT(analytics.SecondsSinceFirstLaunch(), 0);
}

TEST_F(TemplateAnalyticsManagerTest, EventsWaitWhileInactiveAndReachTheBackEndsOnceInOrder) {
    auto& analytics = StartWith<TemplateAnalyticsManager>();
    analytics.SetExperiment("Control 1");
    TakeEvents();

    // Events logged from here on are held back; the back ends hear of nothing but the
    // deactivation.
    analytics.Deactivate();
    const std::string parts[] = {"A", "B"};
    analytics.LogDesignEvent(parts);
    analytics.LogMonetisationEvent("RV");
    EXPECT_THAT(TakeEvents(), testing::ElementsAre("deactivate"));
    analytics.Activate();
    // The second call must neither announce another activation nor send the held events again.
    analytics.Activate();
    EXPECT_THAT(TakeEvents(),
                testing::ElementsAre("activate", "Design 0=A 1=B", "Monetisation First=RV Session_Count=1"));
}

TEST_F(TemplateAnalyticsManagerTest, ALongPauseStartsASessionAndAShortOneDoesNot) {
    auto& analytics = StartWith<TemplateAnalyticsManager>();
    int ended = 0;
    Connection connection = analytics.SessionEnded.Add([&] { ++ended; });

    app->SetPaused(true);
    // A pause of exactly 60 seconds still belongs to the same session; the 60.5 seconds below are
    // enough for a new one. SessionEnded therefore fires once over the two pauses.
    clock->Advance(60);
    app->SetPaused(false);
    EXPECT_EQ(analytics.SessionCount(), 1);

    app->SetPaused(true);
    clock->Advance(60.5);
    app->SetPaused(false);
    EXPECT_EQ(analytics.SessionCount(), 2);
    EXPECT_EQ(ended, 1);
}

TEST_F(TemplateAnalyticsManagerTest, SafeExperimentValuesJoinGameEventsAndASecondValueReplacesTheFirst) {
    auto& analytics = StartWith<TemplateAnalyticsManager>();
    TakeEvents();

    analytics.LogExperiment("layout", "B2");
    // Replaces B2, so the game event carries layout=C3 alone, though both values were logged as
    // events of their own.
    analytics.LogExperiment("layout", "C3");
    // This value with a hyphen and the 11-character one after it are still logged as experiments,
    // but AddSafeExperiementData() leaves them out.
    analytics.LogExperiment("pricing", "too-cheap");
    analytics.LogExperiment("colour", "abcdefghijk");
    EventData data;
    data.Add("Level", std::int32_t(4));
    analytics.AddSafeExperiementData(data);
    analytics.LogGameEvent("Menu", data);

    EXPECT_THAT(TakeEvents(),
                testing::ElementsAre("layout_B2 Session_Count=1", "layout_C3 Session_Count=1",
                                     "pricing_too-cheap Session_Count=1", "colour_abcdefghijk Session_Count=1",
                                     "Menu Level=4 layout=C3 Session_Count=1"));
    // LogGameEvent() adds the count to the caller's own data, so an EventData used again already
    // has the key.
    EXPECT_TRUE(data.Contains("Session_Count"));
}

TEST_F(TemplateAnalyticsManagerTest, DeepLinksAreReplayedOnActivationAndPassedOnAfterwards) {
    // The link is registered while the app is starting and must not be lost: the manager reports
    // it once it is active.
    TestStartup& startup =
        StartStartup([](Initialiser& initialiser) { initialiser.AcquireManager<TemplateAnalyticsManager>(); },
                     [](TestStartup& startup) { startup.RegisterDeepLink("qztest://open?x=1"); });

    // A superset check, because the other startup events are in the list too and their order does
    // not matter here.
    EXPECT_THAT(TakeEvents(), testing::IsSupersetOf({"Deep_Link URL=qztest://open?x=1 First=true Session_Count=1",
                                                     "Design 0=DeepLink 1=qztest://open?x=1 2=True"}));
    // Changes the next report to First=false, and the last part of its Design event to False.
    startup.firstSession = false;
    startup.RegisterDeepLink("qztest://again");
    // A link with another scheme gives no event.
    startup.RegisterDeepLink("https://elsewhere");
    EXPECT_THAT(TakeEvents(), testing::ElementsAre("Deep_Link URL=qztest://again First=false Session_Count=1",
                                                   "Design 0=DeepLink 1=qztest://again 2=False"));
}

TEST_F(TemplateAnalyticsManagerTest, IdleDesignEventsShowLevelsFromOneAndNarrowHugeMoneyToInfinity) {
    auto& analytics = StartWith<TemplateAnalyticsManager>();
    TakeEvents();

    // Levels and worlds are passed counted from zero and shown from one: level 4 becomes 5, level
    // 0 becomes 1 and world 2 becomes 3.
    analytics.LogIdleUpgrade("Building", "Library", 4, 1234.5);
    // The largest float is about 3.4e38, so 1e300 cannot be held and is sent as Infinity.
    analytics.LogIdleLevelUp(0, 1e300);
    analytics.LogIdleSelectWorld(2);
    analytics.LogResourceEvent(TemplateAnalyticsManager::Flow::Sink, "Upgrade", "Library", 10, "Coins");

    EXPECT_THAT(TakeEvents(), testing::ElementsAre("Design Value=1234.5f 0=Building 1=Library 2=5",
                                                   "Design Value=Infinityf 0=LevelUp 1=1", "Design 0=SelectWorld 1=3",
                                                   "Resource FlowType=Sink ItemType=Upgrade ItemID=Library "
                                                   "Amount=10f Currency=Coins Session_Count=1"));
}

TEST_F(TemplateAnalyticsManagerTest, TheNotificationPermissionIsReportedWhenTheServiceAnnouncesIt) {
    // Points into an object that the returned unique_ptr owns, so it is good only while the app
    // keeps the service.
    Engine::RecordingLocalNotificationService* service = nullptr;
    App().Service<Engine::LocalNotificationServices>().Add([&service] {
        auto made = std::make_unique<Engine::RecordingLocalNotificationService>();
        // Set before the service is handed over, so that the announcement reports Disabled.
        made->state = Engine::LocalNotificationService::EnabledState::Disabled;
        service = made.get();
        return made;
    });
    StartStartup([](Initialiser& initialiser) {
        initialiser.AcquireManager<TemplateAnalyticsManager>();
        initialiser.AcquireManager<LocalNotifications::LocalNotificationManager>();
    });
    TakeEvents();

    // Nothing is reported until the service announces its state, which is why the earlier events
    // are dropped first and exactly one is expected here.
    Require(service).Complete();
    EXPECT_THAT(TakeEvents(), testing::ElementsAre("Notifications_Enabled_State Enabled_State=Disabled "
                                                   "Registering_For_First_Time=true Session_Count=1"));
}

}  // namespace
}  // namespace Kelvane::Testing
