/*
 * Declares the node data of the idle main menu: small selector types that each bind an enumeration
 * to a node, and two root panels that refer to the nodes the menu code works on. The panels hold
 * references and offer sprite lookups, but no menu logic. MainMenuPanel reaches the main panel
 * through PanelData() and switches, fills or collapses the nodes found there. A reference may be
 * empty, and the offer code tests each one before use, so a layout can leave out nodes. The static
 * Describe functions list the members by name and must be kept in step with the declarations.
 */
#pragma once

#include <vector>

#include "idle/idle_identifiers.h"
#include "idle/main_menu/menu_states.h"
#include "idle/storage/meta_data_storage_idle.h"
#include "template/ui/bounce.h"
#include "template/ui/template_panel_data.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/media_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/prefab_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/time_nodes.h"
#include "ui/model/nodes/transform_nodes.h"

namespace Template {

namespace Ui = Kelvane::Ui;

/// The top-right button groups of the main menu.
class UiDataStorageNodeSelectorIdleMenu final : public Ui::UiDataStorageNodeSelectorBitmaskEnumeration<MenuLayout> {};
/// The main menu's menu-state machine.
class UiDataStorageNodeSelectorIdleMenuState final : public Ui::UiDataStorageNodeSelectorEnumeration<MenuState> {};
/// The rows of the settings dialogue.
class UiDataStorageNodeSelectorIdleSettings final
    : public Ui::UiDataStorageNodeSelectorBitmaskEnumeration<SettingsLayout> {};

// The underlying type is fixed at 32 bits and the values run from 0 for Locked to 2 for Unlocked.
// Inserting a state in the middle would shift the numbers of those after it.
enum class IdleUnlockState : std::int32_t { Locked, Purchase, Unlocked };
// Boost.Describe knows just the enumerators listed here. A state added to the enum but not to this
// line would compile, yet be missing wherever the states are looked up through the description.
BOOST_DESCRIBE_ENUM(IdleUnlockState, Locked, Purchase, Unlocked)

/// The lock badge of a list button: locked, for sale, or open.
class UiDataStorageNodeSelectorIdleUnlock final : public Ui::UiDataStorageNodeSelectorEnumeration<IdleUnlockState> {
public:
    using State = IdleUnlockState;
};
/// The kind of thing that an unlock offer opens.
class UiDataStorageNodeSelectorIdleUnlocksType final
    : public Ui::UiDataStorageNodeSelectorEnumeration<MetaDataStorageIdleUnlocks::UnlocksType> {};
/// Which boost the boost offer is for.
class UiDataStorageNodeSelectorTimedAdvert final
    : public Ui::UiDataStorageNodeSelectorEnumeration<MetaDataStorageIdleBoostOpportunity::Type> {};
/// The node that the random reward bubble's populator binds to; it holds nothing.
class UiDataStorageNodeIdleRandomRewardAdvert final : public Ui::UiDataStorageNode {};

/// The root node of the main menu "uiscene_idle": a reference to every other node the panel's code reaches. Fields
/// that no code reads are kept for the authored layout.
class UiDataPanelIdleMainMenu final : public Ui::UiDataStorageNodePanel {
public:
    /// The nodes of one paying dialogue: collect, watch an advert for more, the amount, and the collect effect with
    /// the seconds it plays before the dialogue closes.
    struct Menu {
        // Has to name each member below; one that is declared but not listed stays unknown to the
        // type system.
        static void Describe(TypeBuilder<Menu>& type);

        // These references belong to one dialogue. As the panel holds three Menu values,
        // levelUp.collectButton and reward.collectButton are separate references that can point to
        // different nodes.
        Ref<Ui::UiDataStorageNodeButton> collectButton;
        Ref<Ui::UiDataStorageNodeButton> multiplierButton;
        Ref<Ui::UiDataStorageNodeNumberText> rewardText;
        Ref<Ui::UiDataStorageNodeParticlePrefab> collectEffect;
        // The delay is a value node and not a constant, so it comes with the panel's data and can
        // differ between the three dialogues.
        Ref<Ui::UiDataStorageNodeFloatValue> collectEffectDelay;
    };

    /// An icon per upgrade kind that the menus show.
    class UpgradeSprites {
    public:
        // A separate description is needed because the panel embeds this class by value.
        static void Describe(TypeBuilder<UpgradeSprites>& type);
        /// `NotImplementedError` for the gate, class and third-input kinds, which have no icon.
        Ui::UiDataStorageNodeSpriteValue* GetSprite(IdleUpgrade kind) const;

