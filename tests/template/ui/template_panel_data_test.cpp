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

}  // namespace
}  // namespace Kelvane::Testing
