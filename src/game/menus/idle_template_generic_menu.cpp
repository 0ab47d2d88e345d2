/*
 * Gives the upgrade menus their common life cycle and their tools for rows, themes and texts.
 * Initialisation runs once and finds the game manager, the pools and the cached prefixes and
 * suffixes; each enabling resets the scroll lists and starts a loop that calls the virtual
 * UpdateCells every second, until disabling or Close stops it. Derived menus fill upgradeCells
 * through CreateCell and DestroyCell and override UpdateCells and BuyPressed. Most helpers accept
 * an absent game manager or image and then do less.
 */
#include "game/menus/idle_template_generic_menu.h"

#include <algorithm>

#include "data/localisation/locale.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_particles.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/find_final_component.h"
#include "game/menus/pool_manager.h"
#include "game/menus/upgrade_cell.h"
#include "game/world/buildings_controller.h"
#include "game/world/bus_stop.h"
#include "ui/model/input/haptic_feedback.h"
#include "ui/model/storage/ui_data_storage_asset.h"
#include "ui/model/ui_manager.h"

namespace Game {

void UpgradeTheme::Describe(TypeBuilder<UpgradeTheme>& type) {
    type.Field("upgrade", &UpgradeTheme::upgrade)
        .Field("background", &UpgradeTheme::background)
        .Field("icon", &UpgradeTheme::icon);
}

void IdleTemplateGenericMenu::Describe(TypeBuilder<IdleTemplateGenericMenu>& type) {
    type.Base<Kelvane::Ui::UiPrefabInstance>()
        .Field("buyVFX", &IdleTemplateGenericMenu::buyVFX)
        .Field("themedPanels", &IdleTemplateGenericMenu::themedPanels)
        .Field("themedVFX", &IdleTemplateGenericMenu::themedVFX)
        .Field("topPanelColourChanger", &IdleTemplateGenericMenu::topPanelColourChanger)
        .Field("prefabUpgradeCell", &IdleTemplateGenericMenu::prefabUpgradeCell)
        .Field("cellsParent", &IdleTemplateGenericMenu::cellsParent)
        .Field("titleText", &IdleTemplateGenericMenu::titleText)
        .Field("descriptionText", &IdleTemplateGenericMenu::descriptionText)
        .Field("closeButton", &IdleTemplateGenericMenu::closeButton);
}

// OnInitialise is virtual, so a derived menu's version runs here, unless the menu was initialised
// before it woke.
void IdleTemplateGenericMenu::OnWake() {
    if (!initialised) OnInitialise();
}

// Prefers the manager this instance already has, then goes from the enclosing panel to its
// storage, its asset and that asset's manager. A missing link anywhere gives null.
Kelvane::Ui::UiManager* IdleTemplateGenericMenu::FindUiManager() const {
    if (Manager()) return Manager();
    const auto* panel = GetComponentInParent<Kelvane::Ui::UiPanel>(true);
    const Kelvane::Ui::UiDataStorage* storage = panel ? panel->dataStorage.Get() : nullptr;
    const Kelvane::Ui::UiDataStorageAsset* nodes = storage ? storage->UiAsset() : nullptr;
    return nodes ? nodes->Manager() : nullptr;
}

void IdleTemplateGenericMenu::OnInitialise() {
    if (initialised) return;
    // Set before the work, so that a call arriving while the rest runs, such as through a wake,
    // returns at once.
    initialised = true;
    // The game's manager is acquired beside the UI manager, which a menu placed in a panel reaches through the
    // panel's nodes; one placed without either finds it in the scene.
    const Kelvane::Ui::UiManager* ui = FindUiManager();
    Kelvane::Hierarchy::Initialiser* startup = ui ? ui->GetInitialiser() : nullptr;
    gameManager = startup ? startup->TryGetManager<IdleGameManager>() : nullptr;
    if (!gameManager) gameManager = FindFinalComponent<IdleGameManager>();
    pools = PoolManager::Instance();
    if (pools && buyVFX) pools->CreatePool(*buyVFX, 3, &GetObject());
    // A changer assigned to the menu wins; otherwise the scene-wide one is looked up, and
    // remembered for the next menu that asks.
    if (!topPanelColourChanger) topPanelColourChanger = RememberedFinalComponent<TopPanelColourChanger>();
    upgradeCells.clear();
    // The handler captures this menu, so it must not outlive it; what Add returns is kept in
    // closing.
    if (closeButton) closing = closeButton->Clicked.Add([this] { Close(); });
    // The texts come before the menu is shown, so that its first opening has them.
    CacheTexts();
    GetObject().SetActive(true);
}

// Takes a snapshot: a change of world or language reaches these strings only when this runs again.
// Without a game manager they stay as they were.
void IdleTemplateGenericMenu::CacheTexts() {
    if (!gameManager) return;
    currencyPrefix = gameManager->GetWorldCurrencyPrefix(gameManager->World());
    multiplierPrefix = Localise("multiplier_prefix", "idle");
    secondsSuffix = Localise("seconds_suffix", "idle");
    lvPrefix = Localise("level_prefix", "idle");
    percentSuffix = Localise("percent_suffix", "idle");
    capacity1Suffix = Localise("capacity1_suffix", "idle");
    capacity2Suffix = Localise("capacity2_suffix", "idle");
}

void IdleTemplateGenericMenu::OnEnabled() {
    // The menu is made once and shown again at each opening: its lists start at the top, still, not where they
    // were left.
    for (ScrollView* list : GetComponentsInChildren<ScrollView>(true)) {
        list->StopMovement();
        // On the vertical axis 1 is the top, whereas a horizontal list starts at 0.
        if (list->vertical) list->SetNormalisedPosition(1, 1);
        if (list->horizontal) list->SetNormalisedPosition(0, 0);
    }
    // Any earlier loop is stopped first, so that one menu never has two of them updating its rows.
    refresh.Stop();
    refresh = StartRoutine(RefreshLoop());
}

void IdleTemplateGenericMenu::OnDisabled() {
    refresh.Stop();
    // A spent burst left switched on would burst again over its old button when the menu next opens.
    if (pools && buyVFX) pools->DisableObjects(*buyVFX);
}

void IdleTemplateGenericMenu::EngineFrame() {
    // The key is tested first, so the raycast is made only in a frame with a press. A true result
    // from CloseButtonReachable also proves that closeButton is not null, which the next line
    // needs.
    if (!App().Service<Input>().KeyPressed(Key::Back) || !CloseButtonReachable()) return;
    closeButton->Press();
}

// Casts a pointer at the centre of the close button and accepts only if the foremost hit belongs
// to the button. Something that covers just a corner therefore does not block the key, while no
// hit at all does.
bool IdleTemplateGenericMenu::CloseButtonReachable() const {
    // A dialogue or overlay over the menu takes the key instead.
    EventSystem* events = EventSystem::Current();
    auto* rect = closeButton ? closeButton->GetComponent<RectTransform>() : nullptr;
    if (!events || !rect || !closeButton->GetObject().ActiveInHierarchy()) return false;
    PointerEventData probe;
    probe.position = probe.pressPosition = rect->ScreenRect().Centre();
    std::vector<RaycastResult> hits;
    events->RaycastAll(probe, hits);
    return !hits.empty() && hits.front().object && hits.front().object->IsChildOf(closeButton->GetObject());
}

bool IdleTemplateGenericMenu::Refreshing() const {
    return refresh.IsRunning();
}

Routine IdleTemplateGenericMenu::RefreshLoop() {
    while (true) {
        // The wait comes before the update, so the first timed refresh is a second after opening
        // and a derived menu must fill its rows itself when enabled. The loop has no exit of its
        // own: it ends when refresh is stopped.
        co_await RealSeconds(1);
        UpdateCells(false);
    }
}

void IdleTemplateGenericMenu::UpdateCell(UpgradeCell&, int) {}

void IdleTemplateGenericMenu::UpdateCells(bool) {}

void IdleTemplateGenericMenu::Close() {
    // Undoes what SetColourTheme did to the top panel, which lies outside this menu and would
    // otherwise keep its colour.
    if (topPanelColourChanger) topPanelColourChanger->ResetColour();
    refresh.Stop();
    if (gameManager) gameManager->CloseGenericMenu();
}

// Buys nothing by itself: a menu that sells upgrades overrides this and calls ShowBuyEffect once
// the purchase is made.
bool IdleTemplateGenericMenu::BuyPressed(UpgradeCell&, Vector2 position, IdleUpgrade) {
    ShowBuyEffect(position);
    return true;
}

void IdleTemplateGenericMenu::ShowBuyEffect(Vector2 position) {
    PoolManager* scenePools = PoolManager::Instance();
    if (scenePools && buyVFX) scenePools->ReuseObject(*buyVFX, Vector3(position, 0), Vector3(0), &GetObject());
    // Outside the condition above, so the vibration comes even without a pool or an effect.
    Kelvane::HapticFeedback::ImpactVibrate(Kelvane::HapticFeedback::ImpactStyle::Light);
}

std::string IdleTemplateGenericMenu::Localise(std::string_view id, std::string_view sheet) const {
    // The bare id serves as the text when there is no game manager to translate it.
    if (!gameManager) return std::string(id);
    return gameManager->Localise(id, sheet);
}

void IdleTemplateGenericMenu::SetIcon(Image* iconImage, Image* backing,
                                      const BuildingsController::BuildingTheme& theme) const {
    if (iconImage) iconImage->SetSprite(theme.themeIcon);
    if (backing) backing->SetColour(theme.primaryColour);
}

void IdleTemplateGenericMenu::SetIcon(Image* iconImage, Image* backing, const ThemeCollection::Theme& theme) const {
    if (iconImage) iconImage->SetSprite(theme.themeIcon);
    if (backing) backing->SetColour(theme.primaryColour);
}

void IdleTemplateGenericMenu::SetTitle(const std::string& title, const std::string& description) {
    if (titleText) titleText->SetText(title);
    if (descriptionText) descriptionText->SetText(description);
}

void IdleTemplateGenericMenu::SetColourTheme(Colour primary) {
    for (const Ref<Image>& image : themedPanels) {
        if (image) image->SetColour(primary);
    }
    for (const Ref<UiParticles>& particles : themedVFX) {
        if (particles) particles->SetColour(primary);
    }
    if (topPanelColourChanger) topPanelColourChanger->ChangeColour(primary);
}

// Appends a row and returns it still without an id or upgrade kind, which the caller gives it
// through Setup. The row is active and already in upgradeCells when its OnInstantiate runs.
// Without a template it throws, before anything is created.
UpgradeCell& IdleTemplateGenericMenu::CreateCell() {
    if (!prefabUpgradeCell) throw InvalidOperationError("The menu '" + Name() + "' has no row template.");
    SceneObject* parent = cellsParent ? &cellsParent->GetObject() : &GetObject();
    UpgradeCell& cell = Instantiate(*prefabUpgradeCell, parent);
    cell.GetObject().SetActive(true);
    upgradeCells.push_back(&cell);
    cell.OnInstantiate();
    return cell;
}

// Later rows move down one place: after DestroyCell(0) the old row 1 is row 0, so anything tied to
// a position must be set again. An index out of range throws from at() and changes nothing.
void IdleTemplateGenericMenu::DestroyCell(std::size_t index) {
    UpgradeCell* cell = upgradeCells.at(index);
    upgradeCells.erase(upgradeCells.begin() + static_cast<std::ptrdiff_t>(index));
    // Out of the layout at once: the object itself goes at the end of the frame.
    cell->GetObject().SetActive(false);
    Destroy(cell->GetObject());
}

Text& IdleTemplateGenericMenu::CreateInfoText(const Text& prefab, RectTransform* parent, SceneObject& menu) {
    Text& line = Instantiate(prefab, parent ? &parent->GetObject() : &menu);
    line.GetObject().SetActive(true);
    return line;
}

void IdleTemplateGenericMenu::DestroyInfoText(std::vector<Text*>& lines, std::size_t index) {
    Text* line = lines.at(index);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    line->GetObject().SetActive(false);
    Destroy(line->GetObject());
}

void IdleTemplateGenericMenu::SetUpgradeIcon(const std::vector<UpgradeTheme>& themes, Image* iconImage, Image* backing,
                                             IdleUpgrade kind) {
    // Must come before the fallback below, which takes the first theme for a kind that has none
    // and so needs a list that is not empty.
    if (themes.empty()) return;
    const auto found =
        std::find_if(themes.begin(), themes.end(), [&](const UpgradeTheme& theme) { return theme.upgrade == kind; });
    const UpgradeTheme& theme = found == themes.end() ? themes.front() : *found;
    if (backing) backing->SetColour(theme.background);
    if (iconImage) iconImage->SetSprite(theme.icon);
}

// Replaces {0}, {1} and so on with the values in order: "{0} of {1}" with 3 and 5 becomes "3 of
// 5". Each pass also searches the values put in before it, so a value should not itself contain a
// later placeholder. Placeholders beyond the last value stay in the text.
std::string IdleTemplateGenericMenu::FillIn(std::string text, std::initializer_list<std::string> values) {
    int index = 0;
    for (const std::string& value : values) text = ReplaceAll(text, "{" + std::to_string(index++) + "}", value);
    return text;
}

std::string IdleTemplateGenericMenu::Number(double value, std::string_view format) {
    return FormatNumber(value, format, Kelvane::Locale::CultureInfo());
}

std::string IdleTemplateGenericMenu::FormatInfoText(IdleUpgrade upgrade, std::string_view itemId) const {
    if (!gameManager) return {};
    const IdleGameManager& economy = *gameManager;
    const std::string name = Localise(UpgradeName(upgrade), "idle") + ": ";
    switch (upgrade) {
        case IdleUpgrade::InputRate:
        case IdleUpgrade::ProcessingRate:
            return name + Number(economy.GetTime(upgrade, itemId), "0.00") + " " + secondsSuffix;
        // The item id plays no part here: the capacity is that of the bus stop as a whole.
        case IdleUpgrade::InputCapacity1:
            return name + Number(economy.GetAreaProcessingCapacity(IdleUpgrade::InputCapacity1, AreaId::BusStop));
        case IdleUpgrade::Product:
            return name + economy.GetWorldCurrencyPrefix(economy.World()) +
                   Kelvane::Ui::UiManager::ShortValue(economy.GetProductValue(itemId));
        case IdleUpgrade::ProcessingCapacity1:
            return name + Number(economy.GetUpgradeLevelDisplay(upgrade, itemId)) + " " + capacity1Suffix;
        case IdleUpgrade::ProcessingCapacity2:
            return name + Number(economy.GetUpgradeLevelDisplay(upgrade, itemId)) + " " + capacity2Suffix;
        // Shows the combined multiplier as a gain in percent: 1.25 from the class and 1.5 from the
        // upgrade make 1.875, so 187.5 - 100 gives +87.5. The format drops trailing zeros.
        case IdleUpgrade::SoldierClassValue:
            return name + "+" +
                   Number(economy.GetSoldierClassValueMultiplier(itemId) *
                                  economy.GetSoldierClassUpgradeMultiplier(upgrade, itemId) * 100 -
                              100,
                          "0.##") +
                   " " + percentSuffix;
        // Here the multipliers scale the cycle time, and the result is in seconds: 0.8 * 0.5 on a
        // cycle of 4 gives 1.6.
        case IdleUpgrade::SoldierClassRate:
            return name +
                   Number(economy.GetSoldierClassRateMultiplier(itemId) *
                              economy.GetSoldierClassUpgradeMultiplier(upgrade, itemId) * economy.CycleTime(),
                          "0.##") +
                   " " + secondsSuffix;
        // Kinds without a unit of their own show their level.
        default: return name + lvPrefix + Number(economy.GetUpgradeLevelDisplay(upgrade, itemId));
    }
}

}  // namespace Game
