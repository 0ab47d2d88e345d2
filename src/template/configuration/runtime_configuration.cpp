/*
 * Describes the configuration types to the type system by pairing each field name with a member
 * pointer, and loads two of the assets by their fixed resource names. A description has to be
 * extended whenever a member is added that should be known by name. GetInstance may give null, and
 * Require is the variant for callers that cannot go on without the runtime configuration. The
 * project type at the end also ties its fields to the columns of a sheet.
 */
#include "template/configuration/runtime_configuration.h"

#include "engine/scene/resources.h"

namespace Template {

void GameSettingsConfiguration::Describe(TypeBuilder<GameSettingsConfiguration>& type) {
    using C = GameSettingsConfiguration;
    // The names are plain text next to the member pointers. Renaming a member makes the pointer
    // fail to compile until it is updated, but nothing checks the text, so the two must be kept in
    // step by hand. No base is named here, unlike in the asset types below.
    type.Field("neverDisplayLogo", &C::neverDisplayLogo)
        .Field("disableLogoAfterPlay", &C::disableLogoAfterPlay)
        .Field("disableScoreDisplay", &C::disableScoreDisplay)
        .Field("autoStartGame", &C::autoStartGame)
        .Field("autoRestartGame", &C::autoRestartGame)
        .Field("allowBonus", &C::allowBonus)
        .Field("disableReview", &C::disableReview)
        .Field("disableNotifications", &C::disableNotifications)
        .Field("showSettings", &C::showSettings)
        .Field("enableSound", &C::enableSound)
        .Field("enableMusic", &C::enableMusic)
        .Field("showPlayerName", &C::showPlayerName)
        .Field("showCrossPromotion", &C::showCrossPromotion);
}

void RuntimeConfiguration::Describe(TypeBuilder<RuntimeConfiguration>& type) {
    using C = RuntimeConfiguration;
    // Base names DataAsset as the parent type before this type's own fields are added. Of the four
    // banner settings, only launch and continue have a matching field ending in Set; menu and game
    // stand alone.
    type.Base<DataAsset>()
        .Field("burvoApiKey", &C::burvoApiKey)
        .Field("productAnalyticsToken", &C::productAnalyticsToken)
        .Field("deepLinkIdentifier", &C::deepLinkIdentifier)
        .Field("deepLinkIdentifierWhitelist", &C::deepLinkIdentifierWhitelist)
        .Field("googleAppId", &C::googleAppId)
        .Field("googleLeaderboardId", &C::googleLeaderboardId)
        .Field("bannerPosition", &C::bannerPosition)
        .Field("bannerVisibility", &C::bannerVisibility)
        .Field("continueBannerSettingSet", &C::continueBannerSettingSet)
        .Field("launchBannerSettingSet", &C::launchBannerSettingSet)
        .Field("orientation", &C::orientation)
        .Field("launchBannerSetting", &C::launchBannerSetting)
        .Field("menuBannerSetting", &C::menuBannerSetting)
        .Field("gameBannerSetting", &C::gameBannerSetting)
        .Field("continueBannerSetting", &C::continueBannerSetting)
        .Field("splashScenePath", &C::splashScenePath)
        .Field("logoSplashPrefab", &C::logoSplashPrefab)
        .Field("attributionKey", &C::attributionKey)
        .Field("experimentDefaults", &C::experimentDefaults)
        .Field("gameSettings", &C::gameSettings)
        .Field("notificationInfoDefaults", &C::notificationInfoDefaults);
}

void RuntimeConfiguration::ApplicationIdConfiguration::Describe(TypeBuilder<ApplicationIdConfiguration>& type) {
    using C = ApplicationIdConfiguration;
    // The two systems are not symmetrical: iOS has just an id, while Android has a mode beside its
    // id.
    type.Field("iosAppId", &C::iosAppId).Field("androidMode", &C::androidMode).Field("androidAppId", &C::androidAppId);
}

void RuntimeConfiguration::AttributionConfiguration::Describe(TypeBuilder<AttributionConfiguration>& type) {
    type.Field("developerKey", &AttributionConfiguration::developerKey);
}

void RuntimeConfiguration::AttributionApiConfiguration::Describe(TypeBuilder<AttributionApiConfiguration>& type) {
    // Key and secret are two separate fields of one type, unlike the attribution type above, which
    // has a single key.
    type.Field("apiKey", &AttributionApiConfiguration::apiKey)
        .Field("apiSecret", &AttributionApiConfiguration::apiSecret);
}

// Asks LoadResource on each call and keeps nothing here, so a caller that needs the configuration
// often may hold on to the pointer. The result is passed on unchecked and may be null.
std::shared_ptr<RuntimeConfiguration> RuntimeConfiguration::GetInstance() {
    return LoadResource<RuntimeConfiguration>(RuntimeConfigurationName);
}

// The same lookup as GetInstance, but the pointer it returns is never null: a missing asset ends
// in a KeyNotFoundError that names it. Use GetInstance instead where a missing configuration is an
// acceptable case.
std::shared_ptr<RuntimeConfiguration> RuntimeConfiguration::Require() {
    std::shared_ptr<RuntimeConfiguration> configuration = GetInstance();
    if (!configuration) {
        // The explicit std::string is needed for the plus sign to join the name to the literal
        // before it.
        throw KeyNotFoundError("The runtime configuration \"" + std::string(RuntimeConfigurationName) +
                               "\" is missing.");
    }
    return configuration;
}

void TemplateConfiguration::Describe(TypeBuilder<TemplateConfiguration>& type) {
    type.Base<DataAsset>().Field("versionNumber", &TemplateConfiguration::versionNumber);
}

// There is no throwing variant for this asset, so callers have to test for null themselves.
std::shared_ptr<TemplateConfiguration> TemplateConfiguration::GetInstance() {
    return LoadResource<TemplateConfiguration>(TemplateConfigurationName);
}

void ConfigurationDataStorageProject::Describe(TypeBuilder<ConfigurationDataStorageProject>& type) {
    using C = ConfigurationDataStorageProject;
    using Column = Kelvane::DataManagement::DataStorageNode::ColumnAttribute;
    // Here the parent is a storage node and not DataAsset, and the mark names the sheet, Projects,
    // for the type as a whole. Each field then carries two texts: its own name and its column
    // heading. The heading cannot be worked out from the name: iosAppId goes with "iOS App ID",
    // and androidGameAnalyticsKey with "Android GameAnalytics Game Key". A renamed column
    // therefore has to be changed here too. Only the title has the attribute that preserves case,
    // so a new field whose capitals matter needs it as well.
    type.Base<Kelvane::DataManagement::ConfigurationDataStorageNode>()
        .Marked(Kelvane::DataManagement::DataStorageNode::SheetAttribute("Projects"))
        .Field("title", &C::title, Column("Title"), Kelvane::DataManagement::DataStorageNode::PreserveCaseAttribute())
        .Field("identifier", &C::identifier, Column("Identifier"))
        .Field("androidExtension", &C::androidExtension, Column("Android Extension"))
        .Field("iosAppId", &C::iosAppId, Column("iOS App ID"))
        .Field("facebookAppId", &C::facebookAppId, Column("Facebook App ID"))
        .Field("engineProjectId", &C::engineProjectId, Column("Engine Project ID"))
        .Field("androidEngineAdsId", &C::androidEngineAdsId, Column("Android Engine Ads ID"))
        .Field("iosEngineAdsId", &C::iosEngineAdsId, Column("iOS Engine Ads ID"))
        .Field("androidFirstNetworkAppId", &C::androidFirstNetworkAppId, Column("Android First Network App ID"))
        .Field("iosFirstNetworkAppId", &C::iosFirstNetworkAppId, Column("iOS First Network App ID"))
        .Field("androidSecondNetworkAppId", &C::androidSecondNetworkAppId, Column("Android Second Network App ID"))
        .Field("iosSecondNetworkAppId", &C::iosSecondNetworkAppId, Column("iOS Second Network App ID"))
        .Field("gameAnalytics", &C::gameAnalytics, Column("GameAnalytics"))
        .Field("androidGameAnalyticsKey", &C::androidGameAnalyticsKey, Column("Android GameAnalytics Game Key"))
        .Field("androidGameAnalyticsSecret", &C::androidGameAnalyticsSecret, Column("Android GameAnalytics Secret Key"))
        .Field("iosGameAnalyticsKey", &C::iosGameAnalyticsKey, Column("iOS GameAnalytics Game Key"))
        .Field("iosGameAnalyticsSecret", &C::iosGameAnalyticsSecret, Column("iOS GameAnalytics Secret Key"))
        .Field("attributionApiKey", &C::attributionApiKey, Column("Attribution API Key"))
        .Field("attributionApiSecret", &C::attributionApiSecret, Column("Attribution API Secret"))
        .Field("attributionAndroid", &C::attributionAndroid, Column("Attribution Android"))
        .Field("attributionAndroidCustomIdentifier", &C::attributionAndroidCustomIdentifier,
               Column("Attribution Android Custom Identifier"))
        .Field("attributionIos", &C::attributionIos, Column("Attribution iOS"));
}

}  // namespace Template
