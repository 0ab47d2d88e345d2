#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/scenes/scene_initialiser.h"
#include "services/startup/template_startup.h"
#include "template/configuration/runtime_configuration.h"

namespace Game {
class GameExperimentManager;
}

namespace Kelvane {
class KeyboardManager;
class ScreenCaptureManager;
class TouchManager;
}  // namespace Kelvane
namespace Kelvane::Cache {
class CacheManager;
}
namespace Kelvane::Ui {
class UiRenderTextureManager;
}
namespace Kelvane::LocalNotifications {
class LocalNotificationManager;
}
namespace Kelvane::Social {
class SocialManager;
}

namespace Template {

class TemplateAdvertManager;
class TemplateAnalyticsManager;
class TemplateExperimentManager;
class TemplateStoreManager;
class TemplateDataManager;
class TemplateUiManager;

/// The template's start-up component, at the root of the first scene. Before the first frame it notes whether this is
/// the first launch, loads the runtime configuration, takes the launch link, shows the logo splash and acquires the
/// template's managers in a fixed order; afterwards it is where those managers find each other and the router of
/// deep links. A missing runtime configuration or splash stops the start with an error that names it.
class BaseTemplateInitialiser : public SceneInitialiser, public Kelvane::Services::ITemplateStartup {
public:
    static void Describe(TypeBuilder<BaseTemplateInitialiser>& type) { type.Base<SceneInitialiser>(); }

    static constexpr std::string_view LaunchedKey = "BaseTemplateInitialiser_Launched";

    void OnInitialise() override;

    /// Accepts a link whose scheme is the game's deep-link scheme, in any letter case; ignores any other link, text
    /// that is no address, and a link arriving before the configuration.
    virtual void RegisterDeepLink(std::string_view url) override;
    virtual void RegisterDeviceDeepLink(std::string_view url) { RegisterDeepLink(url); }
    Connection RegisterDeepLinkAction(DeepLinkAction action) override;
    void InvokeDeepLinkAction(const Uri& uri);
    const std::vector<Uri>& DeepLinks() const { return deepLinkList; }

    std::string DeviceId() override;
    bool ApplicationInstalled(const std::string& applicationId, const std::string& deepLinkIdentifier) override;
    std::string DeepLinkIdentifier() const override;
    bool FirstSession() const override { return firstSession; }

    void LoadLogoSplash();
    /// Removes the splash; nothing when there is none.
    void UnloadLogoSplash();
    SceneObject* LogoSplash() const { return logoSplash.Get(); }

    const std::shared_ptr<Template::RuntimeConfiguration>& RuntimeConfiguration() const { return runtimeConfiguration; }
    TemplateDataManager& DataManager() const { return Require(dataManager.Get()); }
    TemplateUiManager& UiManager() const { return Require(uiManager.Get()); }
    TemplateAnalyticsManager& AnalyticsManager() const { return Require(analyticsManager.Get()); }
    TemplateExperimentManager& ExperimentManager() const { return Require(experimentManager.Get()); }
    Game::GameExperimentManager& GameExperimentManager() const { return Require(gameExperimentManager.Get()); }
    TemplateAdvertManager& AdvertManager() const { return Require(advertManager.Get()); }
    Kelvane::Social::SocialManager& SocialManager() const { return Require(socialManager.Get()); }
    Kelvane::LocalNotifications::LocalNotificationManager& LocalNotificationManager() const {
        return Require(localNotificationManager.Get());
    }
    TemplateStoreManager& StoreManager() const { return Require(storeManager.Get()); }
    Kelvane::Cache::CacheManager& GetCacheManager() const { return Require(cacheManager.Get()); }
    Kelvane::ScreenCaptureManager& GetScreenCaptureManager() const { return Require(screenCaptureManager.Get()); }
    Kelvane::KeyboardManager& GetKeyboardManager() const { return Require(keyboardManager.Get()); }
    Kelvane::Ui::UiRenderTextureManager& GetRenderTextureManager() const { return Require(renderTextureManager.Get()); }
    Kelvane::TouchManager& GetTouchManager() const { return Require(touchManager.Get()); }

    Event<const Uri&, bool> OnDeepLink;

protected:
    /// The template's managers, in the order that start-up acquires them.
    virtual void AcquireTemplateManagers();
    /// Where a game that sells something acquires its own store; the template's sells nothing.
    virtual TemplateStoreManager& AcquireStoreManager();

private:
    std::shared_ptr<Template::RuntimeConfiguration> runtimeConfiguration;
    std::vector<Uri> deepLinkList;
    Ref<SceneObject> logoSplash;
    Ref<TemplateDataManager> dataManager;
    Ref<TemplateUiManager> uiManager;
    Ref<TemplateAnalyticsManager> analyticsManager;
    Ref<TemplateExperimentManager> experimentManager;
    Ref<Game::GameExperimentManager> gameExperimentManager;
    Ref<TemplateAdvertManager> advertManager;
    Ref<Kelvane::Social::SocialManager> socialManager;
    Ref<Kelvane::LocalNotifications::LocalNotificationManager> localNotificationManager;
    Ref<TemplateStoreManager> storeManager;
    Ref<Kelvane::Cache::CacheManager> cacheManager;
    Ref<Kelvane::ScreenCaptureManager> screenCaptureManager;
    Ref<Kelvane::KeyboardManager> keyboardManager;
    Ref<Kelvane::Ui::UiRenderTextureManager> renderTextureManager;
    Ref<Kelvane::TouchManager> touchManager;
    bool firstSession = false;
};

}  // namespace Template
