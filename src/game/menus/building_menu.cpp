/*
 * Runs one upgrade menu for two subjects, a building or a soldier class. OnEnabled takes the
 * subject from the game manager, and Kinds and Item then answer for whichever it is, so most of
 * the row code is shared. Row i, its info text and entry i of Kinds belong together, so MatchRows
 * has to run before the rows are filled. A purchase in BuyPressed goes to the game manager, after
 * which levels, costs and milestones are read back and LerpSlider animates the product bar.
 */
#include "game/menus/building_menu.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/core/maths.h"
#include "engine/scene/application.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/upgrade_cell.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "ui/model/ui_manager.h"

namespace Game {

namespace {

using IgnoreCost = Template::IdleTemplateGameManager::IgnoreCost;

bool Contains(const std::vector<IdleUpgrade>& kinds, IdleUpgrade kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

void BuildingMenu::Describe(TypeBuilder<BuildingMenu>& type) {
    type.Base<IdleTemplateGenericMenu>()
        .Field("upgradeThemes", &BuildingMenu::upgradeThemes)
        .Field("soldierThemes", &BuildingMenu::soldierThemes)
        .Field("areasPanel", &BuildingMenu::areasPanel)
        .Field("prefabTextInfo", &BuildingMenu::prefabTextInfo)
        .Field("infoPanelIcon", &BuildingMenu::infoPanelIcon)
        .Field("infoPanelIconBacking", &BuildingMenu::infoPanelIconBacking)
        .Field("infoTextsParent", &BuildingMenu::infoTextsParent)
        .Field("infoPanelAnimator", &BuildingMenu::infoPanelAnimator)
        .Field("productSlider", &BuildingMenu::productSlider)
        .Field("productMilestone", &BuildingMenu::productMilestone)
        .Field("multiplierText", &BuildingMenu::multiplierText)
        .Field("soldierUpgrades", &BuildingMenu::soldierUpgrades);
}

void BuildingMenu::OnInitialise() {
    IdleTemplateGenericMenu::OnInitialise();
}

std::vector<IdleUpgrade> BuildingMenu::Kinds() const {
    if (menuType == MenuType::Classes) return soldierUpgrades;
    return building ? building->idleUpgrades : std::vector<IdleUpgrade>{};
}

std::string BuildingMenu::Item() const {
    if (menuType == MenuType::Classes) return soldierClass;
    return building ? std::string(AreaName(building->GetAreaId())) : std::string();
}

void BuildingMenu::OnEnabled() {
    IdleTemplateGenericMenu::OnEnabled();
    if (!gameManager) return;
    // The manager must have set or cleared CurrentBuilding before opening the panel, since it
    // alone decides between the two menu types.
    building = gameManager->CurrentBuilding();
    menuType = building ? MenuType::Building : MenuType::Classes;
    soldierClass.clear();
    if (menuType == MenuType::Classes) {
        const std::vector<std::string> classes = gameManager->GetSoldierClassIds();
        if (std::find(classes.begin(), classes.end(), gameManager->CurrentSoldierClass) != classes.end()) {
            soldierClass = gameManager->CurrentSoldierClass;
        }
    }
    if (areasPanel) areasPanel->GetObject().SetActive(menuType == MenuType::Classes && HasSubject());
    if (!HasSubject()) {
        // Nothing to show: no rows, no texts, no bar.
        MatchRows(0);
        SetTitle({}, {});
        ShowProductBar(false);
        return;
    }
    const std::string item = Item();
    const std::vector<IdleUpgrade> kinds = Kinds();
    // From here upgradeCells and kinds have equal length, which the loops below rely on when they
    // index kinds[i].
    MatchRows(kinds.size());
    if (menuType == MenuType::Building) {
        SetTitle(Localise(item, "buildings"), Localise(item + "_description", "buildings"));
        const BuildingsController::BuildingTheme& theme = gameManager->GetBuildingTheme(building->GetAreaId());
        SetIcon(infoPanelIcon.Get(), infoPanelIconBacking.Get(), theme);
        SetColourTheme(theme.primaryColour);
        ReadMilestones();
        const int level = gameManager->GetUpgradeLevel(IdleUpgrade::Product, item);
        // The range starts one below the lower milestone: with milestones 11 and 25, level 13
        // gives (13 - 10) / (25 - 10) = 0.2.
        SetSlider(InverseLerp(static_cast<float>(milestones.first - 1), static_cast<float>(milestones.second),
                              static_cast<float>(level)));
        for (std::size_t i = 0; i < upgradeCells.size(); ++i) SetUpCell(*upgradeCells[i], kinds[i]);
    } else {
        if (areasPanel) areasPanel->SetLocations(*gameManager, soldierClass);
        SetTitle(Localise(soldierClass, "classes"), {});
        if (soldierThemes && !soldierThemes->themes.empty()) {
            const ThemeCollection::Theme& theme = soldierThemes->GetTheme(soldierClass);
            SetIcon(infoPanelIcon.Get(), infoPanelIconBacking.Get(), theme);
            SetColourTheme(theme.primaryColour);
        }
        for (std::size_t i = 0; i < upgradeCells.size(); ++i) {
            SetUpCell(*upgradeCells[i], kinds[i]);
            // BuyPressed takes the item to upgrade from the cell's id.
            upgradeCells[i]->SetId(soldierClass);
        }
        ShowProductBar(false);
    }
    // UpdateCell puts this prefix before each cost, so it is read before UpdateCells runs.
    currencyPrefix = gameManager->GetWorldCurrencyPrefix(gameManager->World());
    if (infoPanelAnimator) infoPanelAnimator->SetBool("Upgrade_Product", false);
    UpdateCells(false);
}

void BuildingMenu::MatchRows(std::size_t count) {
    // Existing rows are reused: going from 3 to 5 creates two. Each CreateCell must add a row, or
    // the loop would not end. Without a text prefab infoTexts stays shorter than upgradeCells,
    // hence the size check in UpdateCell.
    while (upgradeCells.size() < count) {
        CreateCell();
        if (prefabTextInfo) infoTexts.push_back(&CreateInfoText(*prefabTextInfo, infoTextsParent.Get(), GetObject()));
    }
    while (upgradeCells.size() > count) {
        // Row and text are both taken from the front, so the remaining pairs still match by index.
        DestroyCell(0);
        if (!infoTexts.empty()) DestroyInfoText(infoTexts, 0);
    }
}

void BuildingMenu::SetUpCell(UpgradeCell& cell, IdleUpgrade kind) {
    const std::string item = Item();
    cell.Setup(*this, item, kind, true, true);
    const std::string name(UpgradeName(kind));
    cell.SetTexts(Localise(name, "idle"), Localise(name + "_description", "idle"));
    if (menuType != MenuType::Building) return;
    ReadMilestones();
    if (kind != IdleUpgrade::Product) return;
    const int level = gameManager->GetUpgradeLevel(IdleUpgrade::Product, item);
    // For a Product row this replaces the value OnEnabled set before the rows, and the range here
    // starts at the lower milestone itself: with 11 and 25, level 18 gives 7 / 14 = 0.5.
    SetSlider(InverseLerp(static_cast<float>(milestones.first), static_cast<float>(milestones.second),
                          static_cast<float>(level)));
    if (infoPanelAnimator) infoPanelAnimator->SetBool("Upgrade_Product", false);
}

void BuildingMenu::ReadMilestones() {
    // Dereferences building, so callers make sure first that the menu shows one.
    const std::optional<std::pair<int, int>> read =
        gameManager->GetMilestones(IdleUpgrade::Product, building->GetAreaId());
    milestones = read.value_or(std::pair<int, int>{0, 0});
    const std::string item = Item();
    if (productMilestone) productMilestone->SetText(lvPrefix + std::to_string(milestones.second));
    if (multiplierText) {
        multiplierText->SetText(multiplierPrefix +
                                gameManager->GetUpgradeLevelDisplayMultiplier(IdleUpgrade::Product, item).value_or(""));
    }
}

void BuildingMenu::SetSlider(float value) {
    if (productSlider) productSlider->SetValue(value);
}

void BuildingMenu::ShowProductBar(bool shown) {
    if (!productSlider) return;
    // The parent is switched so that what sits around the slider goes with it; a slider without a
    // parent is switched itself.
    SceneObject* parent = productSlider->GetObject().Parent();
    (parent ? *parent : productSlider->GetObject()).SetActive(shown);
}

void BuildingMenu::UpdateCells(bool canTriggerMilestone) {
    IdleTemplateGenericMenu::UpdateCells(canTriggerMilestone);
    if (!gameManager || !HasSubject()) return;
    if (menuType == MenuType::Building) {
        if (!gameManager->GetAreaUnlocked(building->GetAreaId())) return;
        for (std::size_t i = 0; i < upgradeCells.size(); ++i) UpdateCell(*upgradeCells[i], static_cast<int>(i));
        ShowProductBar(Contains(building->idleUpgrades, IdleUpgrade::Product));
        return;
    }
    for (std::size_t i = 0; i < upgradeCells.size(); ++i) UpdateCell(*upgradeCells[i], static_cast<int>(i));
}

void BuildingMenu::UpdateCell(UpgradeCell& cell, int index) {
    if (!gameManager || !HasSubject()) return;
    const std::vector<IdleUpgrade> kinds = Kinds();
    if (index < 0 || index >= static_cast<int>(kinds.size())) return;
    if (menuType == MenuType::Building && !gameManager->GetAreaUnlocked(building->GetAreaId())) return;
    const IdleUpgrade kind = kinds[static_cast<std::size_t>(index)];
    // Cost and affordability go by the list's kind, level and icon by the cell's own. The two
    // agree as long as the row was set up from kinds[index].
    const IdleUpgrade rowKind = cell.Upgrade();
    const std::string item = Item();
    cell.SetCost(currencyPrefix + Kelvane::Ui::UiManager::ShortValue(gameManager->GetUpgradeCost(kind, item)));
    cell.SetLevel(Number(gameManager->GetUpgradeLevelDisplay(rowKind, item)));
    // Tested before CanUpgrade, so a row at its maximum shows maxedOut whether or not the currency
    // would suffice.
    if (gameManager->GetUpgradeLevel(rowKind, item) >= gameManager->GetMaximumUpgradeLevel(rowKind, item)) {
        cell.SetState(UpgradeCell::UpgradeState::maxedOut);
    } else if (gameManager->CanUpgrade(kind, item, IgnoreCost::No)) {
        cell.SetState(UpgradeCell::UpgradeState::upgradeable);
    } else {
        cell.SetState(UpgradeCell::UpgradeState::cantafford);
    }
    SetUpgradeIcon(upgradeThemes, cell.icon.Get(), cell.iconBacking.Get(), rowKind);
    if (static_cast<std::size_t>(index) < infoTexts.size()) {
        infoTexts[static_cast<std::size_t>(index)]->SetText(FormatInfoText(kind, item));
    }
}

bool BuildingMenu::BuyPressed(UpgradeCell& cell, Vector2 position, IdleUpgrade upgrade) {
    if (!gameManager) return false;
    const std::string& item = cell.Id();
    const int level = gameManager->GetUpgradeLevel(upgrade, item);
    if (level >= gameManager->GetMaximumUpgradeLevel(upgrade, item)) {
        UpdateCells(false);
        return false;
    }
    // False is returned only without a manager or at the maximum level; a purchase refused here
    // changes nothing and still returns true.
    if (!gameManager->CanUpgrade(upgrade, item, IgnoreCost::No)) return true;
    gameManager->Upgrade(upgrade, item);
    if (menuType == MenuType::Building) {
        // The flag lets only a Product purchase set off the milestone animation; another kind just
        // brings the bar up to date.
        UpdateSlider(upgrade == IdleUpgrade::Product);
        UpdateCells(upgrade == IdleUpgrade::Product);
    }
    ShowBuyEffect(position);
    // The level is read again after Upgrade, so a step from 4 to 5 logs 5.
    const std::string parts[] = {"Upgrade", std::string(UpgradeName(upgrade)),
                                 std::to_string(gameManager->GetUpgradeLevel(upgrade, item))};
    gameManager->LogDesignEvent(parts);
    const auto found = std::find(upgradeCells.begin(), upgradeCells.end(), &cell);
    // The Classes menu skips UpdateCells above, so its bought row is refreshed here; a Building
    // row is refreshed a second time.
    if (found != upgradeCells.end()) UpdateCell(cell, static_cast<int>(found - upgradeCells.begin()));
    return true;
}

void BuildingMenu::UpdateSlider(bool canTriggerMilestone) {
    if (!building) return;
    ReadMilestones();
    const int level = gameManager->GetUpgradeLevel(IdleUpgrade::Product, Item());
    const float p = InverseLerp(static_cast<float>(milestones.first - 1), static_cast<float>(milestones.second),
                                static_cast<float>(level));
    // A running LerpSlider would go on writing the slider, so it is stopped before a new value or
    // routine takes over.
    lerpSliderCoroutine.Stop();
    float target = 0;
    // Zero marks the start of the range, one level below the lower milestone: the bar then fills
    // to the end if a milestone may be triggered, and is set to 0 otherwise.
    if (p != 0) {
        if (productSlider && productSlider->Value() == p) return;
        // Keeps a sliver visible: milestones 11 and 100 at level 11 give 1 / 90, about 0.011,
        // which is raised to 0.05.
        target = std::max(0.05f, p);
    } else if (!canTriggerMilestone) {
        SetSlider(0);
        return;
    } else {
        MileStoneReached();
        target = 1;
    }
    if (GetObject().ActiveInHierarchy()) lerpSliderCoroutine = StartRoutine(LerpSlider(target));
}

void BuildingMenu::MileStoneReached() {
    if (infoPanelAnimator) infoPanelAnimator->SetTrigger("Milestone");
}

Routine BuildingMenu::LerpSlider(float target) {
    if (target != 0) {
        if (infoPanelAnimator) infoPanelAnimator->SetBool("Upgrade_Product", true);
        // Only fills upwards; a target below the current value skips the loop and is set directly
        // after it.
        while (productSlider && productSlider->Value() < target) {
            const float value = productSlider->Value();
            // The speed falls as the gap closes: 0.5 per second with 1 left, 0.4 with 0.5 left,
            // close to 0.3 at the end. Unscaled time keeps the bar moving while game time is
            // slowed or stopped.
            const float speed = Lerp(0.3f, 0.5f, target - value);
            productSlider->SetValue(MoveTowards(value, target, speed * App().Time().UnscaledDeltaTime()));
            co_await NextFrame{};
        }
        SetSlider(target);
    }
    // A full bar drops back to 0, ready for the next range.
    if (target == 0 || target == 1) SetSlider(0);
    // Holds the Upgrade_Product state for a quarter of a second after the bar has settled.
    co_await RealSeconds(0.25);
    if (infoPanelAnimator) infoPanelAnimator->SetBool("Upgrade_Product", false);
    co_await NextFrame{};
}

}  // namespace Game
