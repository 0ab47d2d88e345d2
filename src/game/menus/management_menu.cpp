/*
 * Fills the rows of one recycling list with either training areas or soldier classes, as
 * `menuType` says. Opening the menu sets the title and the row count; after that `UpdateCell`
 * fills a row from its index and the game manager's present state. Each fill stores the area name
 * or class id in the cell, and `BuyPressed` later reads it back to know what was pressed. A press
 * on a class opens its panel, while a press on a locked area may spend currency and then refreshes
 * the rows.
 */
#include "game/menus/management_menu.h"

#include "engine/canvas/recycling_list.h"
#include "engine/core/format.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/upgrade_cell.h"
#include "game/world/buildings_controller.h"
#include "ui/model/ui_manager.h"

namespace Game {

namespace {

using IgnoreCost = Template::IdleTemplateGameManager::IgnoreCost;
using UnlockState = Template::IdleTemplateGameManager::AreaUnlockState;

}  // namespace

void ManagementMenu::Describe(TypeBuilder<ManagementMenu>& type) {
    type.Base<IdleTemplateGenericMenu>()
        .Field("menuType", &ManagementMenu::menuType)
        .Field("soldierThemes", &ManagementMenu::soldierThemes);
}

// The list is looked up at each opening, after the base has run, and may be null, so the other
// methods test `scrollRect` before they use it. Without a game manager or a list, the title and
// the row count stay as they were.
void ManagementMenu::OnEnabled() {
    IdleTemplateGenericMenu::OnEnabled();
    scrollRect = GetComponentInChildren<RecyclingList>(true);
    if (!gameManager || !scrollRect) return;
    int count = 0;
    if (menuType == MenuType::Classes) {
        SetTitle(Localise("barracks", "buildings"), Localise("barracks_description", "buildings"));
        count = static_cast<int>(gameManager->GetSoldierClassIds().size());
    } else {
        SetTitle(Localise("management", "buildings"), Localise("management_description", "buildings"));
        const BuildingsController* buildings = gameManager->GetBuildingsController();
        // Without a buildings controller the list is given zero rows.
        count = buildings ? buildings->BuildingsCount() : 0;
    }
    scrollRect->SetTotalCount(count);
    if (topPanelColourChanger) topPanelColourChanger->ResetColour();
    scrollRect->ScrollToRow(0, 100);
}

void ManagementMenu::OnDisabled() {
    IdleTemplateGenericMenu::OnDisabled();
    if (scrollRect) scrollRect->Clear();
}

// The rows belong to the recycling list, so the list is asked to refresh those in view; there is
// no loop over all areas or classes.
void ManagementMenu::UpdateCells(bool canTriggerMilestone) {
    IdleTemplateGenericMenu::UpdateCells(canTriggerMilestone);
    if (scrollRect) scrollRect->RefreshVisible();
}

void ManagementMenu::UpdateCell(UpgradeCell& cell, int index) {
    if (!gameManager) return;
    if (menuType == MenuType::Classes) {
        UpdateClassCell(cell, index);
    } else {
        UpdateAreaCell(cell, index);
    }
}

// An index with no class behind it leaves the cell untouched. The id given to `Setup` is the one
// the texts, the theme and the unlock state are looked up by.
void ManagementMenu::UpdateClassCell(UpgradeCell& cell, int index) {
    const auto* soldierClass = gameManager->GetSoldierClass(index);
    if (!soldierClass) return;
    const std::string& id = soldierClass->classId;
    cell.Setup(*this, id, IdleUpgrade::SoldierClassValue, true, false);
    cell.SetLevel(Number(gameManager->GetUpgradeLevelDisplay(IdleUpgrade::SoldierClassValue, id)));
    cell.SetTexts(Localise(id, "classes"), Localise(id + "_description", "classes"));
    // `GetTheme` throws on a collection without themes, so an empty one is passed over here and
    // the icon stays as it is.
    if (soldierThemes && !soldierThemes->themes.empty()) {
        SetIcon(cell.icon.Get(), cell.iconBacking.Get(), soldierThemes->GetTheme(id));
    }
    if (gameManager->GetSoldierClassUnlocked(id)) {
        cell.SetState(UpgradeCell::UpgradeState::upgradeable);
        const int available = gameManager->GetSoldierClassAvailableUpgrades(id);
        cell.ShowBadge(available);
        // With 3 upgrades available the badge is given 3 and the button reads "Upgrade"; with 0
        // the button reads "Info", since the class can still be opened.
        cell.SetCost(available > 0 ? Localise("Upgrade", "idle") : Localise("Info", "idle"));
        return;
    }
    cell.SetState(UpgradeCell::UpgradeState::locked);
    cell.SetLockedText(
        FillIn(Localise("Locked", "classes"), {Localise(AreaName(soldierClass->unlockDependency), "buildings")}));
}

void ManagementMenu::UpdateAreaCell(UpgradeCell& cell, int index) {
    const AreaId area = gameManager->GetAreaIdByIndex(index);
    if (area == AreaId::Area_Null) return;
    const std::string name(AreaName(area));
    const std::string description = Localise(name + "_description", "buildings");
    cell.SetTexts(Localise(name, "buildings"), description);
    SetIcon(cell.icon.Get(), cell.iconBacking.Get(), gameManager->GetBuildingTheme(area));
    // `BuyPressed` unlocks the area by this id, so it must be the area's name and not the
    // localised title.
    cell.SetId(name);
    // An open area needs no price, so its row ends here in the `maxedOut` state.
    if (gameManager->GetAreaUnlocked(area)) {
        cell.SetState(UpgradeCell::UpgradeState::maxedOut);
        return;
    }
    const std::string cost = gameManager->GetWorldCurrencyPrefix(gameManager->World()) +
                             Kelvane::Ui::UiManager::ShortValue(gameManager->GetAreaUnlockCost(name));
    cell.SetCost(cost);
    switch (gameManager->CanUnlockArea(name, IgnoreCost::No, true)) {
        case UnlockState::CanUnlock: cell.SetState(UpgradeCell::UpgradeState::upgradeable); break;
        case UnlockState::TooExpensive: cell.SetState(UpgradeCell::UpgradeState::cantafford); break;
        case UnlockState::PreviousLocked:
            cell.SetState(UpgradeCell::UpgradeState::locked);
            // While the previous area is locked, these texts replace the real name and description
            // written above, so the area stays unknown to the player.
            cell.SetTexts(Localise("area_unknown", "buildings"), Localise("area_locked", "buildings"));
            cell.SetLockedText(Localise("area_locked_short", "buildings"));
            break;
    }
}

bool ManagementMenu::BuyPressed(UpgradeCell& cell, Vector2 position, IdleUpgrade upgrade) {
    if (!gameManager) return false;
    if (menuType == MenuType::Classes) {
        // The class is stored before its panel opens, so that whatever reads it during the opening
        // finds the one just pressed. The result is false because nothing was bought.
        gameManager->CurrentSoldierClass = cell.Id();
        gameManager->OpenPanel(std::string_view(cell.Id()));
        return false;
    }
    // An area that is already open has nothing to buy.
    if (cell.Id().empty() || gameManager->GetAreaUnlocked(cell.Id())) return false;
    IdleTemplateGenericMenu::BuyPressed(cell, position, upgrade);
    // Having exactly the price is enough: 500 against a cost of 500 goes on to the unlock, 499
    // does not.
    if (gameManager->Currency() < gameManager->GetAreaUnlockCost(cell.Id())) return false;
    gameManager->UnlockArea(cell.Id());
    // Opening one area can change the state of another that was waiting for it, so the visible
    // rows are refreshed and not just the pressed one.
    UpdateCells(false);
    // Analytics are invariant, whatever the player's culture.
    const std::string parts[] = {"Area Unlocked", cell.Id(), FormatNumber(gameManager->DaysSinceFirstBoot(), "D4")};
    gameManager->LogDesignEvent(parts);
    UpdateCell(cell, cell.Index());
    return true;
}

}  // namespace Game
