#pragma once

#include <string>

#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/storage/ui_data_storage_asset.h"
#include "ui/model/values/value_types.h"

namespace Template {

/// The root node of the busy overlay "uiscene_busy": the canvas whose disabled value hides it, and its message.
///     !UiDataPanelBusy { rootCanvas: canvas, messageText: message }
class UiDataPanelBusy final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelBusy>& type) {
        type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
            .Field("rootCanvas", &UiDataPanelBusy::rootCanvas)
            .Field("messageText", &UiDataPanelBusy::messageText);
    }
    Ref<Kelvane::Ui::UiDataStorageNodeCanvas> rootCanvas;
    Ref<Kelvane::Ui::UiDataStorageNodeText> messageText;
};

/// A shared sprite with the name that menus look it up by: `coin: !NamedSpriteValue { value: coin, spriteName: coin }`.
class UiDataStorageNodeNamedSpriteValue final : public Kelvane::Ui::UiDataStorageNodeSpriteValue {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeNamedSpriteValue>& type) {
        type.Base<Kelvane::Ui::UiDataStorageNodeSpriteValue>().Field("spriteName",
                                                                     &UiDataStorageNodeNamedSpriteValue::spriteName);
    }
    /// The node's own display name, then the sprite's name in brackets: "ornament (coin)".
    std::string GetDisplayName() const { return UiDataStorageNode::GetDisplayName() + " (" + spriteName + ")"; }

    std::string spriteName;
};

/// The root node of the consent banner.
class UiDataPanelGdprBanner final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelGdprBanner>& type) {
        type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
            .Field("closeButton", &UiDataPanelGdprBanner::closeButton)
            .Field("settingsButton", &UiDataPanelGdprBanner::settingsButton);
    }
    Ref<Kelvane::Ui::UiDataStorageNodeButton> closeButton, settingsButton;
};

/// A node asset of template-wide UI configuration.
class UiConfigurationDataStorageAsset final : public Kelvane::Ui::UiDataStorageAsset {
public:
    static void Describe(TypeBuilder<UiConfigurationDataStorageAsset>& type) {
        type.Base<Kelvane::Ui::UiDataStorageAsset>();
    }
};

/// The component that holds a `UiConfigurationDataStorageAsset`.
class UiConfigurationDataStorage final : public Kelvane::Ui::UiDataStorage {
public:
    static void Describe(TypeBuilder<UiConfigurationDataStorage>& type) { type.Base<Kelvane::Ui::UiDataStorage>(); }
    /// Null when it holds another kind of node asset, or none.
    UiConfigurationDataStorageAsset* ConfigurationAsset() const {
        return dynamic_cast<UiConfigurationDataStorageAsset*>(asset.get());
    }
};

}  // namespace Template
