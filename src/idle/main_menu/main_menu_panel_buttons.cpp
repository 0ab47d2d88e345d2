/*
 * Builds the ornament, world and zone list buttons and keeps their look in step with the game
 * manager. A setup function clones a cell, wraps it in a button object, titles it and refreshes it
 * once. Later the update functions refresh a whole list and turn the buttons' answers into the
 * menu's active mark and, for worlds and zones, its bounce. A stored flag for each of those two
 * menus silences the bounce once the player has opened it, and UpdateNextWorld lifts the worlds
 * flag again.
 */
#include <fmt/format.h>

#include "data/localisation/localisation_helper.h"
#include "data/preferences/preference_store_helper.h"
#include "idle/main_menu/main_menu_panel.h"

namespace Template {

using namespace Kelvane::Ui;
using Kelvane::Helper::PreferenceStoreHelper;
using Kelvane::Localisation::LocalisationHelper;
using IgnoreCost = IdleTemplateGameManager::IgnoreCost;

// A list button.

MainMenuPanel::Button::Button(MainMenuPanel& owner, UiDataStorageNodeCell& listCell) : panel(owner), cell(listCell) {
    const UiDataPanelIdleMainMenu& data = owner.PanelData();
    // Find looks up this cell's counterpart of a node that the panel's data names, and gives null
    // when the data leaves that node out. The setters below therefore do nothing for a missing
    // part.
    uiButton = Find(data.menuButton);
    title = Find(data.menuButtonTitle);
    subtitle = Find(data.menuButtonSubtitle);
    level = Find(data.menuButtonLevel);
    levelName = Find(data.menuButtonLevelName);
    cost = Find(data.menuButtonCost);
    selector = Find(data.menuButtonSelector);
    unlockLevel = Find(data.menuButtonUnlockLevel);
    enable = Find(data.menuButtonEnable);
    pressEffect = Find(data.menuButtonPressEffect);
    // The handler captures this, so the object must stay where it is. The lists hold buttons by
    // unique_ptr, which keeps the address when a vector grows.
    if (uiButton && pressEffect) pressed = uiButton->pressedAction.Add([this] { pressEffect->Trigger(); });
}

void MainMenuPanel::Button::SetEnabled(bool value) {
    if (uiButton) uiButton->pressEnabled.SetValue(value);
}

void MainMenuPanel::Button::SetSubtitleString(const std::string& key) {
    if (subtitle) subtitle->text.SetValue(LocalisationString(key));
}

void MainMenuPanel::Button::ClearSubtitleString() {
    if (subtitle) subtitle->text.Unset();
}

void MainMenuPanel::Button::SetCurrentLevel(int value) {
    if (level) level->SetNumber(value);
}

void MainMenuPanel::Button::SetCurrentLevelName(const std::string* key) {
    if (!levelName) return;
    // Null and an empty key both withdraw the text, so an empty key is never localised.
    if (!key || key->empty()) return levelName->text.Unset();
    levelName->text.SetValue(LocalisationString(*key));
}

void MainMenuPanel::Button::SetUpgradeCost(double value) {
    if (cost) cost->SetNumber(value);
}

void MainMenuPanel::Button::SetMaximum(bool value) {
    if (cost) cost->bypassFormatting = value;
}

void MainMenuPanel::Button::SetVisible(bool value) {
    if (enable) enable->enabledSelf.SetValue(value);
}

void MainMenuPanel::Button::SetTitle(const std::string& key) {
    if (title) title->text.SetValue(LocalisationString(key));
}

void MainMenuPanel::Button::SetUnlockLevel(int value) {
    if (unlockLevel) unlockLevel->SetNumber(value);
}

void MainMenuPanel::Button::SetBadge(IdleUnlockState state) {
    if (selector) selector->SetCurrentState(state);
}

// Refresh rules.

void MainMenuPanel::IdleUpgradeButton::Refresh(int /*level*/) {
    if (const std::optional<std::string> key = GameManager().GetUpgradeSubtitle(Upgrade())) {
        SetSubtitleString(*key);
    } else {
        ClearSubtitleString();
    }
}

// An ornament of another world is hidden and never asks for attention, so the menu's mark speaks
// for the active world alone.
bool MainMenuPanel::OrnamentButton::Refresh() {
    IdleTemplateGameManager& manager = GameManager();
    if (World() != ActiveWorld()) {
        SetVisible(false);
        return false;
    }
    SetVisible(true);
    if (!manager.GetOrnamentUnlocked(Id(), World())) {
        // The manager's levels count from 0 and the display from 1: an unlock level of 4 is shown
        // as 5. The current level below is shifted the same way.
        SetUnlockLevel(manager.GetOrnamentUnlockLevel(Id(), World()) + 1);
        SetBadge(IdleUnlockState::Locked);
        return false;
    }
    const int current = manager.GetOrnamentLevel(Id(), World());
    const bool canUpgrade = manager.CanUpgradeOrnament(Id(), World());
    SetCurrentLevel(current + 1);
    SetUpgradeCost(manager.GetOrnamentUpgradeCost(Id(), World()));
    SetMaximum(current == manager.GetMaximumOrnamentUpgradeLevel(Id(), World()));
    SetEnabled(canUpgrade);
    SetBadge(IdleUnlockState::Unlocked);
    return canUpgrade;
}

// A locked world shows the level that opens it. An open one asks for attention unless it is the
// active world, whose press is disabled as well.
bool MainMenuPanel::WorldButton::Refresh() {
    IdleTemplateGameManager& manager = GameManager();
    if (!manager.GetWorldUnlocked(World())) {
        SetUnlockLevel(manager.GetWorldUnlockLevel(World()) + 1);
        SetBadge(IdleUnlockState::Locked);
        return false;
    }
    const bool active = World() == ActiveWorld();
    SetBadge(IdleUnlockState::Unlocked);
    SetEnabled(!active);
    return !active;
}

bool MainMenuPanel::ZoneButton::Refresh() {
    IdleTemplateGameManager& manager = GameManager();
    if (manager.GetZoneUnlocked(Zone())) {
        SetBadge(IdleUnlockState::Unlocked);
        SetEnabled(Zone() != ActiveZone());
        return false;
    }
    // The question is put twice: without the cost to decide whether the zone is on sale, and with
    // it to decide whether the press works. A zone that only lacks the money thus shows its price
    // with the press disabled, and still returns true.
    if (manager.CanUnlockZone(Zone(), IgnoreCost::Yes)) {
        SetEnabled(manager.CanUnlockZone(Zone(), IgnoreCost::No));
        SetUpgradeCost(manager.GetZoneUnlockCost(Zone()));
        SetBadge(IdleUnlockState::Purchase);
        return true;
    }
    SetUnlockLevel(manager.GetZoneUnlockLevel(Zone()) + 1);
    SetBadge(IdleUnlockState::Locked);
    return false;
}

// Making the buttons.

template <class TButton, class T>
std::unique_ptr<TButton> MainMenuPanel::SetupButton(UiDataStorageNodeList& list, T item, std::string identifier,
                                                    UiDataStorageNodeSpriteValue* sprite) {
    auto& cell = Ui().CloneListElement<UiDataStorageNodeCell>(*this, list, std::move(identifier));
    auto* icon =
        PanelData().menuButtonIcon ? cell.FindNode<UiDataStorageNodeImage>(PanelData().menuButtonIcon.Get()) : nullptr;
    auto button = std::make_unique<TButton>(*this, std::move(item), cell);
    // The image changes only when there is a sprite to show; otherwise the cell keeps the picture
    // it was cloned with.
    if (icon && sprite && sprite->Assigned() && sprite->AssignedValue()) icon->sprite.SetValue(sprite->AssignedValue());
    return button;
}

void MainMenuPanel::SetupOrnamentButton(std::pair<std::string, int> ornament) {
    auto* list = PanelData().ornamentMenuList.Get();
    if (!list) return;
    // Copied first, because ornament is moved into the button while its name is still needed for
    // the cell, the sprite and the title.
    const std::string id = ornament.first;
    auto button = SetupButton<OrnamentButton>(*list, std::move(ornament), id, PanelData().GetOrnamentSprite(id));
    button->SetTitle(LocalisationHelper::FormatLocalisationKey("ornaments", id));
    // The answer is dropped here; the menu's mark comes from UpdateOrnamentButtons, which asks the
    // whole list.
    button->Refresh();
    ornamentButtonList.push_back(std::move(button));
}

void MainMenuPanel::SetupWorldButton(int world) {
    auto* list = PanelData().worldMenuList.Get();
    if (!list) return;
    auto button = SetupButton<WorldButton>(*list, world, std::to_string(world), PanelData().GetWorldSprite(world));
    button->SetTitle(GetWorldLocalisationKey(world));
    button->Refresh();
    worldButtonList.push_back(std::move(button));
}

void MainMenuPanel::SetupZoneButton(int zone) {
    auto* list = PanelData().zoneMenuList.Get();
    if (!list) return;
    auto button = SetupButton<ZoneButton>(*list, zone, std::to_string(zone), PanelData().GetZoneSprite(zone));
    button->SetTitle(GetZoneLocalisationKey(zone));
    button->Refresh();
    zoneButtonList.push_back(std::move(button));
}

std::string MainMenuPanel::GetWorldLocalisationKey(int world) const {
    IdleTemplateGameManager& manager = GameManager();
    // The text is named either by the world's own id or by its position counted from 1, so index 0
    // gives "world_1". Zones use the position alone, without the underscore: "zone1".
    if (manager.Globals().useWorldId)
        return LocalisationHelper::FormatLocalisationKey("worlds", manager.GetWorld(world).id);
    return LocalisationHelper::FormatLocalisationKey("worlds", fmt::format("world_{}", world + 1));
}

std::string MainMenuPanel::GetZoneLocalisationKey(int zone) const {
    return LocalisationHelper::FormatLocalisationKey("zones", fmt::format("zone{}", zone + 1));
}

void MainMenuPanel::Mark(const Ref<UiDataStorageNodeSelectorToggle>& selector, bool on) {
    if (selector) selector->SetCurrentBooleanState(on);
}

// Refreshing the lists and their attention marks.

void MainMenuPanel::UpdateUpgradeButtons() {
    IdleTemplateGameManager& manager = GameManager();
    for (const auto& button : upgradeButtonList) {
        button->Refresh(manager.GetUpgradeLevel(button->Upgrade(), ActiveWorld(), ActiveZone()));
    }
}

namespace {

/// Refreshes every button, and answers whether any asked for attention.
template <class List>
bool RefreshAll(const List& buttons) {
    bool any = false;
    // Refresh stands on the left of the || so that it runs for every button. With the operands
    // swapped, the first true answer would short-circuit the rest and leave those buttons stale.
    // An empty list answers false.
    for (const auto& button : buttons) any = button->Refresh() || any;
    return any;
}

void Bounce(const Ref<UiDataStorageNodeBounce>& bounce, bool still) {
    if (!bounce) return;
    // A still button gets None as an explicit value. Otherwise that value is withdrawn, and no
    // particular animation is named here.
    if (still) {
        bounce->animation.SetValue(BounceAnimation::None);
    } else {
        bounce->animation.Unset();
    }
}

}  // namespace

void MainMenuPanel::UpdateOrnamentButtons() {
    Mark(PanelData().ornamentsMenuActiveSelector, RefreshAll(ornamentButtonList));
}

void MainMenuPanel::UpdateWorldButtons() {
    const bool any = RefreshAll(worldButtonList);
    Mark(PanelData().worldsMenuActiveSelector, any);
    // The button bounces when some world asks for attention and the cancel flag is not set. The
    // active mark above ignores the flag, so it stays on after the bounce has been silenced.
    Bounce(PanelData().worldsMenuButtonBounce, !any || CancelWorldsButtonBounce());
}

void MainMenuPanel::UpdateZoneButtons() {
    const bool any = RefreshAll(zoneButtonList);
    Mark(PanelData().zonesMenuActiveSelector, any);
    Bounce(PanelData().zonesMenuButtonBounce, !any || CancelZonesButtonBounce());
}

void MainMenuPanel::OnLevelChange(IdleUpgrade kind, int level) {
    for (const auto& button : upgradeButtonList) {
        if (button->Upgrade() == kind) button->Refresh(level);
    }
}

void MainMenuPanel::OnOrnamentLevelChange(std::pair<std::string_view, int> ornament, int /*level*/) {
    const auto key = GameManager().GetOrnamentTuple(ornament.first, ornament.second);
    for (const auto& button : ornamentButtonList) {
        if (button->Id() == key.first && button->World() == key.second) button->Refresh();
    }
    UpdateUpgradeButtons();
}

void MainMenuPanel::UpdateNextWorld(int level) {
    IdleTemplateGameManager& manager = GameManager();
    UiDataPanelIdleMainMenu& data = PanelData();
    // The world shown is the one that opens soonest above the level.
    std::optional<int> next;
    // The loop runs to the end because it assumes no order among the unlock levels. With levels 0,
    // 5 and 10 at level 5, world 1 matches exactly and clears the cancel flag, and world 2 becomes
    // the next one, shown as level 11 with selector index 3. On a tie the strict comparison keeps
    // the lower index.
    for (int world = 0; world < manager.WorldCount(); ++world) {
        const int unlockLevel = manager.GetWorldUnlockLevel(world);
        if (unlockLevel == level) SetCancelWorldsButtonBounce(false);
        if (unlockLevel > level && (!next || unlockLevel < manager.GetWorldUnlockLevel(*next))) next = world;
    }
    // With no world left to open above the level, the read-outs keep what they last showed.
    if (!next) return;
    if (data.nextWorldLevel) data.nextWorldLevel->SetNumber(manager.GetWorldUnlockLevel(*next) + 1);
    if (data.nextWorldSelector) {
        data.nextWorldSelector->index.SetValue(*next + 1);
        data.nextWorldSelector->StateSet();
    }
    if (data.nextWorldName) data.nextWorldName->text.SetValue(LocalisationString(GetWorldLocalisationKey(*next)));
}

bool MainMenuPanel::CancelWorldsButtonBounce() const {
    // Without a stored value the answer is false, so the button may bounce until the menu is first
    // opened.
    return PreferenceStoreHelper::GetBoolean(GameManagerMainMenuPanelWorldBounceKey, false);
}

void MainMenuPanel::SetCancelWorldsButtonBounce(bool value) {
    PreferenceStoreHelper::SetBoolean(GameManagerMainMenuPanelWorldBounceKey, value);
}

bool MainMenuPanel::CancelZonesButtonBounce() const {
    return PreferenceStoreHelper::GetBoolean(GameManagerMainMenuPanelZoneBounceKey, false);
}

void MainMenuPanel::SetCancelZonesButtonBounce(bool value) {
    PreferenceStoreHelper::SetBoolean(GameManagerMainMenuPanelZoneBounceKey, value);
}

void MainMenuPanel::OnWorldsMenuPressed() {
    SetCurrentMenuState(MenuState::Worlds);
    // The flag is stored before the refresh, because UpdateWorldButtons reads it to still the
    // bounce. In the other order the bounce would go on until the next refresh. The zones handler
    // below depends on the same order.
    SetCancelWorldsButtonBounce(true);
    UpdateWorldButtons();
}

void MainMenuPanel::OnZonesMenuPressed() {
    SetCurrentMenuState(MenuState::Zones);
    SetCancelZonesButtonBounce(true);
    UpdateZoneButtons();
}

}  // namespace Template
