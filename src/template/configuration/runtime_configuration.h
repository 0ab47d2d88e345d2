#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/tables/data_storage.h"
#include "engine/scene/data_asset.h"
#include "services/experiments/experiment_defaults.h"

namespace Template {

/// The thirteen switches of the round-based flow's menus; the idle game reads none of them.
struct GameSettingsConfiguration {
    static void Describe(TypeBuilder<GameSettingsConfiguration>& type);

    bool neverDisplayLogo = false;
    bool disableLogoAfterPlay = false;
    bool disableScoreDisplay = false;
    bool autoStartGame = false;
    bool autoRestartGame = false;
    bool allowBonus = false;
    bool disableReview = false;
    bool disableNotifications = false;
    bool showSettings = true;
    bool enableSound = true;
    bool enableMusic = false;
    bool showPlayerName = false;
    bool showCrossPromotion = true;
};

/// The template's build-time settings, shipped as "configuration/runtimeconfiguration": the deep-link identifier, the
/// logo splash, banner placement per game state, and the defaults of the experiment variables and notification slots.
/// Fields that nothing reads are kept so that stored assets load unchanged.
class RuntimeConfiguration final : public DataAsset {
public:
    static void Describe(TypeBuilder<RuntimeConfiguration>& type);

    static constexpr std::string_view RuntimeConfigurationName = "configuration/runtimeconfiguration";

    enum class BannerSetting { Default, Bottom, Top, Disabled };
    BOOST_DESCRIBE_NESTED_ENUM(BannerSetting, Default, Bottom, Top, Disabled)
    enum class BannerPosition { Bottom, Top, Deprecated };
    BOOST_DESCRIBE_NESTED_ENUM(BannerPosition, Bottom, Top, Deprecated)
    enum class BannerVisibility { Always, OnlyInMenu, Never, Deprecated };
    BOOST_DESCRIBE_NESTED_ENUM(BannerVisibility, Always, OnlyInMenu, Never, Deprecated)
    enum class Orientation { Portrait, Landscape };
    BOOST_DESCRIBE_NESTED_ENUM(Orientation, Portrait, Landscape)

    /// The stores' application ids; read by nothing.
    struct ApplicationIdConfiguration {
        static void Describe(TypeBuilder<ApplicationIdConfiguration>& type);
        enum class AndroidMode { Disabled, Enabled, CustomIdentfier };
        BOOST_DESCRIBE_NESTED_ENUM(AndroidMode, Disabled, Enabled, CustomIdentfier)
        std::string iosAppId;
        AndroidMode androidMode = AndroidMode::Disabled;
        std::string androidAppId;
    };
    /// The attribution service's developer key; read by nothing. It is no built-in value: a build that uses the
    /// service sets the setting "attributionDeveloperKey".
    struct AttributionConfiguration {
        static void Describe(TypeBuilder<AttributionConfiguration>& type);
        std::string developerKey;
    };
    /// A second attribution service's credentials; read by nothing, and empty.
    struct AttributionApiConfiguration {
        static void Describe(TypeBuilder<AttributionApiConfiguration>& type);
        std::string apiKey, apiSecret;
    };

    /// Loaded anew on each call; null when the asset is missing.
    static std::shared_ptr<RuntimeConfiguration> GetInstance();
    /// `GetInstance`, or `KeyNotFoundError` naming the asset.
    static std::shared_ptr<RuntimeConfiguration> Require();

    /// "qz" and the identifier, joined directly.
    std::string DeepLinkScheme() const { return "qz" + deepLinkIdentifier; }

    std::string burvoApiKey;
    std::string productAnalyticsToken;
    std::string deepLinkIdentifier;
    std::vector<std::string> deepLinkIdentifierWhitelist;
    std::string googleAppId;
    std::string googleLeaderboardId;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerVisibility bannerVisibility = BannerVisibility::Always;
    bool continueBannerSettingSet = false;
    bool launchBannerSettingSet = false;
    Orientation orientation = Orientation::Portrait;
    BannerSetting launchBannerSetting = BannerSetting::Default;
    BannerSetting menuBannerSetting = BannerSetting::Default;
    BannerSetting gameBannerSetting = BannerSetting::Default;
    BannerSetting continueBannerSetting = BannerSetting::Default;
    std::string splashScenePath;
    std::string logoSplashPrefab = "LogoSplash/prefab_logosplash";
    std::string attributionKey;
    TemplateExperimentDefaults experimentDefaults;
    GameSettingsConfiguration gameSettings;
    NotificationInfoDefaults notificationInfoDefaults;
};

/// "configuration/templateconfiguration": the template's version, read by nothing.
class TemplateConfiguration final : public DataAsset {
public:
    static void Describe(TypeBuilder<TemplateConfiguration>& type);

    static constexpr std::string_view TemplateConfigurationName = "configuration/templateconfiguration";

    /// Loaded anew on each call; null when the asset is missing.
    static std::shared_ptr<TemplateConfiguration> GetInstance();

    int versionNumber = 1;
};

/// One project of the configuration tables' sheet "Projects": its outside services' identifiers, for the authoring
/// tools. Nothing reads it at run time; its display name is its title.
class ConfigurationDataStorageProject final : public Kelvane::DataManagement::ConfigurationDataStorageNode {
public:
    static void Describe(TypeBuilder<ConfigurationDataStorageProject>& type);

    std::string GetDisplayName(int, const std::vector<std::shared_ptr<DataStorageNode>>&) const override {
        return title;
    }

    std::string title, identifier;
    bool androidExtension = false;
    std::string iosAppId, facebookAppId, engineProjectId, androidEngineAdsId, iosEngineAdsId;
    std::string androidFirstNetworkAppId, iosFirstNetworkAppId, androidSecondNetworkAppId, iosSecondNetworkAppId;
    bool gameAnalytics = false;
    std::string androidGameAnalyticsKey, androidGameAnalyticsSecret, iosGameAnalyticsKey, iosGameAnalyticsSecret;
    std::string attributionApiKey, attributionApiSecret;
    bool attributionAndroid = false;
    std::string attributionAndroidCustomIdentifier;
    bool attributionIos = false;
};

}  // namespace Template
