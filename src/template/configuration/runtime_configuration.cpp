#include "template/configuration/runtime_configuration.h"

#include "engine/scene/resources.h"

namespace Template {

void GameSettingsConfiguration::Describe(TypeBuilder<GameSettingsConfiguration>& type) {
    using C = GameSettingsConfiguration;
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

std::shared_ptr<RuntimeConfiguration> RuntimeConfiguration::GetInstance() {
    return LoadResource<RuntimeConfiguration>(RuntimeConfigurationName);
}

std::shared_ptr<RuntimeConfiguration> RuntimeConfiguration::Require() {
    std::shared_ptr<RuntimeConfiguration> configuration = GetInstance();
    if (!configuration) {
        throw KeyNotFoundError("The runtime configuration \"" + std::string(RuntimeConfigurationName) +
                               "\" is missing.");
    }
    return configuration;
}

void TemplateConfiguration::Describe(TypeBuilder<TemplateConfiguration>& type) {
    type.Base<DataAsset>().Field("versionNumber", &TemplateConfiguration::versionNumber);
}

std::shared_ptr<TemplateConfiguration> TemplateConfiguration::GetInstance() {
    return LoadResource<TemplateConfiguration>(TemplateConfigurationName);
}

}  // namespace Template
