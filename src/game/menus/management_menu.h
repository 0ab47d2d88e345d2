#pragma once

#include <memory>

#include "game/menus/building_menu.h"
#include "game/menus/idle_template_generic_menu.h"

namespace Engine {
class RecyclingList;
}

namespace Game {

/// A scrolling list of the training areas, each with its unlock price and button, or, in class mode, of the soldier
/// classes, each opening its class's upgrade menu. The rows belong to the recycling list, which lets them go when
/// the menu closes.
class ManagementMenu final : public IdleTemplateGenericMenu {
public:
    static void Describe(TypeBuilder<ManagementMenu>& type);

    void OnEnabled() override;
    void OnDisabled() override;
    void UpdateCells(bool canTriggerMilestone) override;
    void UpdateCell(UpgradeCell& cell, int index) override;
    bool BuyPressed(UpgradeCell& cell, Vector2 position, IdleUpgrade upgrade) override;

    RecyclingList* List() const { return scrollRect; }

    MenuType menuType = MenuType::Management;
    std::shared_ptr<ThemeCollection> soldierThemes;

private:
    void UpdateClassCell(UpgradeCell& cell, int index);
    void UpdateAreaCell(UpgradeCell& cell, int index);

    RecyclingList* scrollRect = nullptr;
};

/// Marks the object under which the soldier classes' part of the scene stands; it has no behaviour of its own.
class SoldierClasses final : public Component {
public:
    static void Describe(TypeBuilder<SoldierClasses>& type) { type.Base<Component>(); }
};

}  // namespace Game
