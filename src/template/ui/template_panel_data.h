#pragma once

#include <string>

#include "template/game_managers/base_template_game_manager.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/media_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/nodes/transform_nodes.h"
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
    /// The same among the rows of its asset.
    std::string GetDisplayName(int /*index*/,
                               const std::vector<std::shared_ptr<DataStorageNode>>& /*nodeList*/) const override {
        return GetDisplayName();
    }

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

/// The page that the consent panel shows.
class UiDataStorageNodeSelectorGdprMode final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<BaseTemplateGameManager::GdprMode> {};

/// The root node of the consent and data-rights panel: its pages, the three consent switches, the request for a copy
/// or the deletion of the player's data, and the titles that the web page of a request shows.
class UiDataPanelGdpr final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelGdpr>& type) {
        type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
            .Field("modeSelector", &UiDataPanelGdpr::modeSelector)
            .Field("fadeAnimate", &UiDataPanelGdpr::fadeAnimate)
            .Field("acceptButton", &UiDataPanelGdpr::acceptButton)
            .Field("rejectButton", &UiDataPanelGdpr::rejectButton)
            .Field("closeButton", &UiDataPanelGdpr::closeButton)
            .Field("settingsButton", &UiDataPanelGdpr::settingsButton)
            .Field("ageSwitch", &UiDataPanelGdpr::ageSwitch)
            .Field("analyticsSwitch", &UiDataPanelGdpr::analyticsSwitch)
            .Field("adsSwitch", &UiDataPanelGdpr::adsSwitch)
            .Field("informationButton", &UiDataPanelGdpr::informationButton)
            .Field("forgetButton", &UiDataPanelGdpr::forgetButton)
            .Field("accessButton", &UiDataPanelGdpr::accessButton)
            .Field("backButton", &UiDataPanelGdpr::backButton)
            .Field("accessTitleText", &UiDataPanelGdpr::accessTitleText)
            .Field("nameButton", &UiDataPanelGdpr::nameButton)
            .Field("nameText", &UiDataPanelGdpr::nameText)
            .Field("emailButton", &UiDataPanelGdpr::emailButton)
            .Field("emailText", &UiDataPanelGdpr::emailText)
            .Field("sendButton", &UiDataPanelGdpr::sendButton)
            .Field("idfaText", &UiDataPanelGdpr::idfaText)
            .Field("policyButton", &UiDataPanelGdpr::policyButton)
            .Field("partnerButton", &UiDataPanelGdpr::partnerButton)
            .Field("iosResetButton", &UiDataPanelGdpr::iosResetButton)
            .Field("androidResetButton", &UiDataPanelGdpr::androidResetButton)
            .Field("limitedSelector", &UiDataPanelGdpr::limitedSelector)
            .Field("deviceSelector", &UiDataPanelGdpr::deviceSelector)
            .Field("webClose", &UiDataPanelGdpr::webClose)
            .Field("accessTitle", &UiDataPanelGdpr::accessTitle)
            .Field("deleteTitle", &UiDataPanelGdpr::deleteTitle);
    }
    Ref<UiDataStorageNodeSelectorGdprMode> modeSelector;
    Ref<Kelvane::Ui::UiDataStorageNodeAnimate> fadeAnimate;
    Ref<Kelvane::Ui::UiDataStorageNodeButton> acceptButton, rejectButton, closeButton, settingsButton;
    Ref<Kelvane::Ui::UiDataStorageNodeSwitch> ageSwitch, analyticsSwitch, adsSwitch;
    Ref<Kelvane::Ui::UiDataStorageNodeButton> informationButton, forgetButton, accessButton, backButton;
    Ref<Kelvane::Ui::UiDataStorageNodeText> accessTitleText;
    Ref<Kelvane::Ui::UiDataStorageNodeTextEntryButton> nameButton;
    Ref<Kelvane::Ui::UiDataStorageNodeRawText> nameText;
    Ref<Kelvane::Ui::UiDataStorageNodeTextEntryButton> emailButton;
    Ref<Kelvane::Ui::UiDataStorageNodeRawText> emailText;
    Ref<Kelvane::Ui::UiDataStorageNodeButton> sendButton;
    Ref<Kelvane::Ui::UiDataStorageNodeRawText> idfaText;
    Ref<Kelvane::Ui::UiDataStorageNodeUrlButton> policyButton, partnerButton, iosResetButton, androidResetButton;
    Ref<Kelvane::Ui::UiDataStorageNodeSelectorToggle> limitedSelector;
    Ref<Kelvane::Ui::UiDataStorageNodeSelectorDevice> deviceSelector;
    std::string webClose = "Close";
    std::string accessTitle = "Access my data";
    std::string deleteTitle = "Delete my data";
};

/// The root node of the daily-streak panel: the days played in a row, and a grid of games with their best scores.
class UiDataPanelStreak final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelStreak>& type) {
        type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
            .Field("backButton", &UiDataPanelStreak::backButton)
            .Field("streakButton", &UiDataPanelStreak::streakButton)
            .Field("uploadButton", &UiDataPanelStreak::uploadButton)
            .Field("gamesSectionTransform", &UiDataPanelStreak::gamesSectionTransform)
            .Field("aspectRatioFitter", &UiDataPanelStreak::aspectRatioFitter)
            .Field("pageList", &UiDataPanelStreak::pageList)
            .Field("gridList", &UiDataPanelStreak::gridList)
            .Field("gameCell", &UiDataPanelStreak::gameCell)
            .Field("streakDayCount", &UiDataPanelStreak::streakDayCount)
            .Field("streakDaysText", &UiDataPanelStreak::streakDaysText)
            .Field("gameIcon", &UiDataPanelStreak::gameIcon)
            .Field("gameHighScore", &UiDataPanelStreak::gameHighScore)
            .Field("gameButton", &UiDataPanelStreak::gameButton)
            .Field("gamePlayedToggle", &UiDataPanelStreak::gamePlayedToggle);
    }
    Ref<Kelvane::Ui::UiDataStorageNodeButton> backButton, streakButton, uploadButton;
    Ref<Kelvane::Ui::UiDataStorageNodeTransform> gamesSectionTransform;
    Ref<Kelvane::Ui::UiDataStorageNodeAspectRatioFitter> aspectRatioFitter;
    Ref<Kelvane::Ui::UiDataStorageNodeList> pageList, gridList;
    Ref<Kelvane::Ui::UiDataStorageNodeCell> gameCell;
    Ref<Kelvane::Ui::UiDataStorageNodeNumberText> streakDayCount;
    Ref<Kelvane::Ui::UiDataStorageNodeText> streakDaysText;
    Ref<Kelvane::Ui::UiDataStorageNodeImageUrl> gameIcon;
    Ref<Kelvane::Ui::UiDataStorageNodeNumberText> gameHighScore;
    Ref<Kelvane::Ui::UiDataStorageNodeButton> gameButton;
    Ref<Kelvane::Ui::UiDataStorageNodeSelectorToggle> gamePlayedToggle;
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
