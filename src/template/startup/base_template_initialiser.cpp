/*
 * Brings up the template's services in a fixed sequence and routes deep links to whoever registers
 * for them. Start-up records the first launch, loads the configuration, takes the launch link,
 * shows the splash, and then acquires the managers and connects experiments, analytics, interface
 * and data. Accepted links are both kept in a list and sent out as an event, so an action
 * registered late still receives the earlier ones. The first-session flag travels with each link.
 */
#include "template/startup/base_template_initialiser.h"

#include "data/files/cache_manager.h"
#include "data/files/file_manager.h"
#include "data/files/screen_capture_manager.h"
#include "data/preferences/preference_store_helper.h"
#include "engine/core/text.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/scene/resources.h"
#include "services/adverts/template_advert_manager.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "services/notifications/local_notification_manager.h"
#include "services/social/social_manager.h"
#include "template/data/template_data_manager.h"
#include "template/startup/game_experiment_manager.h"
#include "template/store/game_store_manager.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/input/keyboard_manager.h"
#include "ui/model/input/touch_manager.h"
#include "ui/model/ui_manager.h"
#include "ui/widgets/images/render_texture.h"

namespace Template {

void BaseTemplateInitialiser::OnInitialise() {
    SceneInitialiser::OnInitialise();

    auto& preferences = App().Service<Preferences>();
    // The key is tested before it is written; in the other order every launch would count as a
    // later one.
    firstSession = !preferences.HasKey(LaunchedKey);
    Helper::PreferenceStoreHelper::SetBoolean(LaunchedKey, true);
    preferences.Save();

    // The configuration comes before the link and the splash: RegisterDeepLink drops a link while
    // there is none, and LoadLogoSplash reads its path from it.
    runtimeConfiguration = RuntimeConfiguration::Require();
    deepLinkList.clear();
    // No manager has been acquired yet, so the launch link waits in the list until an action
    // registers and has it replayed.
    if (std::optional<std::string> launchLink = App().Service<Device>().LaunchLink()) {
        RegisterDeviceDeepLink(*launchLink);
    }
    LoadLogoSplash();

    AcquireTemplateManagers();
    // The variables exist only now, once every manager of the start-up has been made.
    ExperimentManager().Initialise(runtimeConfiguration->experimentDefaults,
                                   runtimeConfiguration->notificationInfoDefaults,
                                   [this] { GameExperimentManager().Initialise(); });
    ExperimentManager().SetExperimentLogger([this](std::string_view experiment, std::string_view variant) {
        AnalyticsManager().LogExperiment(std::string(experiment), std::string(variant));
    });
    UiManager().SetDataMananger(DataManager());
}

// An override has to leave the data, interface, analytics, experiment and game experiment managers
// in place, since OnInitialise uses them straight afterwards.
void BaseTemplateInitialiser::AcquireTemplateManagers() {
    // The cache finds the file manager when it registers, rather than acquiring it, so the file manager comes first.
    AcquireManager<Io::FileManager>();
    cacheManager = &AcquireManager<Cache::CacheManager>();
    dataManager = &AcquireManager<TemplateDataManager>();
    uiManager = &AcquireManagerAs<Kelvane::Ui::UiManager, TemplateUiManager>();
    analyticsManager = &AcquireManager<TemplateAnalyticsManager>();
    experimentManager = &AcquireManager<TemplateExperimentManager>();
    gameExperimentManager = &AcquireManager<Game::GameExperimentManager>();
    socialManager = &AcquireManager<Social::SocialManager>();
    screenCaptureManager = &AcquireManager<ScreenCaptureManager>();
    localNotificationManager = &AcquireManager<LocalNotifications::LocalNotificationManager>();
    // A virtual call, so a game's own store takes this same place in the order.
    storeManager = &AcquireStoreManager();
    keyboardManager = &AcquireManager<KeyboardManager>();
    renderTextureManager = &AcquireManager<Kelvane::Ui::UiRenderTextureManager>();
    touchManager = &AcquireManager<TouchManager>();
    advertManager = &AcquireManager<TemplateAdvertManager>();
}

TemplateStoreManager& BaseTemplateInitialiser::AcquireStoreManager() {
    return AcquireManager<Game::GameStoreManager>();
}

void BaseTemplateInitialiser::RegisterDeepLink(std::string_view url) {
    if (url.empty() || !runtimeConfiguration) return;
    std::optional<Uri> uri = Uri::Parse(url);
    if (!uri || !uri->IsAbsolute()) return;
    if (ToLowerAscii(uri->Scheme()) != ToLowerAscii(runtimeConfiguration->DeepLinkScheme())) return;
    InvokeDeepLinkAction(*uri);
}

Connection BaseTemplateInitialiser::RegisterDeepLinkAction(DeepLinkAction action) {
    // Replayed over a copy, since an action may itself accept a link.
    const std::vector<Uri> links = deepLinkList;
    for (const Uri& link : links) action(link, firstSession);
    // The action is moved only after the replay, which still calls it. With two links held, it
    // runs twice at once and then once for each later link.
    return OnDeepLink.Add(std::move(action));
}

void BaseTemplateInitialiser::InvokeDeepLinkAction(const Uri& uri) {
    // The link is stored before the event fires, so DeepLinks already contains it while the
    // actions run. The scheme is tested in RegisterDeepLink and not here.
    deepLinkList.push_back(uri);
    OnDeepLink(uri, firstSession);
}

std::string BaseTemplateInitialiser::DeviceId() {
    return App().Service<Device>().DeviceId();
}

bool BaseTemplateInitialiser::ApplicationInstalled(const std::string& applicationId, const std::string&) {
    try {
        return App().Service<Device>().ApplicationInstalled(applicationId);
    } catch (const Error&) {
        // A failed query counts as not installed, so false does not prove that the application is
        // absent.
        return false;
    }
}

std::string BaseTemplateInitialiser::DeepLinkIdentifier() const {
    return Require(runtimeConfiguration).deepLinkIdentifier;
}

void BaseTemplateInitialiser::LoadLogoSplash() {
    const std::string& path = runtimeConfiguration->logoSplashPrefab;
    Ref<SceneObject> splash = LoadResource<SceneObject>(path);
    if (!splash) throw KeyNotFoundError("The logo splash \"" + path + "\" is missing.");
    // The reference is to the instance and not to the loaded resource, so unloading destroys only
    // the instance.
    logoSplash = &Instantiate(*splash);
}

void BaseTemplateInitialiser::UnloadLogoSplash() {
    if (!logoSplash) return;
    Destroy(*logoSplash);
    // Clearing the reference makes a second call do nothing.
    logoSplash = {};
}

}  // namespace Template
