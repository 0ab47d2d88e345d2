#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "game/menus/menu_themes.h"
#include "game/world/buildings_controller.h"
#include "idle/idle_identifiers.h"
#include "ui/model/nodes/prefab_nodes.h"

namespace Engine {
class Button;
class Image;
class Sprite;
class RectTransform;
class Text;
class UiParticles;
}  // namespace Engine

namespace Game {

class IdleGameManager;
class PoolManager;
class UpgradeCell;

/// An upgrade kind's icon and backing colour in a menu.
struct UpgradeTheme {
    static void Describe(TypeBuilder<UpgradeTheme>& type);
    IdleUpgrade upgrade = IdleUpgrade::InputRate;
    Colour background = Colour::White();
    std::shared_ptr<Sprite> icon;
};

/// The base of the full-screen upgrade menus. The main-menu panel makes each menu from its template and initialises
/// it once with its UI manager; showing and hiding the menu's object opens and closes it. While open it refreshes its
/// rows every second of real time. It holds the rows, the texts, the themed images and effects, the pooled buy effect
/// and the stat prefixes and suffixes, which it caches before it first opens.
class IdleTemplateGenericMenu : public Kelvane::Ui::UiPrefabInstance {
public:
    static void Describe(TypeBuilder<IdleTemplateGenericMenu>& type);

    /// Once, after the menu is made; a menu placed straight into a scene initialises itself when it wakes.
    void OnInitialise() override;
    bool Initialised() const { return initialised; }
    void OnWake() override;
    /// Each opening: puts its lists at the top, at rest, and starts the refresh every second.
    void OnEnabled() override;
    void OnDisabled() override;
    /// The back key closes the menu, as its close button would, while a touch there would reach that button.
    void EngineFrame() override;
    virtual void UpdateCell(UpgradeCell& cell, int index);
    /// A row's buy button was pressed at that position; whether it was taken.
    virtual bool BuyPressed(UpgradeCell& cell, Vector2 position, IdleUpgrade upgrade);
    virtual void UpdateCells(bool canTriggerMilestone);

    /// Bound to the close button: the top panel fades back, the refresh stops and the panel leaves the menu.
    void Close();
    std::string Localise(std::string_view id, std::string_view sheet) const;
    void SetIcon(Image* iconImage, Image* backing, const BuildingsController::BuildingTheme& theme) const;
    void SetIcon(Image* iconImage, Image* backing, const ThemeCollection::Theme& theme) const;
    /// The one-line stat of an upgrade of an area, gate or soldier class.
    std::string FormatInfoText(IdleUpgrade upgrade, std::string_view itemId) const;

    IdleGameManager* GameManager() const { return gameManager; }
    const std::vector<UpgradeCell*>& Cells() const { return upgradeCells; }
    bool Refreshing() const;

    Ref<SceneObject> buyVFX;
    std::vector<Ref<Image>> themedPanels;
    std::vector<Ref<UiParticles>> themedVFX;
    Ref<TopPanelColourChanger> topPanelColourChanger;
    Ref<UpgradeCell> prefabUpgradeCell;
    Ref<RectTransform> cellsParent;
    Ref<Text> titleText, descriptionText;
    Ref<Button> closeButton;

protected:
    void CacheTexts();
    /// A new row under `cellsParent`, given `OnInstantiate`.
    UpgradeCell& CreateCell();
    void DestroyCell(std::size_t index);
    /// A stat line made from the template under the parent, or the menu.
    static Text& CreateInfoText(const Text& prefab, RectTransform* parent, SceneObject& menu);
    static void DestroyInfoText(std::vector<Text*>& lines, std::size_t index);
    /// The first theme of the kind, else the first theme; nothing without themes.
    static void SetUpgradeIcon(const std::vector<UpgradeTheme>& themes, Image* iconImage, Image* backing,
                               IdleUpgrade kind);
    /// The buy effect at that position and a light haptic impact.
    void ShowBuyEffect(Vector2 position);
    void SetTitle(const std::string& title, const std::string& description);
    /// Themed images and effects take the colour, and the top panel fades to it.
    void SetColourTheme(Colour primary);
    /// The text with "{0}", "{1}" and so on replaced by the values in order.
    static std::string FillIn(std::string text, std::initializer_list<std::string> values);
    /// Text of the device's culture.
    static std::string Number(double value, std::string_view format = {});

    IdleGameManager* gameManager = nullptr;
    std::vector<UpgradeCell*> upgradeCells;
    std::string currencyPrefix, multiplierPrefix, secondsSuffix, lvPrefix, percentSuffix, capacity1Suffix,
        capacity2Suffix;

private:
    /// The UI manager it was initialised with, else the one whose panel holds it; null outside a panel.
    Kelvane::Ui::UiManager* FindUiManager() const;
    Routine RefreshLoop();
    bool CloseButtonReachable() const;

    RoutineHandle refresh;
    /// The pool the buy effect was made in.
    Ref<PoolManager> pools;
    Connection closing;
    bool initialised = false;
};

}  // namespace Game
