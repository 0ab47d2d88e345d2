/*
 * Describes the node types of the idle main menu to the type system and looks up the sprites that
 * the menus show. The Describe functions pair a string with each member pointer, and
 * RegisterMainMenuPanelData hands the node types over in a single call. The lookups then read the
 * described members and treat a miss in two ways: upgrade kinds, worlds and zones throw, while an
 * unknown ornament id gives null. A new member therefore needs its declaration in the header and
 * its Field line here, and an upgrade sprite needs a switch case as well.
 */
#include "idle/main_menu/main_menu_panel_data.h"

#include <fmt/format.h>

namespace Template {

// Menu is a plain struct and not a node, so it is described as a nested value.
// UiDataPanelIdleMainMenu embeds it three times, as levelUp, offlineReward and reward, and this
// one description serves all three: a Field added here appears in each of those dialogues.
void UiDataPanelIdleMainMenu::Menu::Describe(TypeBuilder<Menu>& type) {
    // Nested() stands where the panels call Base, because Menu has no base class to name.
    type.Nested()
        .Field("collectButton", &Menu::collectButton)
        .Field("multiplierButton", &Menu::multiplierButton)
        .Field("rewardText", &Menu::rewardText)
        .Field("collectEffect", &Menu::collectEffect)
        .Field("collectEffectDelay", &Menu::collectEffectDelay);
}

// Thirteen sprites are described here, and GetSprite has a case for each of them. The members are
// private, but a static member function may still take their addresses, so the description has to
// stay inside the class.
void UiDataPanelIdleMainMenu::UpgradeSprites::Describe(TypeBuilder<UpgradeSprites>& type) {
    // The strings repeat the member names by hand. Nothing ties the two together at compile time,
    // so renaming a member leaves its string as it was, and pairing a string with the wrong sprite
    // member still compiles, since the members share one type.
    type.Nested()
        .Field("inputRateSprite", &UpgradeSprites::inputRateSprite)
        .Field("inputCapacity1Sprite", &UpgradeSprites::inputCapacity1Sprite)
        .Field("inputCapacity2Sprite", &UpgradeSprites::inputCapacity2Sprite)
        .Field("productSprite", &UpgradeSprites::productSprite)
        .Field("processingRateSprite", &UpgradeSprites::processingRateSprite)
        .Field("processingCapacity1Sprite", &UpgradeSprites::processingCapacity1Sprite)
        .Field("processingCapacity2Sprite", &UpgradeSprites::processingCapacity2Sprite)
        .Field("outputRateSprite", &UpgradeSprites::outputRateSprite)
        .Field("outputCapacity1Sprite", &UpgradeSprites::outputCapacity1Sprite)
        .Field("outputCapacity2Sprite", &UpgradeSprites::outputCapacity2Sprite)
        .Field("deliveryRateSprite", &UpgradeSprites::deliveryRateSprite)
        .Field("deliveryCapacity1Sprite", &UpgradeSprites::deliveryCapacity1Sprite)
        .Field("deliveryCapacity2Sprite", &UpgradeSprites::deliveryCapacity2Sprite);
}

// Maps an upgrade kind to its sprite by a fixed switch and not by the numeric value of the
// enumerator, so reordering IdleUpgrade does not change the icons. The result is a plain pointer
// taken from a Ref member that stays with this object.
Ui::UiDataStorageNodeSpriteValue* UiDataPanelIdleMainMenu::UpgradeSprites::GetSprite(IdleUpgrade kind) const {
    switch (kind) {
        // The return hands on whatever the Ref holds. A kind with a case here never reaches the
        // throw below, even if its sprite reference was left empty.
        case IdleUpgrade::InputRate: return inputRateSprite.Get();
        case IdleUpgrade::InputCapacity1: return inputCapacity1Sprite.Get();
        case IdleUpgrade::InputCapacity2: return inputCapacity2Sprite.Get();
        case IdleUpgrade::Product: return productSprite.Get();
        case IdleUpgrade::ProcessingRate: return processingRateSprite.Get();
        case IdleUpgrade::ProcessingCapacity1: return processingCapacity1Sprite.Get();
        case IdleUpgrade::ProcessingCapacity2: return processingCapacity2Sprite.Get();
        case IdleUpgrade::OutputRate: return outputRateSprite.Get();
        case IdleUpgrade::OutputCapacity1: return outputCapacity1Sprite.Get();
        case IdleUpgrade::OutputCapacity2: return outputCapacity2Sprite.Get();
        case IdleUpgrade::DeliveryRate: return deliveryRateSprite.Get();
        case IdleUpgrade::DeliveryCapacity1: return deliveryCapacity1Sprite.Get();
        case IdleUpgrade::DeliveryCapacity2: return deliveryCapacity2Sprite.Get();
        // Kinds without an icon leave the switch here and reach the throw. Because of this
        // default, a compiler does not warn when a new enumerator lacks a case; the gap shows only
        // at run time, when a menu asks for that kind.
        default: break;
    }
    // UpgradeName puts the readable name of the kind into the message, so the error tells which
    // kind was asked for. Throwing also means that the function has no path that ends without a
    // return value.
    throw NotImplementedError(fmt::format("Upgrade type: {}: is not yet implemented", UpgradeName(kind)));
}

// Covers the whole panel in the order in which the header declares it, which makes the two lists
// easy to compare. The private members, upgradeSprites and the three sprite lists, are included
// too; they can be named here because Describe belongs to the class.
void UiDataPanelIdleMainMenu::Describe(TypeBuilder<UiDataPanelIdleMainMenu>& type) {
    // Names the base node type first, so that the fields below are added to what the panel
    // inherits. The entries levelUp, offlineReward, reward and upgradeSprites are values and not
    // references, and rely on the nested descriptions above.
    type.Base<Ui::UiDataStorageNodePanel>()
        .Field("currencyText", &UiDataPanelIdleMainMenu::currencyText)
        .Field("currencyPrefixString", &UiDataPanelIdleMainMenu::currencyPrefixString)
        .Field("bannerSelector", &UiDataPanelIdleMainMenu::bannerSelector)
        .Field("bottomMenuList", &UiDataPanelIdleMainMenu::bottomMenuList)
        .Field("sideMenu1List", &UiDataPanelIdleMainMenu::sideMenu1List)
        .Field("sideMenu2List", &UiDataPanelIdleMainMenu::sideMenu2List)
        .Field("ornamentMenuList", &UiDataPanelIdleMainMenu::ornamentMenuList)
        .Field("worldMenuList", &UiDataPanelIdleMainMenu::worldMenuList)
        .Field("zoneMenuList", &UiDataPanelIdleMainMenu::zoneMenuList)
        .Field("menuButton", &UiDataPanelIdleMainMenu::menuButton)
        .Field("menuButtonTitle", &UiDataPanelIdleMainMenu::menuButtonTitle)
        .Field("menuButtonSubtitle", &UiDataPanelIdleMainMenu::menuButtonSubtitle)
        .Field("menuButtonIcon", &UiDataPanelIdleMainMenu::menuButtonIcon)
        .Field("menuButtonLevel", &UiDataPanelIdleMainMenu::menuButtonLevel)
        .Field("menuButtonLevelName", &UiDataPanelIdleMainMenu::menuButtonLevelName)
        .Field("menuButtonCost", &UiDataPanelIdleMainMenu::menuButtonCost)
        .Field("menuButtonSelector", &UiDataPanelIdleMainMenu::menuButtonSelector)
        .Field("menuButtonUnlockLevel", &UiDataPanelIdleMainMenu::menuButtonUnlockLevel)
        .Field("menuButtonEnable", &UiDataPanelIdleMainMenu::menuButtonEnable)
        .Field("menuButtonPressEffect", &UiDataPanelIdleMainMenu::menuButtonPressEffect)
        .Field("topRightSelector", &UiDataPanelIdleMainMenu::topRightSelector)
        .Field("multiplierAdvertButton", &UiDataPanelIdleMainMenu::multiplierAdvertButton)
        .Field("boostAdvertButton", &UiDataPanelIdleMainMenu::boostAdvertButton)
        .Field("rewardAdvertButton", &UiDataPanelIdleMainMenu::rewardAdvertButton)
        .Field("upgradeMenu1Button", &UiDataPanelIdleMainMenu::upgradeMenu1Button)
        .Field("upgradeMenu2Button", &UiDataPanelIdleMainMenu::upgradeMenu2Button)
        .Field("ornamentsMenuButton", &UiDataPanelIdleMainMenu::ornamentsMenuButton)
        .Field("ornamentUpgradeEffectDelay", &UiDataPanelIdleMainMenu::ornamentUpgradeEffectDelay)
        .Field("worldsMenuButton", &UiDataPanelIdleMainMenu::worldsMenuButton)
        .Field("worldsMenuButtonBounce", &UiDataPanelIdleMainMenu::worldsMenuButtonBounce)
        .Field("zonesMenuButton", &UiDataPanelIdleMainMenu::zonesMenuButton)
        .Field("zonesMenuButtonBounce", &UiDataPanelIdleMainMenu::zonesMenuButtonBounce)
        .Field("settingsButton", &UiDataPanelIdleMainMenu::settingsButton)
        .Field("bounceAdvertButton", &UiDataPanelIdleMainMenu::bounceAdvertButton)
        .Field("bounceAdvertSelector", &UiDataPanelIdleMainMenu::bounceAdvertSelector)
        .Field("menuStateSelector", &UiDataPanelIdleMainMenu::menuStateSelector)
        .Field("closeMenuButton", &UiDataPanelIdleMainMenu::closeMenuButton)
        .Field("multiplierAdvertLayoutElement", &UiDataPanelIdleMainMenu::multiplierAdvertLayoutElement)
        .Field("multiplierAdvertRewardText", &UiDataPanelIdleMainMenu::multiplierAdvertRewardText)
        .Field("multiplierAdvertTimerRewardText", &UiDataPanelIdleMainMenu::multiplierAdvertTimerRewardText)
        .Field("multiplierAdvertDuration", &UiDataPanelIdleMainMenu::multiplierAdvertDuration)
        .Field("multiplierTimerLayoutElement", &UiDataPanelIdleMainMenu::multiplierTimerLayoutElement)
        .Field("multiplierTimer", &UiDataPanelIdleMainMenu::multiplierTimer)
        .Field("boostAdvertLayoutElement", &UiDataPanelIdleMainMenu::boostAdvertLayoutElement)
        .Field("boostAdvertSelector", &UiDataPanelIdleMainMenu::boostAdvertSelector)
        .Field("boostProgress", &UiDataPanelIdleMainMenu::boostProgress)
        .Field("earnList", &UiDataPanelIdleMainMenu::earnList)
        .Field("earnTransform", &UiDataPanelIdleMainMenu::earnTransform)
        .Field("currencyBounce", &UiDataPanelIdleMainMenu::currencyBounce)
        .Field("crossPromotionLayoutElement", &UiDataPanelIdleMainMenu::crossPromotionLayoutElement)
        .Field("crossPromotionButton", &UiDataPanelIdleMainMenu::crossPromotionButton)
        .Field("crossPromotionVideoPlayer", &UiDataPanelIdleMainMenu::crossPromotionVideoPlayer)
        .Field("settingSelector", &UiDataPanelIdleMainMenu::settingSelector)
        .Field("soundButton", &UiDataPanelIdleMainMenu::soundButton)
        .Field("hapticButton", &UiDataPanelIdleMainMenu::hapticButton)
        .Field("gdprButton", &UiDataPanelIdleMainMenu::gdprButton)
        .Field("privacyButton", &UiDataPanelIdleMainMenu::privacyButton)
        .Field("soundEnabledSelector", &UiDataPanelIdleMainMenu::soundEnabledSelector)
        .Field("hapticEnabledSelector", &UiDataPanelIdleMainMenu::hapticEnabledSelector)
        .Field("levelUpSelector", &UiDataPanelIdleMainMenu::levelUpSelector)
        .Field("levelUpProgress", &UiDataPanelIdleMainMenu::levelUpProgress)
        .Field("levelUpButton", &UiDataPanelIdleMainMenu::levelUpButton)
        .Field("levelText", &UiDataPanelIdleMainMenu::levelText)
        .Field("levelMultiplierText", &UiDataPanelIdleMainMenu::levelMultiplierText)
        .Field("productValueText", &UiDataPanelIdleMainMenu::productValueText)
        .Field("offlineMultiplierText", &UiDataPanelIdleMainMenu::offlineMultiplierText)
        .Field("boostMultiplierText", &UiDataPanelIdleMainMenu::boostMultiplierText)
        .Field("xpBoostAnimation", &UiDataPanelIdleMainMenu::xpBoostAnimation)
        .Field("moneyBoostAnimation", &UiDataPanelIdleMainMenu::moneyBoostAnimation)
        .Field("upgradeMenu1ActiveSelector", &UiDataPanelIdleMainMenu::upgradeMenu1ActiveSelector)
        .Field("upgradeMenu2ActiveSelector", &UiDataPanelIdleMainMenu::upgradeMenu2ActiveSelector)
        .Field("ornamentsMenuActiveSelector", &UiDataPanelIdleMainMenu::ornamentsMenuActiveSelector)
        .Field("worldsMenuActiveSelector", &UiDataPanelIdleMainMenu::worldsMenuActiveSelector)
        .Field("zonesMenuActiveSelector", &UiDataPanelIdleMainMenu::zonesMenuActiveSelector)
        .Field("unlocksSelector", &UiDataPanelIdleMainMenu::unlocksSelector)
        .Field("worldSelector", &UiDataPanelIdleMainMenu::worldSelector)
        .Field("nextWorldSelector", &UiDataPanelIdleMainMenu::nextWorldSelector)
        .Field("nextWorldLevel", &UiDataPanelIdleMainMenu::nextWorldLevel)
        .Field("nextWorldName", &UiDataPanelIdleMainMenu::nextWorldName)
        .Field("genericMenu1Button", &UiDataPanelIdleMainMenu::genericMenu1Button)
        .Field("genericMenu2Button", &UiDataPanelIdleMainMenu::genericMenu2Button)
        .Field("genericMenu3Button", &UiDataPanelIdleMainMenu::genericMenu3Button)
        .Field("genericMenu4Button", &UiDataPanelIdleMainMenu::genericMenu4Button)
        .Field("levelUp", &UiDataPanelIdleMainMenu::levelUp)
        .Field("offlineReward", &UiDataPanelIdleMainMenu::offlineReward)
        .Field("reward", &UiDataPanelIdleMainMenu::reward)
        .Field("reviewDialogue", &UiDataPanelIdleMainMenu::reviewDialogue)
        .Field("reviewRateButton", &UiDataPanelIdleMainMenu::reviewRateButton)
        .Field("reviewPostponeButton", &UiDataPanelIdleMainMenu::reviewPostponeButton)
        .Field("reviewRejectButton", &UiDataPanelIdleMainMenu::reviewRejectButton)
        .Field("upgradeSprites", &UiDataPanelIdleMainMenu::upgradeSprites)
        .Field("ornamentSpriteList", &UiDataPanelIdleMainMenu::ornamentSpriteList)
        .Field("worldSpriteList", &UiDataPanelIdleMainMenu::worldSpriteList)
        .Field("zoneSpriteList", &UiDataPanelIdleMainMenu::zoneSpriteList);
}

// Searches by name, since ornaments are identified by a string and not by a position. The search
// is linear from the front, so with two entries of the same name the later one is never returned.
Ui::UiDataStorageNodeSpriteValue* UiDataPanelIdleMainMenu::GetOrnamentSprite(std::string_view id) const {
    for (const auto& sprite : ornamentSpriteList) {
        // The reference is tested before spriteName is read, so an empty slot in the list is
        // skipped and not dereferenced. The comparison is case-sensitive: with entries "lamp" and
        // "tree", the id "tree" gives the second and "Tree" matches nothing.
        if (sprite && sprite->spriteName == id) return sprite.Get();
    }
    // An unknown id is an ordinary result here, unlike a bad world or zone index, which throws.
    // Callers have to test the pointer before they use it.
    return nullptr;
}

namespace {

// Shared by the world and zone lookups so that both check the range in the same way. The argument
// what is used for the error text alone and has no effect on the lookup.
Ui::UiDataStorageNodeSpriteValue* At(const std::vector<Ref<Ui::UiDataStorageNodeSpriteValue>>& list, int index,
                                     std::string_view what) {
    // Indices count from zero. With three sprites, 0 to 2 pass, while -1 and 3 throw; with an
    // empty list, 0 throws too. The size is cast to int so that the comparison is signed: against
    // an unsigned size, -1 would turn into a huge number.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        // For example, index 5 in a list of three zones gives "No zone sprite at index 5".
        throw OutOfRangeError(fmt::format("No {} sprite at index {}", what, index));
    }
    // The cast to size_t cannot wrap, because negative values were turned away above. Just the
    // position has been checked, not whether the slot holds a sprite.
    return list[static_cast<std::size_t>(index)].Get();
}

}  // namespace

