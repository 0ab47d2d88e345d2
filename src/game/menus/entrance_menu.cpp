/*
 * Builds and refreshes the rows that open gates and speed them up. The level of Input3Modifier
 * decides how many gate rows are needed; a row's position gives its gate, and the id and upgrade
 * kind set on it tell UpdateCells and BuyPressed what it stands for. OnEnabled picks the building
 * and rebuilds the rows, the base's timer calls UpdateCells to keep costs and states current, and
 * a purchase changes the game manager first and then redraws from it.
 */
#include "game/menus/entrance_menu.h"

#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/core/format.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/upgrade_cell.h"
#include "game/world/buildings_controller.h"
#include "game/world/entrance.h"
#include "ui/model/ui_manager.h"

namespace Game {

namespace {

using IgnoreCost = Template::IdleTemplateGameManager::IgnoreCost;

constexpr int FirstGate = static_cast<int>(AreaId::Gate_01);
/// The places of one gate.
constexpr int GatePlaces = 8;

// Relies on the gates' ids being consecutive: row 0 is Gate_01 and row 2 is two values after it.
// The index is not checked against the last gate.
AreaId Gate(std::size_t index) {
    return static_cast<AreaId>(FirstGate + static_cast<int>(index));
}

}  // namespace

void EntranceMenu::Describe(TypeBuilder<EntranceMenu>& type) {
    type.Base<IdleTemplateGenericMenu>()
        .Field("prefabGateCell", &EntranceMenu::prefabGateCell)
        .Field("upgradeThemes", &EntranceMenu::upgradeThemes)
        .Field("prefabTextInfo", &EntranceMenu::prefabTextInfo)
        .Field("infoPanelIcon", &EntranceMenu::infoPanelIcon)
        .Field("infoPanelIconBacking", &EntranceMenu::infoPanelIconBacking)
        .Field("infoTextsParent", &EntranceMenu::infoTextsParent)
        .Field("infoPanelAnimator", &EntranceMenu::infoPanelAnimator);
}

void EntranceMenu::OnInitialise() {
    // Asked before the base call, which sets the flag; asked after it, the rest would never run.
    if (Initialised()) return;
    IdleTemplateGenericMenu::OnInitialise();
    CacheTexts();
    if (prefabTextInfo && infoTexts.empty()) {
        for (int i = 0; i < 2; ++i)
            infoTexts.push_back(&CreateInfoText(*prefabTextInfo, infoTextsParent.Get(), GetObject()));
    }
    // Until OnEnabled has chosen a building this makes no rows; the UpdateCells call after it
    // still fills the two stat lines.
    RefreshList();
    UpdateCells(false);
}

void EntranceMenu::OnEnabled() {
    IdleTemplateGenericMenu::OnEnabled();
    if (!gameManager) return;
    building = gameManager->CurrentBuilding();
    if (!building && gameManager->GetBuildingsController())
        building = gameManager->GetBuildingsController()->GetEntrance();
    RefreshList();
    if (!building) return;
    const std::string area(AreaName(building->GetAreaId()));
    SetTitle(Localise(area, "buildings"), Localise(area + "_description", "buildings"));
    const BuildingsController::BuildingTheme& theme = gameManager->GetBuildingTheme(building->GetAreaId());
    SetIcon(infoPanelIcon.Get(), infoPanelIconBacking.Get(), theme);
    SetColourTheme(theme.primaryColour);
    if (infoPanelAnimator) infoPanelAnimator->SetBool("Upgrade_Product", false);
}

int EntranceMenu::GatesBought() const {
    return gameManager->GetUpgradeLevel(IdleUpgrade::Input3Modifier);
}

void EntranceMenu::RefreshList() {
    if (!building || !gameManager) return;
    const int g = GatesBought();
    // With plain rows the last one is the buy-gate row of the last build: it goes, and is made again below.
    if (!upgradeCells.empty() && !dynamic_cast<GateCell*>(upgradeCells.back())) DestroyCell(upgradeCells.size() - 1);
    while (upgradeCells.size() > building->idleUpgrades.size()) DestroyCell(0);
    while (static_cast<int>(upgradeCells.size()) < g + 1) CreateCell();
    // Every row is given its gate anew by position, because dropping rows from the front shifts
    // the others down.
    for (std::size_t i = 0; i < upgradeCells.size(); ++i) SetUpCell(*upgradeCells[i], Gate(i));
    // The buy row is added after the loop, so that index and gate stay in step for the rows before
    // it. From an empty list and with a cap of 5, level 2 gives three gate rows and a buy row;
    // level 4 gives five gate rows and, as 4 < 4 fails, no buy row.
    if (g < gameManager->GetGatesCap() - 1) SetUpCell(CreateCell(), AreaId::Entrance);
    UpdateCells(false);
}

// AreaId::Entrance stands for the buy row here, every other value for a gate. The id given to
// Setup matters later: UpdateCells compares it with BuyGateId, and BuyPressed uses a gate's id as
// the item to upgrade.
void EntranceMenu::SetUpCell(UpgradeCell& cell, AreaId gate) {
    if (gate == AreaId::Entrance) {
        cell.Setup(*this, std::string(BuyGateId), IdleUpgrade::Input3Modifier, true, true);
        cell.SetTexts(Localise("buy_gate", "buildings"), Localise("buy_gate_description", "buildings"));
        return;
    }
    const std::string name(AreaName(gate));
    cell.Setup(*this, name, IdleUpgrade::Input3Rate, true, true);
    cell.SetTexts(Localise(name, "buildings"), FormatGateDescription(gate));
}

std::string EntranceMenu::FormatGateDescription(AreaId gate) const {
    return Localise("Input3Rate", "idle") + ": " +
           Number(gameManager->GetTime(IdleUpgrade::Input3Rate, AreaName(gate)), "0.00") + secondsSuffix;
}

void EntranceMenu::UpdateCells(bool canTriggerMilestone) {
    IdleTemplateGenericMenu::UpdateCells(canTriggerMilestone);
    if (!gameManager) return;
    for (std::size_t i = 0; i < upgradeCells.size(); ++i) {
        UpgradeCell& cell = *upgradeCells[i];
        // The id, not the position, tells the buy row apart, since that row is absent once the cap
        // is reached.
        if (cell.Id() == BuyGateId) {
            cell.SetCost(currencyPrefix +
                         Kelvane::Ui::UiManager::ShortValue(gameManager->GetUpgradeCost(IdleUpgrade::Input3Modifier)));
            cell.SetState(gameManager->CanUpgrade(IdleUpgrade::Input3Modifier, IgnoreCost::No)
                              ? UpgradeCell::UpgradeState::upgradeable
                              : UpgradeCell::UpgradeState::cantafford);
            cell.SetLevel({});
        } else {
            // Takes the gate from the position, which is right only while no other row comes
            // before the gate rows.
            const AreaId gate = Gate(i);
            const std::string name(AreaName(gate));
            cell.SetCost(currencyPrefix + Kelvane::Ui::UiManager::ShortValue(
                                              gameManager->GetUpgradeCost(IdleUpgrade::Input3Rate, name)));
            cell.SetTexts(Localise(name, "buildings"), FormatGateDescription(gate));
            cell.SetLevel(Number(gameManager->GetUpgradeLevelDisplay(IdleUpgrade::Input3Rate, name)));
            // The maximum is tested first, so a fully upgraded gate reads as maxed out and not as
            // too dear.
            if (gameManager->GetUpgradeLevel(IdleUpgrade::Input3Rate, name) >=
                gameManager->GetMaximumUpgradeLevel(IdleUpgrade::Input3Rate, name)) {
                cell.SetState(UpgradeCell::UpgradeState::maxedOut);
            } else {
                cell.SetState(gameManager->CanUpgrade(IdleUpgrade::Input3Rate, name, IgnoreCost::No)
                                  ? UpgradeCell::UpgradeState::upgradeable
                                  : UpgradeCell::UpgradeState::cantafford);
            }
        }
        SetUpgradeIcon(upgradeThemes, cell.icon.Get(), cell.iconBacking.Get(), cell.Upgrade());
    }
    if (infoTexts.size() < 2) return;
    const int g = GatesBought();
    // The level is one less than the gates open: level 2 with a cap of 5 fills in 3 and 5.
    infoTexts[0]->SetText(FillIn(Localise("gates_unlocked", "buildings"),
                                 {std::to_string(g + 1), std::to_string(gameManager->GetGatesCap())}));
    infoTexts[1]->SetText(FillIn(Localise("gates_spaces", "buildings"), {std::to_string(GatePlaces)}));
}

// False means that the maximum was already reached; a purchase and a press that cannot be paid for
// both return true. The rows are redrawn before false is returned, so that they show the current
// state.
bool EntranceMenu::BuyPressed(UpgradeCell& cell, Vector2 position, IdleUpgrade upgrade) {
    if (!gameManager) return false;
    if (upgrade == IdleUpgrade::Input3Modifier) {
        if (GatesBought() >= gameManager->GetMaximumUpgradeLevel(IdleUpgrade::Input3Modifier)) {
            UpdateCells(false);
            return false;
        }
        // A press that cannot be paid for buys nothing.
        if (!gameManager->CanUpgrade(IdleUpgrade::Input3Modifier, IgnoreCost::No)) return true;
        gameManager->Upgrade(IdleUpgrade::Input3Modifier);
        // The number of rows depends on the level, so they are rebuilt, not merely updated. The
        // pressed row may be destroyed by this, so nothing after it in this branch reads cell.
        RefreshList();
        UpdateCells(false);
        const std::string parts[] = {"Gate Unlocked", std::to_string(GatesBought())};
        gameManager->LogDesignEvent(parts);
    } else {
        const std::string& gate = cell.Id();
        if (gameManager->GetUpgradeLevel(upgrade, gate) >= gameManager->GetMaximumUpgradeLevel(upgrade, gate)) {
            UpdateCells(false);
            return false;
        }
        if (!gameManager->CanUpgrade(upgrade, gate, IgnoreCost::No)) return true;
        gameManager->Upgrade(upgrade, gate);
        UpdateCells(upgrade == IdleUpgrade::Product);
        const std::string parts[] = {"Upgrade", std::string(UpgradeName(upgrade)),
                                     std::to_string(gameManager->GetUpgradeLevel(upgrade, gate))};
        gameManager->LogDesignEvent(parts);
    }
    ShowBuyEffect(position);
    return true;
}

}  // namespace Game
