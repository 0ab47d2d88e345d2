/*
 * Checks how the main menu's data finds an icon by upgrade kind, ornament name or list index, and
 * how each lookup reports a miss. The rows come from a small inline asset, and results are
 * compared by identity with the rows found by name.
 */
#include "idle/main_menu/main_menu_panel_data.h"

#include "idle/idle_test.h"
#include "ui/model/storage/ui_data_storage_asset.h"

namespace Template::Testing {
namespace {

class MainMenuDataTest : public IdleTest {};

TEST_F(MainMenuDataTest, IconsAreFoundByKindByTheExactOrnamentNameAndByIndex) {
    AddFile("tests/icon_nodes.yaml", R"(!UiDataStorageAsset
rows:
  root: !PanelIdleMainMenu
    upgradeSprites: { productSprite: product, deliveryCapacity2Sprite: delivery }
    ornamentSpriteList: [upperFlag, flag]
    worldSpriteList: [product]
  product: !SpriteValue {}
  delivery: !SpriteValue {}
  upperFlag: !NamedSpriteValue { spriteName: Flag }
  flag: !NamedSpriteValue { spriteName: flag }
)");
    auto asset = LoadResource<Kelvane::Ui::UiDataStorageAsset>("tests/icon_nodes");
    auto& data = dynamic_cast<UiDataPanelIdleMainMenu&>(Require(asset->FindRow("root")));

    EXPECT_EQ(data.GetUpgradeSprite(IdleUpgrade::Product), asset->FindRow("product"));
    EXPECT_EQ(data.GetUpgradeSprite(IdleUpgrade::DeliveryCapacity2), asset->FindRow("delivery"));
    EXPECT_EQ(data.GetUpgradeSprite(IdleUpgrade::InputRate), nullptr) << "a kind with an icon, none authored";
    for (IdleUpgrade kind : {IdleUpgrade::Input3Rate, IdleUpgrade::Input3Capacity1, IdleUpgrade::Input3Modifier,
                             IdleUpgrade::SoldierClassValue, IdleUpgrade::SoldierClassRate}) {
        // Caught by hand so that the message can be compared as well as the type. The failure line
        // is reached only if nothing was thrown.
        try {
            data.GetUpgradeSprite(kind);
            ADD_FAILURE() << UpgradeName(kind) << " has no icon";
        } catch (const NotImplementedError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Upgrade type: " + std::string(UpgradeName(kind)) + ": is not yet implemented");
        }
    }

    EXPECT_EQ(data.GetOrnamentSprite("flag"), asset->FindRow("flag")) << "the name as written, not the first alike";
    EXPECT_EQ(data.GetOrnamentSprite("FLAG"), nullptr);
    EXPECT_EQ(data.GetWorldSprite(0), asset->FindRow("product"));
    // The world list holds one sprite, so index 1 is past its end. The zone list is not authored,
    // so even index 0 is.
    EXPECT_THROW(data.GetWorldSprite(1), OutOfRangeError);
    EXPECT_THROW(data.GetZoneSprite(0), OutOfRangeError);
}

}  // namespace
}  // namespace Template::Testing
