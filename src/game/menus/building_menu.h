#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/menus/idle_template_generic_menu.h"
#include "game/world/building.h"

namespace Engine {
class Animator;
class Slider;
}  // namespace Engine

namespace Game {

class AreasPanel;

/// The two modes of the menus that show several kinds of thing.
enum class MenuType { Management, Classes, Building };
BOOST_DESCRIBE_ENUM(MenuType, Management, Classes, Building)

/// The upgrade menu of one building, or of one soldier class when no building is being opened: a row per upgrade
/// kind, a stat line per row, the title and theme, and for a building the bar toward the next product milestone.
/// With neither a building nor a class it shows nothing.
class BuildingMenu final : public IdleTemplateGenericMenu {
public:
    static void Describe(TypeBuilder<BuildingMenu>& type);

    void OnInitialise() override;
    void OnEnabled() override;
    void UpdateCells(bool canTriggerMilestone) override;
    void UpdateCell(UpgradeCell& cell, int index) override;
    bool BuyPressed(UpgradeCell& cell, Vector2 position, IdleUpgrade upgrade) override;

    MenuType Mode() const { return menuType; }
    /// Null in class mode.
    Building* GetBuilding() const { return building.Get(); }
    const std::string& SoldierClass() const { return soldierClass; }
    const std::vector<Text*>& InfoTexts() const { return infoTexts; }
    bool SliderMoving() const { return lerpSliderCoroutine.IsRunning(); }

    std::vector<UpgradeTheme> upgradeThemes;
    std::shared_ptr<ThemeCollection> soldierThemes;
    Ref<AreasPanel> areasPanel;
    Ref<Text> prefabTextInfo;
    Ref<Image> infoPanelIcon, infoPanelIconBacking;
    Ref<RectTransform> infoTextsParent;
    Ref<Animator> infoPanelAnimator;
    Ref<Slider> productSlider;
    Ref<Text> productMilestone, multiplierText;
    std::vector<IdleUpgrade> soldierUpgrades = {IdleUpgrade::SoldierClassValue, IdleUpgrade::SoldierClassRate};

private:
    /// The kinds of the rows: the building's, or those of a class.
    std::vector<IdleUpgrade> Kinds() const;
    std::string Item() const;
    /// Whether there is a building or a class to show.
    bool HasSubject() const { return menuType == MenuType::Building ? bool(building) : !soldierClass.empty(); }
    void MatchRows(std::size_t count);
    void SetUpCell(UpgradeCell& cell, IdleUpgrade kind);
    void ShowProductBar(bool shown);
    void ReadMilestones();
    void SetSlider(float value);
    void UpdateSlider(bool canTriggerMilestone);
    void MileStoneReached();
    Routine LerpSlider(float target);

    Ref<Building> building;
    std::string soldierClass;
    std::vector<Text*> infoTexts;
    std::pair<int, int> milestones{0, 0};
    MenuType menuType = MenuType::Building;
    RoutineHandle lerpSliderCoroutine;
};

}  // namespace Game
