/*
 * Loads data nodes from small YAML assets written by each test and checks what the template's own
 * node types make of them. Rows refer to each other by row name, and the tests compare each
 * resolved reference with the row that FindRow returns. The flag selectors are the exception: they
 * are built directly in code, and their set bits are read back as text.
 */
#include "template/ui/template_panel_data.h"

#include "template/rounds/continue_panel.h"
#include "template/rounds/main_menu_panel.h"
#include "template/template_test.h"
#include "ui/model/storage/ui_data_storage_asset.h"

namespace Kelvane::Testing {
namespace {

using Template::UiDataStorageNodeNamedSpriteValue;

class TemplatePanelDataTest : public TemplateTest {};

TEST_F(TemplatePanelDataTest, ANamedSpriteIsASharedSpriteThatShowsItsNameBesideItsOwn) {
    // The two names are resolved differently: `value: star` becomes the sprite star of the listed
    // `ui/sprites`, while `spriteName: coin` stays plain text. Using different names shows that
    // the display name follows spriteName and not the sprite that is held.
    AddFile("testing/ornaments.yaml", R"(
!UiDataStorageAsset
uses: [ui/sprites]
rows:
  ornament: !NamedSpriteValue { value: star, spriteName: coin }
)");
    auto asset = LoadResource<Ui::UiDataStorageAsset>("testing/ornaments");
    auto& ornament = dynamic_cast<UiDataStorageNodeNamedSpriteValue&>(Require(asset->FindRow("ornament")));
    EXPECT_EQ(ornament.spriteName, "coin");
    EXPECT_EQ(ornament.GetDisplayName(), "ornament (coin)");
    // Calling through the base reference takes the two-argument form, which has to give the same
    // text as the node's own form without arguments.
    const DataManagement::DataStorageNode& row = ornament;
    EXPECT_EQ(row.GetDisplayName(0, {}), "ornament (coin)") << "the name among the asset's rows";
    // Any sprite value may point at it.
    Ui::UiDataStorageNodeSpriteValue& shared = ornament;
    ASSERT_NE(shared.Value(), nullptr);
    // Comparing pointers shows that the node shares the loaded sprite rather than holding a copy.
    EXPECT_EQ(shared.Value(), LoadResource<Sprite>("ui/sprites#star"));
}

TEST_F(TemplatePanelDataTest, TheUiConfigurationIsANodeAssetOfItsOwnKindOnItsComponent) {
    // The banner comes before the rows it names, so references must resolve whatever the order of
    // the rows.
    AddFile("testing/ui_configuration_nodes.yaml", R"(
!UiConfigurationDataStorageAsset
rows:
  banner: !UiDataPanelGdprBanner { closeButton: close, settingsButton: settings }
  close: !Button {}
  settings: !Button {}
)");
    SceneObject& object =
        Build("name: Configuration\ncomponents: { UiConfigurationDataStorage: testing/ui_configuration_nodes }\n");
    auto* storage = object.GetComponent<Template::UiConfigurationDataStorage>();
    ASSERT_NE(storage, nullptr);
    ASSERT_NE(storage->ConfigurationAsset(), nullptr);
    // Require and the reference cast both fail loudly: a missing row or a row of another class
    // ends the test here rather than at a later use.
    auto& banner = dynamic_cast<Template::UiDataPanelGdprBanner&>(Require(storage->UiAsset()->FindRow("banner")));
    EXPECT_EQ(banner.settingsButton.Get(), storage->UiAsset()->FindRow("settings"));

    // A plain node asset on the same component is accepted, but it is not of the configuration
    // kind, so ConfigurationAsset() is null and callers have to check it.
    AddFile("testing/plain_nodes.yaml", "!UiDataStorageAsset\nrows: { close: !Button {} }\n");
    SceneObject& plain = Build("name: Plain\ncomponents: { UiConfigurationDataStorage: testing/plain_nodes }\n");
    EXPECT_EQ(plain.GetComponent<Template::UiConfigurationDataStorage>()->ConfigurationAsset(), nullptr);
}

TEST_F(TemplatePanelDataTest, FlagSelectorsNameTheirSetBitsFromTheLowest) {
    Template::UiDataStorageNodeSelectorContinueState continueState;
    // Share is added before Skip, yet the text reads `Skip|Share`: the order comes from the bits,
    // not from the calls.
    continueState.AddState(Template::TemplateGameManager::ContinueButton::Share);
    continueState.AddState(Template::TemplateGameManager::ContinueButton::Skip);
    EXPECT_EQ(continueState.CurrentStateString(), "Skip|Share");

    Ui::UiDataStorageNodeSelectorNavigationBarBitmask bar;
    // With every flag set, the text lists the single buttons from the lowest bit up and leaves out
    // the combined name All. None has no bits and gives an empty string, not its own name.
    bar.SetIntegerBitmask(static_cast<std::uint32_t>(Ui::NavigationBarButtonId::All));
    EXPECT_EQ(bar.CurrentStateString(),
              "1|2|Leaderboards|Like|Upload|Rate|StoreBasic|StorePremium|StoreEnvironment|Reward|Settings|"
              "StoreCombined|StoreSpecial");
    bar.SetIntegerBitmask(static_cast<std::uint32_t>(Ui::NavigationBarButtonId::None));
    EXPECT_EQ(bar.CurrentStateString(), "");

    Template::UiDataStorageNodeSelectorSettingsAvailability settings;
    // Again added in the reverse order, so that a list kept in order of insertion would fail.
    settings.AddState(Template::TemplateGameManager::SettingsAvailability::Gdpr);
    settings.AddState(Template::TemplateGameManager::SettingsAvailability::Sound);
    EXPECT_EQ(settings.CurrentStateString(), "Sound|Gdpr");
}

TEST_F(TemplatePanelDataTest, TheConsentAndStreakPanelsLoadTheirNodesAndTheConsentTitlesHaveDefaults) {
    // The row sets webClose but neither accessTitle nor deleteTitle, so the expectations cover
    // both a default that is replaced and defaults that survive loading.
    AddFile("testing/panels.yaml", R"(
!UiDataStorageAsset
rows:
  gdpr: !UiDataPanelGdpr { modeSelector: mode, nameButton: name, policyButton: policy, webClose: Shut }
  mode: !SelectorGdprMode { state: Access }
  name: !TextEntryButton {}
  policy: !UrlButton {}
  streak: !UiDataPanelStreak { gridList: grid, gameIcon: icon, streakDayCount: days }
  grid: !List {}
  icon: !ImageUrl {}
  days: !NumberText {}
)");
    auto asset = LoadResource<Ui::UiDataStorageAsset>("testing/panels");
    auto& gdpr = dynamic_cast<Template::UiDataPanelGdpr&>(Require(asset->FindRow("gdpr")));
    // The mode selector is reached through the panel's reference, so this checks the link and the
    // state read from the file together.
    EXPECT_EQ(Require(gdpr.modeSelector).CurrentStateString(), "Access");
    EXPECT_EQ(gdpr.nameButton.Get(), asset->FindRow("name"));
    EXPECT_EQ(gdpr.policyButton.Get(), asset->FindRow("policy"));
    EXPECT_EQ(gdpr.webClose, "Shut");
    EXPECT_EQ(gdpr.accessTitle, "Access my data");
    EXPECT_EQ(gdpr.deleteTitle, "Delete my data");
    auto& streak = dynamic_cast<Template::UiDataPanelStreak&>(Require(asset->FindRow("streak")));
    EXPECT_EQ(streak.gridList.Get(), asset->FindRow("grid"));
    EXPECT_EQ(streak.gameIcon.Get(), asset->FindRow("icon"));
    EXPECT_EQ(streak.streakDayCount.Get(), asset->FindRow("days"));
}

}  // namespace
}  // namespace Kelvane::Testing
