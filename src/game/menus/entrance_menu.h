#pragma once

#include <string>
#include <vector>

#include "game/menus/idle_template_generic_menu.h"
#include "game/world/building.h"

namespace Engine {
class Animator;
}

namespace Game {

/// The gate menu: a row per gate bought, on which its speed is upgraded, then, while more can be bought, a row that
/// buys the next gate; and two stat lines, the gates open and the places of a gate. Opened without a building, it
/// shows the scene's entrance.
class EntranceMenu final : public IdleTemplateGenericMenu {
public:
    static void Describe(TypeBuilder<EntranceMenu>& type);

    /// The id of the row that buys the next gate.
    static constexpr std::string_view BuyGateId = "Entrance";

    void OnInitialise() override;
    void OnEnabled() override;
    void UpdateCells(bool canTriggerMilestone) override;
    bool BuyPressed(UpgradeCell& cell, Vector2 position, IdleUpgrade upgrade) override;
    /// Rebuilds the rows for the gates bought; nothing without a building.
    void RefreshList();

    const std::vector<Text*>& InfoTexts() const { return infoTexts; }

    Ref<SceneObject> prefabGateCell;
    std::vector<UpgradeTheme> upgradeThemes;
    Ref<Text> prefabTextInfo;
    Ref<Image> infoPanelIcon, infoPanelIconBacking;
    Ref<RectTransform> infoTextsParent;
    Ref<Animator> infoPanelAnimator;

private:
    /// Gates bought, less one.
    int GatesBought() const;
    void SetUpCell(UpgradeCell& cell, AreaId gate);
    std::string FormatGateDescription(AreaId gate) const;

    Ref<Building> building;
    std::vector<Text*> infoTexts;
};

}  // namespace Game