    private:
        // Kept private so that a sprite is picked through GetSprite alone, which throws for a kind
        // it does not cover. Supporting another kind takes three edits: a reference here, a Field
        // line in Describe and a case in GetSprite.
        Ref<Ui::UiDataStorageNodeSpriteValue> inputRateSprite, inputCapacity1Sprite, inputCapacity2Sprite,
            productSprite, processingRateSprite, processingCapacity1Sprite, processingCapacity2Sprite, outputRateSprite,
            outputCapacity1Sprite, outputCapacity2Sprite, deliveryRateSprite, deliveryCapacity1Sprite,
            deliveryCapacity2Sprite;
    };

    // Being a member, it can also describe the private sprite lists at the end of the class.
    static void Describe(TypeBuilder<UiDataPanelIdleMainMenu>& type);

    // Forwards to the private sprite set, so an upgrade kind without an icon throws from here as
    // well.
    Ui::UiDataStorageNodeSpriteValue* GetUpgradeSprite(IdleUpgrade kind) const {
        return upgradeSprites.GetSprite(kind);
    }
    /// The first whose sprite name is exactly the id, or null.
    Ui::UiDataStorageNodeSpriteValue* GetOrnamentSprite(std::string_view id) const;
    /// `OutOfRangeError` outside the list.
    Ui::UiDataStorageNodeSpriteValue* GetWorldSprite(int world) const;
    // Follows the same zero-based rule as GetWorldSprite: with four zone sprites, 0 to 3 are valid
    // and 4 throws.
    Ui::UiDataStorageNodeSpriteValue* GetZoneSprite(int zone) const;

