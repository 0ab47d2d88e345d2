/*
 * Drives a TemplateAdvertManager against a ScriptedNetwork and checks its return values, callbacks
 * and logged events. Start() builds the managers, with or without a network on offer, and the
 * tests then activate the manager, feed it the network's answers and call Step(). An answer given
 * by the network changes nothing until Step() runs the main thread's queue, so checks placed
 * before and after a Step() differ on purpose. The last test leaves the manager aside and calls
 * the analytics manager directly.
 */
#include "services/adverts/template_advert_manager.h"

#include <thread>

#include "services/adverts/scripted_network.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/services_test.h"

namespace Kelvane::Testing {
namespace {

using Template::AdvertNetwork;
using Template::TemplateAdvertManager;
using Template::TemplateAnalyticsManager;
using ::Testing::Fails;
using Utilities::Adverts::AdType;

class AdvertManagerTest : public ServicesTest {
protected:
    // Without a network no AdvertNetwork is provided, which is the case the first test covers.
    // With one, the factory fills `network` when it is called and not before, so tests touch that
    // field after Activate(). Startup events are dropped at the end, so a later TakeEvents() holds
    // just what the test caused.
    TemplateAdvertManager& Start(bool withNetwork) {
        if (withNetwork)
            app->Provide<AdvertNetwork>(std::make_shared<AdvertNetwork>(AdvertNetwork{[this] {
                // The fixture and the manager's side share one object, so callbacks the manager
                // hands over can be called through `network`.
                network = std::make_shared<ScriptedNetwork>();
                return network;
            }}));
        // Set inside the startup callback. Require() turns a manager that was not acquired into a
        // failure here instead of a null reference later.
        TemplateAdvertManager* manager = nullptr;
        StartStartup([&](Initialiser& initialiser) {
            initialiser.AcquireManager<TemplateAnalyticsManager>();
            manager = &initialiser.AcquireManager<TemplateAdvertManager>();
        });
        TakeEvents();
        return Require(manager);
    }