// Passes the world number on unchanged as a zero-based index, so the order of worldSpriteList
// decides which sprite a world gets.
Ui::UiDataStorageNodeSpriteValue* UiDataPanelIdleMainMenu::GetWorldSprite(int world) const {
    return At(worldSpriteList, world, "world");
}

// Works like GetWorldSprite on a list of its own. The number is a position in zoneSpriteList as a
// whole; no world is taken into account.
Ui::UiDataStorageNodeSpriteValue* UiDataPanelIdleMainMenu::GetZoneSprite(int zone) const {
    return At(zoneSpriteList, zone, "zone");
}

// The bank layout is described as a panel in its own right and not as a part of
// UiDataPanelIdleMainMenu. Both have a currencyPrefixString, but these are separate members on
// separate root nodes, and setting one leaves the other alone.
void UiDataPanelIdleMainMenuExperiment::Describe(TypeBuilder<UiDataPanelIdleMainMenuExperiment>& type) {
    using E = UiDataPanelIdleMainMenuExperiment;
    // The alias E only shortens the member pointers; the described type is still the full class.
    type.Base<Ui::UiDataStorageNodePanel>()
        .Field("currencyPrefixString", &E::currencyPrefixString)
        .Field("experimentSelector", &E::experimentSelector)
        .Field("bankCurrencyText", &E::bankCurrencyText)
        .Field("bankRewardMultipier", &E::bankRewardMultipier)
        .Field("bankButton", &E::bankButton)
        .Field("bankCollectButton", &E::bankCollectButton)
        .Field("bankCollectRewardedButton", &E::bankCollectRewardedButton)
        .Field("bankRewardedCurrencyText", &E::bankRewardedCurrencyText)
        .Field("bankCollectBounce", &E::bankCollectBounce)
        .Field("bankCollectCoins", &E::bankCollectCoins)
        .Field("bankCollectCoinsDelay", &E::bankCollectCoinsDelay);
}

// Has to run before anything that depends on these types being registered. Nothing in this code
// calls it by itself, for example through a static initialiser, so start-up code must do so.
void RegisterMainMenuPanelData() {
    // Lists the seven small node types and the two panels. Menu and UpgradeSprites are left out,
    // as they are not nodes and exist only inside the main panel. A new node class declared in the
    // header has to be added to this list by hand.
    Register<UiDataStorageNodeSelectorIdleMenu, UiDataStorageNodeSelectorIdleMenuState,
             UiDataStorageNodeSelectorIdleSettings, UiDataStorageNodeSelectorIdleUnlock,
             UiDataStorageNodeSelectorIdleUnlocksType, UiDataStorageNodeSelectorTimedAdvert,
             UiDataStorageNodeIdleRandomRewardAdvert, UiDataPanelIdleMainMenu, UiDataPanelIdleMainMenuExperiment>();
}

}  // namespace Template