    Ref<Ui::UiDataStorageNodeNumberCountText> currencyText;
    Ref<Ui::UiDataStorageNodeStringValue> currencyPrefixString;
    Ref<Ui::UiDataStorageNodeSelectorToggle> bannerSelector;
    Ref<Ui::UiDataStorageNodeList> bottomMenuList;
    Ref<Ui::UiDataStorageNodeList> sideMenu1List;
    Ref<Ui::UiDataStorageNodeList> sideMenu2List;
    Ref<Ui::UiDataStorageNodeList> ornamentMenuList;
    Ref<Ui::UiDataStorageNodeList> worldMenuList;
    Ref<Ui::UiDataStorageNodeList> zoneMenuList;
    Ref<Ui::UiDataStorageNodeButton> menuButton;
    Ref<Ui::UiDataStorageNodeText> menuButtonTitle;
    Ref<Ui::UiDataStorageNodeText> menuButtonSubtitle;
    Ref<Ui::UiDataStorageNodeImage> menuButtonIcon;
    Ref<Ui::UiDataStorageNodeNumberText> menuButtonLevel;
    Ref<Ui::UiDataStorageNodeText> menuButtonLevelName;
    Ref<Ui::UiDataStorageNodeNumberText> menuButtonCost;
    // Uses the three-state IdleUnlockState and not a toggle, since a button that is for sale
    // differs from both a locked and an open one.
    Ref<UiDataStorageNodeSelectorIdleUnlock> menuButtonSelector;
    Ref<Ui::UiDataStorageNodeNumberText> menuButtonUnlockLevel;
    Ref<Ui::UiDataStorageNodeEnable> menuButtonEnable;
    Ref<Ui::UiDataStorageNodeParticlePrefab> menuButtonPressEffect;
    Ref<UiDataStorageNodeSelectorIdleMenu> topRightSelector;
    // The three advert buttons belong to offers that come and go separately. Accepting one offer
    // hides that offer alone.
    Ref<Ui::UiDataStorageNodeButton> multiplierAdvertButton;
    Ref<Ui::UiDataStorageNodeButton> boostAdvertButton;
    Ref<Ui::UiDataStorageNodeButton> rewardAdvertButton;
    Ref<Ui::UiDataStorageNodeButton> upgradeMenu1Button;
    Ref<Ui::UiDataStorageNodeButton> upgradeMenu2Button;
    Ref<Ui::UiDataStorageNodeButton> ornamentsMenuButton;
    Ref<Ui::UiDataStorageNodeFloatValue> ornamentUpgradeEffectDelay;
    Ref<Ui::UiDataStorageNodeButton> worldsMenuButton;
    Ref<UiDataStorageNodeBounce> worldsMenuButtonBounce;
    Ref<Ui::UiDataStorageNodeButton> zonesMenuButton;
    Ref<UiDataStorageNodeBounce> zonesMenuButtonBounce;
    Ref<Ui::UiDataStorageNodeButton> settingsButton;
    // EnableRandomAdvert sets its press state together with bounceAdvertSelector below. The two
    // part only near the end of the offer, when the selector is switched off first and the button
    // is left as it was.
    Ref<Ui::UiDataStorageNodeButton> bounceAdvertButton;
    Ref<Ui::UiDataStorageNodeSelectorToggle> bounceAdvertSelector;
    Ref<UiDataStorageNodeSelectorIdleMenuState> menuStateSelector;
    Ref<Ui::UiDataStorageNodeButton> closeMenuButton;
    // Expanded while a multiplier is on offer, and collapsed when the offer is accepted or
    // revoked.
    Ref<Ui::UiDataStorageNodeResizableLayoutElement> multiplierAdvertLayoutElement;
    Ref<Ui::UiDataStorageNodeNumberText> multiplierAdvertRewardText;
    Ref<Ui::UiDataStorageNodeNumberText> multiplierAdvertTimerRewardText;
    // Shows the duration that the offer promises. The time left of a running multiplier is in
    // multiplierTimer, which gets an end time and not a duration.
    Ref<Ui::UiDataStorageNodeTimer> multiplierAdvertDuration;
    // Separate from multiplierAdvertLayoutElement, so the countdown can stay open after the offer
    // has collapsed. It closes when the multiplier completes.
    Ref<Ui::UiDataStorageNodeResizableLayoutElement> multiplierTimerLayoutElement;
    Ref<Ui::UiDataStorageNodeTimer> multiplierTimer;
    Ref<Ui::UiDataStorageNodeResizableLayoutElement> boostAdvertLayoutElement;
    Ref<UiDataStorageNodeSelectorTimedAdvert> boostAdvertSelector;
    // Set back to zero both when a boost is offered and when it is activated, then driven by the
    // progress calls.
    Ref<Ui::UiDataStorageNodeProgress> boostProgress;
    Ref<Ui::UiDataStorageNodeList> earnList;
    Ref<Ui::UiDataStorageNodeTransform> earnTransform;
    Ref<UiDataStorageNodeBounce> currencyBounce;
    // Its resize event drives the end of a cross-promotion: the clip is released once this element
    // reports that it has collapsed, and not when the collapse is requested.
    Ref<Ui::UiDataStorageNodeResizableLayoutElement> crossPromotionLayoutElement;
    Ref<Ui::UiDataStorageNodeButton> crossPromotionButton;
    // Plays from either a loaded clip or a cached address. As long as one of them is set, the
    // promotion counts as assigned and another is not accepted.
    Ref<Ui::UiDataStorageNodeVideoPlayer> crossPromotionVideoPlayer;
    Ref<UiDataStorageNodeSelectorIdleSettings> settingSelector;
    Ref<Ui::UiDataStorageNodeButton> soundButton;
    Ref<Ui::UiDataStorageNodeButton> hapticButton;
    Ref<Ui::UiDataStorageNodeButton> gdprButton;
    Ref<Ui::UiDataStorageNodeButton> privacyButton;
    Ref<Ui::UiDataStorageNodeSelectorToggle> soundEnabledSelector;
    Ref<Ui::UiDataStorageNodeSelectorToggle> hapticEnabledSelector;
    Ref<Ui::UiDataStorageNodeSelectorToggle> levelUpSelector;
    Ref<Ui::UiDataStorageNodeProgress> levelUpProgress;
    Ref<Ui::UiDataStorageNodeButton> levelUpButton;
    Ref<Ui::UiDataStorageNodeNumberText> levelText;
    Ref<Ui::UiDataStorageNodeNumberText> levelMultiplierText;
    Ref<Ui::UiDataStorageNodeNumberText> productValueText;
    Ref<Ui::UiDataStorageNodeNumberText> offlineMultiplierText;
    // Filled when a boost is offered, from the multiplier of that offer.
    Ref<Ui::UiDataStorageNodeNumberText> boostMultiplierText;
    // This and moneyBoostAnimation serve the XP and Income boosts. A Speed boost has no animation
    // here.
    Ref<Ui::UiDataStorageNodeAnimate> xpBoostAnimation;
    Ref<Ui::UiDataStorageNodeAnimate> moneyBoostAnimation;
    Ref<Ui::UiDataStorageNodeSelectorToggle> upgradeMenu1ActiveSelector;
    Ref<Ui::UiDataStorageNodeSelectorToggle> upgradeMenu2ActiveSelector;
    Ref<Ui::UiDataStorageNodeSelectorToggle> ornamentsMenuActiveSelector;
    Ref<Ui::UiDataStorageNodeSelectorToggle> worldsMenuActiveSelector;
    Ref<Ui::UiDataStorageNodeSelectorToggle> zonesMenuActiveSelector;
    Ref<UiDataStorageNodeSelectorIdleUnlocksType> unlocksSelector;
    Ref<Ui::UiDataStorageNodeSelectorIndex> worldSelector;
    Ref<Ui::UiDataStorageNodeSelectorIndex> nextWorldSelector;
    Ref<Ui::UiDataStorageNodeNumberText> nextWorldLevel;
    Ref<Ui::UiDataStorageNodeText> nextWorldName;
    Ref<Ui::UiDataStorageNodeButton> genericMenu1Button;
    Ref<Ui::UiDataStorageNodeButton> genericMenu2Button;
    Ref<Ui::UiDataStorageNodeButton> genericMenu3Button;
    Ref<Ui::UiDataStorageNodeButton> genericMenu4Button;
    // Held by value, so these three dialogues exist for as long as the panel does; only the nodes
    // inside them can be absent.
    Menu levelUp;
    Menu offlineReward;
    Menu reward;
    /// The store-review prompt, shown over everything: rate, later, or never.
    Ref<Ui::UiDataStorageNodeEnable> reviewDialogue;
    Ref<Ui::UiDataStorageNodeButton> reviewRateButton;
    Ref<Ui::UiDataStorageNodeButton> reviewPostponeButton;
    Ref<Ui::UiDataStorageNodeButton> reviewRejectButton;

private:
    // Read through GetUpgradeSprite, which keeps the error for unknown kinds in one place.
    UpgradeSprites upgradeSprites;
    // Uses the named sprite type because GetOrnamentSprite matches on spriteName. The order
    // matters just where two entries share a name.
    std::vector<Ref<UiDataStorageNodeNamedSpriteValue>> ornamentSpriteList;
    // Here the position is the key. Moving an entry, or removing one from the middle, gives other
    // worlds different sprites without any error; zoneSpriteList follows the same rule.
    std::vector<Ref<Ui::UiDataStorageNodeSpriteValue>> worldSpriteList;
    std::vector<Ref<Ui::UiDataStorageNodeSpriteValue>> zoneSpriteList;
};

/// The root node of the bank layout, the main menu's second set of nodes. Its data is required even while the bank is
/// off.
class UiDataPanelIdleMainMenuExperiment final : public Ui::UiDataStorageNodePanel {
public:
    // Describes this panel alone. It derives from UiDataStorageNodePanel and not from the main
    // panel, so no members are shared between the two.
    static void Describe(TypeBuilder<UiDataPanelIdleMainMenuExperiment>& type);

    Ref<Ui::UiDataStorageNodeStringValue> currencyPrefixString;
    Ref<Ui::UiDataStorageNodeSelectorToggle> experimentSelector;
    Ref<Ui::UiDataStorageNodeNumberCountText> bankCurrencyText;
    Ref<Ui::UiDataStorageNodeNumberText> bankRewardMultipier;
    Ref<Ui::UiDataStorageNodeButton> bankButton;
    Ref<Ui::UiDataStorageNodeButton> bankCollectButton;
    Ref<Ui::UiDataStorageNodeButton> bankCollectRewardedButton;
    Ref<Ui::UiDataStorageNodeNumberText> bankRewardedCurrencyText;
    Ref<UiDataStorageNodeBounce> bankCollectBounce;
    Ref<Ui::UiDataStorageNodeParticlePrefab> bankCollectCoins;
    Ref<Ui::UiDataStorageNodeFloatValue> bankCollectCoinsDelay;
};

// Registers the node types declared above and must be called explicitly.
void RegisterMainMenuPanelData();

}  // namespace Template
