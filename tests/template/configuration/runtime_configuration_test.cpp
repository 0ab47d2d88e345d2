/*
 * Checks the values that a configuration has when its file sets none, and the name that a project
 * row shows. Both tests add small YAML files of their own to the resources and load them as typed
 * assets.
 */
#include "template/configuration/runtime_configuration.h"

#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using Template::RuntimeConfiguration;

class RuntimeConfigurationTest : public TemplateTest {};

TEST_F(RuntimeConfigurationTest, ANewConfigurationHasTheTemplatesDefaultsAndItsSchemeFollowsTheIdentifier) {
    // The mapping is empty, so the values read below are the type's defaults.
    AddFile("testing/runtime.yaml", "!RuntimeConfiguration {}\n");
    auto configuration = LoadResource<RuntimeConfiguration>("testing/runtime");
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->logoSplashPrefab, "LogoSplash/prefab_logosplash");
    for (auto setting : {configuration->launchBannerSetting, configuration->menuBannerSetting,
                         configuration->gameBannerSetting, configuration->continueBannerSetting}) {
        EXPECT_EQ(setting, RuntimeConfiguration::BannerSetting::Default);
    }
    const auto& game = configuration->gameSettings;
    // Grouped by expected value: three settings start on and ten start off.
    const bool on[] = {game.showSettings, game.enableSound, game.showCrossPromotion};
    const bool off[] = {game.neverDisplayLogo, game.disableLogoAfterPlay, game.disableScoreDisplay,
                        game.autoStartGame,    game.autoRestartGame,      game.allowBonus,
                        game.disableReview,    game.disableNotifications, game.enableMusic,
                        game.showPlayerName};
    for (bool value : on) EXPECT_TRUE(value);
    for (bool value : off) EXPECT_FALSE(value);

    // Without an identifier the scheme is the bare prefix. Setting one on the loaded object
    // changes the scheme at once, with no reload.
    EXPECT_EQ(configuration->DeepLinkScheme(), "qz");
    configuration->deepLinkIdentifier = "abc";
    EXPECT_EQ(configuration->DeepLinkScheme(), "qzabc");
}

TEST_F(RuntimeConfigurationTest, AProjectOfTheConfigurationTablesShowsItsTitle) {
    AddFile("testing/projects.yaml", R"(
!ConfigurationDataStorageAsset
rows:
  academy: !ConfigurationDataStorageProject { title: Kelvane Academy, identifier: academy, gameAnalytics: true }
)");
    auto asset = LoadResource<DataManagement::ConfigurationDataStorageAsset>("testing/projects");
    ASSERT_TRUE(asset);
    const auto projects = asset->GetConfigurationDataStorageList<Template::ConfigurationDataStorageProject>();
    // This has to stop the test on failure, because front() below needs an entry.
    ASSERT_EQ(projects.size(), 1u);
    // The first argument is 3 although the list has one entry, and the title is still expected.
    EXPECT_EQ(projects.front()->GetDisplayName(3, {}), "Kelvane Academy");
    EXPECT_TRUE(projects.front()->gameAnalytics);
}

}  // namespace
}  // namespace Kelvane::Testing
