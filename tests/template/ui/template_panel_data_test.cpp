#include "template/ui/template_panel_data.h"

#include "template/template_test.h"
#include "ui/model/storage/ui_data_storage_asset.h"

namespace Kelvane::Testing {
namespace {

using Template::UiDataStorageNodeNamedSpriteValue;

class TemplatePanelDataTest : public TemplateTest {};

TEST_F(TemplatePanelDataTest, ANamedSpriteIsASharedSpriteThatShowsItsNameBesideItsOwn) {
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
    // Any sprite value may point at it.
    Ui::UiDataStorageNodeSpriteValue& shared = ornament;
    ASSERT_NE(shared.Value(), nullptr);
    EXPECT_EQ(shared.Value(), LoadResource<Sprite>("ui/sprites#star"));
}

TEST_F(TemplatePanelDataTest, TheUiConfigurationIsANodeAssetOfItsOwnKindOnItsComponent) {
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
    auto& banner = dynamic_cast<Template::UiDataPanelGdprBanner&>(Require(storage->UiAsset()->FindRow("banner")));
    EXPECT_EQ(banner.settingsButton.Get(), storage->UiAsset()->FindRow("settings"));

    AddFile("testing/plain_nodes.yaml", "!UiDataStorageAsset\nrows: { close: !Button {} }\n");
    SceneObject& plain = Build("name: Plain\ncomponents: { UiConfigurationDataStorage: testing/plain_nodes }\n");
    EXPECT_EQ(plain.GetComponent<Template::UiConfigurationDataStorage>()->ConfigurationAsset(), nullptr);
}

}  // namespace
}  // namespace Kelvane::Testing
