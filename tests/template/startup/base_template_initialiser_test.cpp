/*
 * Starts the idle initialiser in a test scene and checks what start-up leaves behind: the acquired
 * managers in order, the first-launch mark, the splash, the accepted deep links and the errors for
 * a bad configuration. The launch link and the configuration files are put in place before
 * StartIdle, because start-up reads them. Restart separates two starts within one test while
 * stored values carry over, which is how a second start can tell that it is not the first.
 */
#include "template/startup/base_template_initialiser.h"

#include "engine/scene/settings.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "template/startup/game_experiment_manager.h"
#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using Template::BaseTemplateInitialiser;
using Template::IdleTemplateInitialiser;
using ::Testing::TakeErrors;

class BaseTemplateInitialiserTest : public TemplateTest {
protected:
    std::vector<std::string> AcquiredNames(Initialiser& startup) {
        std::vector<std::string> names;
        // Dereferencing inside typeid yields the dynamic type, so the names are those of the
        // concrete managers and not BaseManager.
        for (BaseManager* manager : startup.AcquiredManagers()) names.push_back(NameOf(typeid(*manager)));
        return names;
    }
};

TEST_F(BaseTemplateInitialiserTest, StartsWithTheSplashAndTheManagersInOrderAndKnowsTheFirstLaunch) {
    IdleTemplateInitialiser& startup = StartIdle();

    EXPECT_TRUE(startup.FirstSession());
    EXPECT_EQ(Store().GetInt(BaseTemplateInitialiser::LaunchedKey), 1);
    const char* const order[] = {"DebugLoggingConfigurationManager",
                                 "ExecutionManager",
                                 "NotificationManager",
                                 "SceneManager",
                                 "AssetManager",
                                 "DebugManager",
                                 "FileManager",
                                 "CacheManager",
                                 "TemplateDataManager",
                                 "UiManager",
                                 "TemplateAnalyticsManager",
                                 "TemplateExperimentManager",
                                 "GameExperimentManager",
                                 "SocialManager",
                                 "ScreenCaptureManager",
                                 "TimingManager",
                                 "LocalNotificationManager",
                                 "GameStoreManager",
                                 "KeyboardManager",
                                 "UiRenderTextureManager",
                                 "TouchManager",
                                 "TemplateAdvertManager"};
    // Matching by substring lets a name carry its namespace, while ElementsAreArray still demands
    // the same length and order. A manager added, dropped or moved during start-up therefore needs
    // the same change in the list above.
    std::vector<testing::Matcher<std::string>> inOrder;
    for (const char* name : order) inOrder.push_back(testing::HasSubstr(name));
    EXPECT_THAT(AcquiredNames(startup), testing::ElementsAreArray(inOrder));
    // The shipped configuration turns interstitials off.
    EXPECT_EQ(startup.ExperimentManager().AdvertInterval().Value(), 0);
    EXPECT_EQ(startup.DeepLinkIdentifier(), "kelvane");
    EXPECT_EQ(startup.DeviceId(), "test-device");

    ASSERT_TRUE(startup.LogoSplash());
    // The reference does not keep the object alive: it tests false once the splash is destroyed.
    Ref<SceneObject> splash = startup.LogoSplash();
    EXPECT_EQ(splash->Name(), "Logo Splash");
    startup.UnloadLogoSplash();
    // A second unload must do no harm. The check then waits for a step, so the object need not
    // vanish within the call itself.
    startup.UnloadLogoSplash();
    Step();
    EXPECT_FALSE(splash);

    // The launched key outlives the restart, so the second start no longer counts as the first
    // session.
    Restart();
    EXPECT_FALSE(StartIdle().FirstSession());
}

TEST_F(BaseTemplateInitialiserTest, AcceptsOnlyLinksOfTheGamesSchemeAndReplaysThemToLaterActions) {
    // The scheme is matched without regard to case, and the link's text is kept as it was written.
    device->launchLink = "QZKELVANE://open/area?name=Dojo";
    IdleTemplateInitialiser& startup = StartIdle();

    EXPECT_THAT(TakeEvents(), testing::Contains("Deep_Link URL=QZKELVANE://open/area?name=Dojo First=true "
                                                "Session_Count=1"));
    std::vector<std::string> seen;
    const auto record = [&](const Uri& link, bool first) { seen.push_back(link.Text() + (first ? " first" : "")); };
    // The launch link arrived before either action existed, so registering replays it to each. The
    // later link then reaches both, giving two replays followed by two deliveries.
    Connection one = startup.RegisterDeepLinkAction(record);
    Connection two = startup.RegisterDeepLinkAction(record);
    // One entry is only the beginning of the scheme and another runs one letter past it, so a
    // prefix comparison in either direction would fail here. Empty and malformed text is dropped
    // without an error.
    for (const char* ignored : {"https://example.com/", "qz://nothing", "not a link", "", "qzkelvanex:y"}) {
        startup.RegisterDeepLink(ignored);
    }
    startup.RegisterDeepLink("qzkelvane:later");
    EXPECT_THAT(seen,
                testing::ElementsAre("QZKELVANE://open/area?name=Dojo first", "QZKELVANE://open/area?name=Dojo first",
                                     "qzkelvane:later first", "qzkelvane:later first"));
    // Only accepted links are kept: the one from the launch and the later one.
    EXPECT_EQ(startup.DeepLinks().size(), 2u);
}

TEST_F(BaseTemplateInitialiserTest, AMissingConfigurationOrSplashStopsTheStartNamingIt) {
    // The file exists but holds another type, and the error must still name the configuration's
    // path.
    AddFile("configuration/runtimeconfiguration.yaml", "!TemplateConfiguration {}\n");
    StartIdle();
    EXPECT_EQ(TakeErrors("configuration/runtimeconfiguration"), 1);

    Restart();
    // Here the configuration itself is good and only the prefab path leads nowhere, so the error
    // must name that path instead.
    AddFile("configuration/runtimeconfiguration.yaml", "!RuntimeConfiguration { logoSplashPrefab: nowhere/splash }\n");
    StartIdle();
    EXPECT_EQ(TakeErrors("nowhere/splash"), 1);
}

TEST_F(BaseTemplateInitialiserTest, InstalledApplicationsComeFromTheDevice) {
    device->installed = {"com.example.other"};
    IdleTemplateInitialiser& startup = StartIdle();
    // The first argument decides the answer by its presence in the device's list; the second has
    // no say in either call.
    EXPECT_TRUE(startup.ApplicationInstalled("com.example.other", "ignored"));
    EXPECT_FALSE(startup.ApplicationInstalled("com.example.unknown", "other"));
}

}  // namespace
}  // namespace Kelvane::Testing