    std::shared_ptr<ScriptedNetwork> network;
};

TEST_F(AdvertManagerTest, WithoutANetworkEveryAdvertPathFindsNothingAtOnce) {
    TemplateAdvertManager& adverts = Start(false);
    bool called = false;
    // Both callbacks set the same flag: the false return is the whole answer, and neither may run
    // now or in the Step() below.
    EXPECT_FALSE(adverts.Activate([&] { called = true; }, [&] { called = true; }));
    EXPECT_FALSE(adverts.Available() || adverts.Activated() || adverts.Failed() || adverts.Ready());
    EXPECT_FALSE(adverts.RequestAdvert(AdType::VideoReward, nullptr, nullptr));
    EXPECT_FALSE(adverts.HasAdvert(AdType::VideoReward));
    EXPECT_FALSE(adverts.DisplayAdvert(AdType::Interstitial, nullptr, nullptr, nullptr, nullptr, ""));
    EXPECT_EQ(adverts.RequestCount(), 0);
    EXPECT_THAT([&] { adverts.GdprApplicable(); }, Fails<InvalidOperationError>("not activated"));
    EXPECT_THAT([&] { adverts.UpdateConsent(true, true); }, Fails<InvalidOperationError>("before Activate()"));
    // The identifier counts as ready although it is unsupported: there is nothing to wait for.
    EXPECT_TRUE(adverts.IdentifierReady());
    EXPECT_FALSE(adverts.IdentifierSupported() || adverts.TrackingEnabled());
    Step();
    EXPECT_FALSE(called);
    EXPECT_THAT(TakeEvents(), testing::IsEmpty());
}

TEST_F(AdvertManagerTest, ANetworksAnswersFromOtherThreadsArriveInOrderOnTheMainThread) {
    TemplateAdvertManager& adverts = Start(true);
    std::vector<std::string> seen;
    Connection availability = adverts.AdvertHasBecomeAvailable.Add([&](AdType type, bool available) {
        seen.push_back(std::string(EnumName(type)) + (available ? " in" : " out"));
    });
    ASSERT_TRUE(adverts.Activate([&] { seen.push_back("ready"); }, [&] { seen.push_back("failed"); }));
    // Consent is given after Activate() but before the network reports its start. The manager has
    // to hold it and pass it on, as the two flags checked after Step() show.
    adverts.UpdateConsent(true, true);
    ScriptedNetwork::FromAnotherThread([&] { network->initialised(true); });
    // The other thread has already finished, yet the report is still queued, so the state has not
    // moved.
    EXPECT_FALSE(adverts.Activated());
    Step();
    EXPECT_TRUE(adverts.Ready());
    EXPECT_TRUE(network->consentGiven && network->ageConfirmed);

    ASSERT_TRUE(adverts.RequestAdvert(
        AdType::VideoReward, [&] { seen.push_back("loaded"); }, nullptr));
    ASSERT_TRUE(adverts.RequestAdvert(AdType::Banner, nullptr, [&](const std::string& m) { seen.push_back(m); }));
    // Refused because a VideoReward request is still open. The OfferWall request after it is
    // refused because ScriptedNetwork does not support that type. Neither adds to the count, which
    // stays at 2.
    EXPECT_FALSE(adverts.RequestAdvert(AdType::VideoReward, nullptr, nullptr));
    EXPECT_FALSE(adverts.RequestAdvert(AdType::OfferWall, nullptr, nullptr));
    EXPECT_EQ(adverts.RequestCount(), 2);
    // Answer() and FromAnotherThread() wait for their threads, so the queue order is fixed:
    // loaded, then the banner's "no fill", then the availability change. A single Step() delivers
    // all three.
    network->Answer(AdType::VideoReward, true);
    network->Answer(AdType::Banner, false);
    ScriptedNetwork::FromAnotherThread([&] { network->AvailabilityEvent(AdType::VideoReward, true); });
    Step();
    EXPECT_EQ(adverts.RequestCount(), 0);

    ASSERT_TRUE(adverts.DisplayAdvert(
        AdType::VideoReward, [&] { seen.push_back("watched"); }, [&] { seen.push_back("cancelled"); }, nullptr, nullptr,
        "Offer"));
    ScriptedNetwork::FromAnotherThread([&] {
        // The second of the pair is the cancelled callback, so "cancelled" must show up in `seen`
        // and "watched" must not.
        network->display.second();
        network->ClickedEvent(AdType::VideoReward);
    });
    Step();
    EXPECT_THAT(seen, testing::ElementsAre("ready", "loaded", "no fill", "VideoReward in", "cancelled"));
    EXPECT_THAT(TakeEvents(), testing::Contains(testing::StartsWith("qz_ad_rewarded_clicked")));
    // Neither starting, loading nor displaying may ask the network to hide an advert.
    EXPECT_TRUE(network->hides.empty());
}

TEST_F(AdvertManagerTest, ConsentAskedOfTheNetworkMakesItReadyOnceAndTheBannerTogglesOnlyOnAChange) {
    TemplateAdvertManager& adverts = Start(true);
    // RequestConsent() is valid only between Activate() and readiness; the same call is tried
    // again below, once the manager is ready, and fails with another message.
    EXPECT_THAT([&] { adverts.RequestConsent(); }, Fails<InvalidOperationError>("before Activate()"));
    ASSERT_TRUE(adverts.Activate(nullptr, nullptr));
    adverts.RequestConsent();
    network->initialised(true);
    Step();
    Step();  // The start's report and then the dialogue's answer each come through the main thread's queue.
    ASSERT_TRUE(adverts.Ready()) << "the network's consent dialogue has answered";
    EXPECT_THAT([&] { adverts.RequestConsent(); }, Fails<InvalidOperationError>("after the manager is ready"));

    std::vector<bool> shown;
    Connection toggled = adverts.BannerAdvertHasToggled.Add([&](bool visible) { shown.push_back(visible); });
    // The second identical call must announce nothing: two hides and one show give the list
    // {false, true}, not three entries.
    adverts.HideBannerAdvert(true);
    adverts.HideBannerAdvert(true);
    EXPECT_TRUE(adverts.BannerAdvertHidden());
    EXPECT_FALSE(network->IsAdOfTypeRequested(AdType::Banner));
    adverts.HideBannerAdvert(false);
    EXPECT_TRUE(network->IsAdOfTypeRequested(AdType::Banner)) << "showing again asks for a banner first";
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(AdvertManagerTest, AFailedStartDropsWaitingActionsAndAnswersLaterOnesAtOnce) {
    // Two moments are compared: actions registered before the start fails and actions registered
    // after it.
    TemplateAdvertManager& adverts = Start(true);
    int ready = 0, failed = 0, activated = 0;
    adverts.Activate([&] { ++ready; }, [&] { ++failed; });
    adverts.RegisterActivatedAction([&] { ++activated; });
    network->initialised(false);
    Step();
    adverts.RegisterActivatedAction([&] { ++activated; });
    // No Step() follows, so this action has to run inside the call itself. It brings `failed` to
    // 2, the first one coming from the callback given to Activate(). The ready and activated
    // actions stay at 0 whether they were registered before or after the failure.
    adverts.RegisterFailedAction([&] { ++failed; });
    adverts.RegisterReadyAction([&] { ++ready; });
    EXPECT_TRUE(adverts.Failed());
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(failed, 2);
}

TEST_F(AdvertManagerTest, TheAnalyticsTimeEachAdvertFromItsRequestAndCountMilestones) {
    Start(false);
    auto& analytics = StartWith<TemplateAnalyticsManager>();
    TakeEvents();
    using Template::AdvertServedReason;
    using Template::AdvertServedStatus;
    using Template::AdvertUnavailableReason;

    // The clock runs from the first request and a failure does not reset it: the failure comes
    // after 0.5 s (time_taken=500), the load 1 s after the second request (time_taken=1500). No
    // time passes before the video is served, so that event says 1500 as well.
    analytics.LogAdvertRequested(AdType::VideoReward);
    Wait(0.5);
    analytics.LogAdvertRequestFailed(AdType::VideoReward, "none");
    analytics.LogAdvertRequested(AdType::VideoReward);
    Wait(1);
    analytics.LogAdvertLoaded(AdType::VideoReward);
    // No interstitial was requested, so its event carries a warning in place of a time.
    analytics.LogAdvertServed(AdType::Interstitial, AdvertServedReason::Upgrade, AdvertServedStatus::Cancelled,
                              AdvertUnavailableReason::None, "", "");
    // Starting from 24, the video served next is the 25th, which adds the RV_x25 milestone to the
    // events.
    Store().SetInt(TemplateAnalyticsManager::VideoRewardCountKey, 24);
    analytics.LogAdvertServed(AdType::VideoReward, AdvertServedReason::Opportunity, AdvertServedStatus::Default,
                              AdvertUnavailableReason::None, "", "Offer");

    const std::vector<std::string> events = TakeEvents();
    // ElementsAre fixes the number and order of events. Note that ads_enabled follows the first
    // full-screen advert and is not repeated for the second.
    EXPECT_THAT(events,
                testing::ElementsAre(
                    "qz_ad_rewarded_requested Session_Count=1",
                    "qz_ad_rewarded_request_failed message=none time_taken=500 warning=Advert request failed "
                    "Session_Count=1",
                    "Debug Value=RV request error: none Session_Count=1", "qz_ad_rewarded_requested Session_Count=1",
                    testing::StartsWith("qz_ad_rewarded_loaded time_taken=1500 Session_Count"),
                    "qz_ad_interstitial_closed warning=Advert was not requested Session_Count=1",
                    "qz_full_screen_ad_served Session_Count=1", "ads_enabled parameter=1 Session_Count=1",
                    testing::StartsWith("qz_ad_rewarded_shown time_taken=1500 placement=Offer"),
                    "qz_full_screen_ad_served Session_Count=1", "Design 0=RV 1=Opportunity 2=Offer",
                    "Monetisation First=RV Session_Count=1", "Monetisation First=RV_x25 Session_Count=1",
                    "Monetisation First=RV_24 Session_Count=1"));
    EXPECT_EQ(analytics.MonetisationVideoRewardCount(), 25);
}

}  // namespace
}  // namespace Kelvane::Testing
