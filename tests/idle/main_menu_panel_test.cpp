/*
 * Loads the main menu panel over an inline economy and inline interface nodes, then presses its
 * buttons and raises the game manager's events to see what the panel shows and what the economy
 * pays. `Open` writes the assets, starts the managers and waits for the panel, so it comes first
 * in a test that needs one. Most checks read the data nodes rather than anything drawn. Credits
 * are followed from the deferred amount, through the collect button, to the balance, and waits of
 * 0.6 seconds outlast the 0.5 second delay before a dialogue closes.
 */
#include "idle/main_menu/main_menu_panel.h"

#include "data/preferences/preference_store_helper.h"
#include "engine/platform/uri.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/web_view_host.h"
#include "engine/scene/application.h"
#include "engine/scene/settings.h"
#include "idle/idle_test.h"
#include "support/recording_opener.h"
#include "ui/model/ui_manager.h"

namespace Template::Testing {
namespace {

using namespace Kelvane::Ui;
using ::Testing::Fails;
using State = MenuState;

/// Two worlds, the second from level 2, two zones, one ornament and three levels.
constexpr std::string_view MenuEconomy = R"(!MetaDataStorageIdleAsset
rows:
  globals: !MetaDataStorageIdleGlobals
    { cycleTime: 4, levelUpValueTime: 8, minimumOfflineTime: 60, maximumManagedOfflineTime: 3600,
      levelUpAdvertMultiplier: 3, offlineAdvertMultiplier: 2 }
  first: !MetaDataStorageIdleWorld { world: First, initialCurrency: 100, currencyPrefix: "$" }
  second: !MetaDataStorageIdleWorld { world: Second, unlockLevel: 2, initialCurrency: 7, currencyPrefix: "£" }
  zone0: !MetaDataStorageIdleZone {}
  zone1: !MetaDataStorageIdleZone { cost: 500, unlockLevel: 1 }
  level0: !MetaDataStorageIdleLevelUp { xp: 5, reward: 40 }
  level1: !MetaDataStorageIdleLevelUp { xp: 10, reward: 60 }
  level2: !MetaDataStorageIdleLevelUp { xp: 20, reward: 90 }
  dojo: !MetaDataStorageIdleAreasModifier { areaId: Area_Dojo, cost: 0, processingCapacity1Max: 2, processingCapacity2Max: 2 }
  p0: !MetaDataStorageIdleProduct { cost: 10, display: 1, value: 3, lastMilestone: 1, nextMilestone: 2 }
  r0: !MetaDataStorageIdleProcessingRate { cost: 15, multiplier: 1, time: 2 }
  flag: !MetaDataStorageIdleOrnament
    { id: flag, world: 0, unlockLevel: 1, modify: Product, upgradeList: [{ cost: 10, modifyMultiplier: 1 }, { cost: 20, modifyMultiplier: 2 }] }
  multiplier: !MetaDataStorageIdleMultiplierOpportunity { id: 0, multiplier: 2, duration: 60, offerDuration: 30 }
)";

/// The panel's nodes, with a dialogue of each kind, the three lists and the offers; the bank's in a second set.
constexpr std::string_view MenuNodes = R"(!UiDataStorageAsset
rows:
  root: !PanelIdleMainMenu
    currencyText: currency
    currencyPrefixString: prefix
    currencyBounce: currencyBounce
    menuStateSelector: state
    topRightSelector: topRight
    closeMenuButton: close
    settingsButton: settings
    levelUpButton: level
    levelText: levelText
    levelUpSelector: levelReady
    levelUpProgress: levelProgress
    levelMultiplierText: levelMultiplier
    worldsMenuButton: worlds
    worldsMenuActiveSelector: worldsMark
    worldsMenuButtonBounce: worldsBounce
    zonesMenuButton: zones
    ornamentMenuList: ornamentList
    worldMenuList: worldList
    zoneMenuList: zoneList
    menuButton: rowButton
    menuButtonTitle: rowTitle
    menuButtonIcon: rowIcon
    menuButtonLevel: rowLevel
    menuButtonCost: rowCost
    menuButtonSelector: rowBadge
    menuButtonUnlockLevel: rowUnlock
    menuButtonEnable: rowEnable
    earnList: earnList
    settingSelector: settingRows
    soundButton: sound
    hapticButton: haptic
    soundEnabledSelector: soundOn
    hapticEnabledSelector: hapticOn
    multiplierAdvertButton: multiplier
    multiplierAdvertLayoutElement: multiplierSlot
    multiplierAdvertRewardText: multiplierValue
    multiplierTimerLayoutElement: multiplierTimerSlot
    multiplierTimer: multiplierTimer
    bounceAdvertButton: bubble
    bounceAdvertSelector: bubbleAttention
    crossPromotionLayoutElement: promotionSlot
    crossPromotionButton: promotion
    crossPromotionVideoPlayer: promotionVideo
    reviewDialogue: review
    reviewRateButton: rate
    reviewRejectButton: never
    worldSpriteList: [worldSprite, worldSprite]
    zoneSpriteList: [worldSprite, worldSprite]
    levelUp: { collectButton: levelCollect, multiplierButton: levelAdvert, rewardText: levelReward, collectEffectDelay: delay }
    offlineReward: { collectButton: offlineCollect, rewardText: offlineReward, collectEffectDelay: delay }
    reward: { collectButton: rewardCollect, rewardText: rewardAmount, collectEffectDelay: delay }
  currency: !NumberCountText { animateCountDataStorage: currencyCount }
  currencyCount: !Animate {}
  currencyBounce: !Bounce {}
  prefix: !StringValue "?"
  state: !SelectorIdleMenuState {}
  topRight: !SelectorIdleMenu {}
  close: !Button {}
  settings: !Button {}
  level: !Button {}
  levelText: !NumberText {}
  levelReady: !SelectorToggle {}
  levelProgress: !Progress {}
  levelMultiplier: !NumberText {}
  levelCollect: !Button {}
  levelAdvert: !Button {}
  levelReward: !NumberText {}
  offlineCollect: !Button {}
  offlineReward: !NumberText {}
  rewardCollect: !Button {}
  rewardAmount: !NumberText {}
  delay: !FloatValue 0.5
  worlds: !Button {}
  worldsMark: !SelectorToggle {}
  worldsBounce: !Bounce { animation: Default }
  zones: !Button {}
  ornamentList: !List { element: row }
  worldList: !List { element: row }
  zoneList: !List { element: row }
  row: !Cell { components: [rowButton, rowTitle, rowIcon, rowLevel, rowCost, rowBadge, rowUnlock, rowEnable] }
  rowButton: !Button {}
  rowTitle: !Text {}
  rowIcon: !Image {}
  rowLevel: !NumberText {}
  rowCost: !NumberText {}
  rowBadge: !SelectorIdleUnlock {}
  rowUnlock: !NumberText {}
  rowEnable: !Enable {}
  worldSprite: !SpriteValue { used: false }
  earnList: !List { element: coin }
  coin: !Transform {}
  settingRows: !SelectorIdleSettings {}
  sound: !Button {}
  haptic: !Button {}
  soundOn: !SelectorToggle {}
  hapticOn: !SelectorToggle {}
  multiplier: !Button {}
  multiplierSlot: !ResizableLayoutElement {}
  multiplierValue: !NumberText { valueRoundingOption: None }
  multiplierTimerSlot: !ResizableLayoutElement {}
  multiplierTimer: !Timer {}
  bubble: !Button {}
  bubbleAttention: !SelectorToggle { state: Off }
  promotionSlot: !ResizableLayoutElement {}
  promotion: !Button {}
  promotionVideo: !VideoPlayer {}
  review: !Enable { enabledSelf: false }
  rate: !Button {}
  never: !Button {}
)";

// A second set of nodes with its own root, reached through `ExperimentPanelData`. It repeats the
// prefix and delay rows because its references are written against its own rows.
constexpr std::string_view BankNodes = R"(!UiDataStorageAsset
rows:
  root: !PanelIdleMainMenuExperiment
    { currencyPrefixString: prefix, experimentSelector: on, bankButton: bank, bankCollectButton: bankCollect,
      bankCollectRewardedButton: bankAdvert, bankCurrencyText: bankBalance, bankCollectCoinsDelay: delay }
  prefix: !StringValue "?"
  on: !SelectorToggle {}
  bank: !Button {}
  bankCollect: !Button {}
  bankAdvert: !Button {}
  bankBalance: !NumberCountText { animateCountDataStorage: bankCount }
  bankCount: !Animate {}
  delay: !FloatValue 0.5
)";

// The panel takes its main nodes from its own object and the bank's from the child named Bank. The
// names here must match the children below, and the storage paths the files that `Open` adds.
constexpr std::string_view MenuScene = R"(
name: Idle
components:
  UiPanel: { dataStorage: ., eventSystem: Events, secondaryDataStorageList: [Bank] }
  UiDataStorage: tests/menu_nodes
children:
  - { name: Events, components: { EventSystem: {} } }
  - { name: Bank, components: { UiDataStorage: tests/bank_nodes } }
)";

/// The economy above with its main menu loaded over the test panel, as the start-up would load it.
class MainMenuTest : public IdleTest {
protected:
    // Builds the whole menu and returns it once loaded. It can be called again after a restart,
    // when it replaces `storage` and `manager` with those of the new run.
    MainMenuPanel& Open() {
        AddFile("tests/menu_economy.yaml", std::string(MenuEconomy));
        AddFile("tests/menu_nodes.yaml", std::string(MenuNodes));
        AddFile("tests/bank_nodes.yaml", std::string(BankNodes));
        AddFile("uiscene_idle.yaml", std::string(MenuScene));
        // Built before the scene starts, because the callback below dereferences `storage`.
        storage = Build("name: Economy\ncomponents: { MetaDataStorageIdle: tests/menu_economy }")
                      .GetComponent<MetaDataStorageIdle>();
        // Not done through `Start`, which acquires no `UiManager`. The callback also stores
        // `manager`, which the wait below depends on.
        StartSceneWithAssets("academy", "", [this](SceneInitialiser& acquirer) {
            acquirer.AcquireManager<UiManager>();
            manager = &acquirer.AcquireManager<TestIdleManager>();
            manager->SetOpportunityManager(&acquirer.AcquireManager<IdleTemplateOpportunityManager>());
            manager->SetupData(*storage);
        });
        // The panel arrives some steps after the scene has started, so this steps until the
        // manager has it, within a limit of 1.
        EXPECT_TRUE(StepUntil([&] { return manager->GetMainMenuPanel() != nullptr; }, 1));
        return Require(manager->GetMainMenuPanel());
    }

    // Looked up on each call rather than kept, so it follows the panel of the current run after a
    // restart.
    UiDataPanelIdleMainMenu& Data() { return Require(manager->GetMainMenuPanel()).PanelData(); }
    // Calls the button's press handler directly, with no pointer event, then steps once so that
    // the results can be checked straight away.
    void Press(const Ref<UiDataStorageNodeButton>& button) {
        Require(button.Get()).OnPressed(nullptr);
        Step();
    }
    double Shown(const Ref<UiDataStorageNodeNumberText>& text) { return Require(text.Get()).Number(); }
    // Gives exactly the experience the current level asks for. That makes a level-up ready but
    // does not perform it.
    void FillXp() { manager->SetXp(manager->LevelUpXp()); }

    TestIdleManager* manager = nullptr;
};

TEST_F(MainMenuTest, SetsUpTheReadOutsAndTheTopRightGroupsFromTheEconomy) {
    MainMenuPanel& panel = Open();
    EXPECT_EQ(panel.CurrentMenuState(), State::None);
    // The first world's initial currency, with its prefix replacing the "?" authored in the node.
    EXPECT_EQ(Shown(Data().currencyText), 100);
    EXPECT_EQ(Data().currencyPrefixString->AssignedValue(), "$");
    // Levels count from 0 in the economy and from 1 on screen.
    EXPECT_EQ(Shown(Data().levelText), 1);
    // Two worlds, an ornament and two zones; no side lists in this economy.
    EXPECT_EQ(Data().topRightSelector->CurrentStateString(), "Ornaments|Worlds|Zones");
    EXPECT_EQ(Data().settingSelector->CurrentStateString(), "Haptic|Privacy");
    ASSERT_EQ(panel.WorldButtons().size(), 2u);
    EXPECT_EQ(panel.ZoneButtons().size(), 2u);
    // An assertion, not an expectation, because the first button is indexed next.
    ASSERT_EQ(panel.OrnamentButtons().size(), 1u);
    // The ornament opens at level 1, shown as 2.
    EXPECT_EQ(panel.OrnamentButtons()[0]
                  ->Cell()
                  .FindNode<UiDataStorageNodeNumberText>(Data().menuButtonUnlockLevel.Get())
                  ->Number(),
              2);
}

// Entrance is known with or without its capital, while Management and Classes are matched only as
// capitalised. Everything else, "management" included, falls to the second generic menu.
TEST_F(MainMenuTest, MapsTheGamesPanelRequestsOntoTheGenericMenus) {
    const std::pair<std::string_view, State> cases[] = {
        {"Entrance", State::Generic3},  {"entrance", State::Generic3},   {"Area_Dojo", State::Generic2},
        {"area_dojo", State::Generic2}, {"Management", State::Generic1}, {"management", State::Generic2},
        {"Classes", State::Generic4},   {"classes", State::Generic2},    {"Fountain", State::Generic2},
    };
    // The mapping is static, so it is checked before any panel exists.
    for (const auto& [request, state] : cases) EXPECT_EQ(MainMenuPanel::UpgradePanelState(request), state) << request;

    MainMenuPanel& panel = Open();
    manager->OpenUpgradePanel("Management");
    EXPECT_EQ(panel.CurrentMenuState(), State::Generic1);
    manager->CloseGenericMenu();
    EXPECT_EQ(panel.CurrentMenuState(), State::None);
    Press(Data().settingsButton);
    // Closing the generic menu must leave other menus alone: Settings stays open until its own
    // close button is pressed.
    manager->CloseGenericMenu();
    EXPECT_EQ(panel.CurrentMenuState(), State::Settings);
    Press(Data().closeMenuButton);
    EXPECT_EQ(panel.CurrentMenuState(), State::None);
}

TEST_F(MainMenuTest, TheLevelDialogueOpensOnlyOverALevelUpAndCollectsItOnceHoweverOftenItIsReopened) {
    MainMenuPanel& panel = Open();
    // Without enough experience there is no level-up to collect, so the press opens nothing.
    Press(Data().levelUpButton);
    EXPECT_EQ(panel.CurrentMenuState(), State::None);

    FillXp();
    EXPECT_EQ(Data().levelUpSelector->CurrentState(), ToggleState::On);
    Press(Data().levelUpButton);
    EXPECT_EQ(panel.CurrentMenuState(), State::LevelUp1);
    // The first level's reward of 40 and, beside it, the advert multiple of 3 from the globals.
    EXPECT_EQ(Shown(Data().levelUp.rewardText), 40);
    EXPECT_EQ(Shown(Data().levelMultiplierText), 3);
    // Closed and opened again: one set of handlers, so one level-up.
    Press(Data().closeMenuButton);
    Press(Data().levelUpButton);
    Press(Data().levelUp.collectButton);
    EXPECT_EQ(manager->Level(), 1);
    // The starting 100 plus one reward of 40. A second handler left by the reopening would show
    // here or in the level.
    EXPECT_EQ(manager->Currency(), 140);
    // The read-outs follow the level-up itself, with no experience gained.
    EXPECT_EQ(Shown(Data().levelText), 2);
    EXPECT_EQ(Data().levelUpSelector->CurrentState(), ToggleState::Off);
    // Collecting pays at once, but the dialogue stays for its 0.5 second delay while the coins
    // fly.
    Wait(0.6);
    EXPECT_EQ(panel.CurrentMenuState(), State::None);
    // Pressing collect again on the closed dialogue does nothing.
    Press(Data().levelUp.collectButton);
    EXPECT_EQ(manager->Level(), 1);
}

// Follows the advert's side of the level dialogue: the advert completes the level-up and moves on
// to a second dialogue, while the money stays deferred until the player collects it there.
TEST_F(MainMenuTest, TheLevelAdvertPaysItsMultipleOnlyWhenCollected) {
    MainMenuPanel& panel = Open();
    FillXp();
    Press(Data().levelUpButton);
    Press(Data().levelUp.multiplierButton);
    Wait(1.6);  // The advert.
    EXPECT_EQ(panel.CurrentMenuState(), State::LevelUp2);
    EXPECT_EQ(manager->Level(), 1);
    // The reward of 40 times the advert multiple of 3.
    EXPECT_EQ(Shown(Data().levelUp.rewardText), 120);
    // The level has already gone up, but the 120 is held as deferred currency and the balance is
    // untouched. Collecting turns 100 into 220.
    EXPECT_EQ(manager->Currency(), 100);
    EXPECT_EQ(manager->DeferredCurrency(), 120);
    Press(Data().levelUp.collectButton);
    EXPECT_EQ(manager->Currency(), 220);
    Wait(0.6);
    EXPECT_EQ(panel.CurrentMenuState(), State::None);
    // The plain collect of the first dialogue is gone with it.
    Press(Data().levelUp.collectButton);
    // A leftover handler from the first dialogue would have added another plain reward.
    EXPECT_EQ(manager->Currency(), 220);
}

// The experience is filled before the restart and nothing is gained after it, so the panel has to
// read the waiting level-up while setting itself up and cannot rely on a change event.
TEST_F(MainMenuTest, ShowsTheLevelUpThatARestartFindsWaiting) {
    Open();
    FillXp();
    Restart();
    // The types are registered again after the restart, as in `RestartWith`. That helper is not
    // used because it would start the economy without the menu.
    RegisterIdleTypes();
    Register<TestIdleManager, TestSceneInitialiser>();
    Open();
    EXPECT_EQ(Data().levelUpSelector->CurrentState(), ToggleState::On);
    EXPECT_FLOAT_EQ(Data().levelUpProgress->Progress(), 1);
}

TEST_F(MainMenuTest, TheBankDialogueCollectsOnceHoweverOftenItIsReopened) {
    MainMenuPanel& panel = Open();
    // `SupportsBank` reads this field on each call, so the bank can be switched on after the panel
    // has opened.
    manager->bank = true;
    auto& bank = panel.ExperimentPanelData();
    Press(bank.bankButton);
    EXPECT_EQ(panel.CurrentMenuState(), State::None);  // An empty bank has nothing to collect.
    manager->ProcessProduct(AreaId::Area_Dojo, "", 4, nullptr, 0);
    // Kept now, because collecting empties the bank and the amount is needed for the checks after
    // it.
    const double banked = manager->BankCurrency();
    ASSERT_GT(banked, 0);
    EXPECT_EQ(bank.bankCurrencyText->TargetValue(), banked);
    EXPECT_TRUE(bank.bankButton->pressEnabled.Value());

    Press(bank.bankButton);
    EXPECT_EQ(panel.CurrentMenuState(), State::BankCollect1);
    Press(Data().closeMenuButton);
    Press(bank.bankButton);
    Press(bank.bankCollectButton);
    // The product's earnings went to the bank alone, so the balance is the initial 100 plus the
    // banked amount, paid once in spite of the reopening.
    EXPECT_EQ(manager->Currency(), 100 + banked);
    EXPECT_EQ(manager->BankCurrency(), 0);
    Wait(0.6);
    EXPECT_EQ(panel.CurrentMenuState(), State::None);
    Press(bank.bankCollectButton);
    EXPECT_EQ(manager->Currency(), 100 + banked);
    // The button can be pressed only while the bank holds something.
    EXPECT_FALSE(bank.bankButton->pressEnabled.Value());
}

TEST_F(MainMenuTest, OfflineAndRewardDialoguesReleaseTheirCreditAtCollect) {
    MainMenuPanel& panel = Open();
    // The credit is made and the event raised by hand, so the dialogue is tested without a real
    // absence. The panel gets a deferred change and decides when to release it.
    auto offline = IdleTemplateGameManager::DeferredCurrencyChange::Create(*manager, 30);
    manager->OfflineHasEnded(600, offline);
    EXPECT_EQ(panel.CurrentMenuState(), State::OfflineRewards2);
    EXPECT_EQ(Shown(Data().offlineReward.rewardText), 30);
    // Closed without collecting, the credit waits; the next collect pays it.
    Press(Data().closeMenuButton);
    EXPECT_EQ(manager->Currency(), 100);
    Press(Data().offlineReward.collectButton);
    EXPECT_EQ(manager->Currency(), 130);
    // The credit was used up by the first collect, so a repeated press pays nothing.
    Press(Data().offlineReward.collectButton);
    EXPECT_EQ(manager->Currency(), 130);

    // A reward of nothing shows nothing.
    manager->RewardHasTriggered(MetaDataStorageIdleRewardOpportunity::Type::Random,
                                IdleTemplateGameManager::DeferredCurrencyChange::Create(*manager, 0));
    // Lets the closing delay of the offline collect run out, so that the state below reflects the
    // empty reward and not the earlier dialogue.
    Wait(0.6);
    EXPECT_EQ(panel.CurrentMenuState(), State::None);
    manager->RewardHasTriggered(MetaDataStorageIdleRewardOpportunity::Type::Random,
                                IdleTemplateGameManager::DeferredCurrencyChange::Create(*manager, 5));
    EXPECT_EQ(panel.CurrentMenuState(), State::Reward);
    Press(Data().reward.collectButton);
    // The 130 from before plus this reward of 5.
    EXPECT_EQ(manager->Currency(), 135);
    Wait(0.6);
    EXPECT_EQ(panel.CurrentMenuState(), State::None);
}

// A change in the middle of a count must not make the number jump. The new count starts from the
// value on screen, neither from the old start of 100 nor from the old target of 200.
TEST_F(MainMenuTest, TheBalanceCountsOnFromWhatIsOnScreen) {
    Open();
    auto& text = Require(Data().currencyText.Get());
    manager->SetCurrency(200);
    EXPECT_EQ(text.StartValue(), 100);
    EXPECT_EQ(text.TargetValue(), 200);
    // Long enough for the count to have moved and too short for it to finish, as the two bounds
    // below confirm.
    Wait(0.3);
    // Read before the next change, which restarts the count and would replace it.
    const double shown = text.RawCurrentValue();
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 200);
    manager->SetCurrency(300);
    EXPECT_DOUBLE_EQ(text.StartValue(), shown);
    EXPECT_EQ(text.TargetValue(), 300);
}

// Coins launched together each need an element of their own, but a landed one goes back into use,
// so the list grows only to the largest number in flight at once.
TEST_F(MainMenuTest, EachCoinInTheAirHasItsOwnElementAndLandedOnesAreReused) {
    MainMenuPanel& panel = Open();
    for (int i = 0; i < 3; ++i) panel.TriggerEarnEffect(Vector3(10.0f * i, 20, 0));
    ASSERT_EQ(panel.EarnEffects().size(), 3u);
    // The third coin starts where it was triggered, at x = 10 × 2 = 20.
    EXPECT_EQ(panel.EarnEffects()[2]->Transform()->screenPosition.Value(), Vector3(20, 20, 0));
    Wait(1);
    // The weight moves the coin from its starting point to its target. Half of it after one second
    // means a flight of about two.
    EXPECT_NEAR(panel.EarnEffects()[0]->Transform()->screenPositionWeight, 0.5f, 0.05f);
    // The remaining second of the flight, with a little to spare. The three were launched in the
    // same frame, so they land together.
    ASSERT_TRUE(StepUntil([&] { return !panel.EarnEffects()[0]->Active(); }, 1.2));
    EXPECT_TRUE(Data().currencyBounce->Restart());
    for (const auto& coin : panel.EarnEffects()) {
        EXPECT_FALSE(coin->Active());
        // Reset on landing, so that a reused coin begins at its new starting point and not at the
        // target.
        EXPECT_EQ(coin->Transform()->screenPositionWeight, 0);
    }
    // The fourth trigger finds a landed element to reuse, so the count stays at 3.
    panel.TriggerEarnEffect(Vector3(5, 5, 0));
    EXPECT_EQ(panel.EarnEffects().size(), 3u);
    // A payment without a place to fly from shows no coin.
    panel.OnProcessProduct(1, 3, nullptr);
    EXPECT_EQ(panel.EarnEffects().size(), 3u);
}

TEST_F(MainMenuTest, WorldAndZoneButtonsFollowTheLevelAndTheStoredBounceFlag) {
    MainMenuPanel& panel = Open();
    // Finds one row's own badge. The reference in the panel data names the node of the row
    // template, and `FindNode` returns that cell's copy of it. The `template` keyword is needed
    // because the button's type is a parameter here.
    auto badge = [&](const auto& button) {
        return button->Cell()
            .template FindNode<UiDataStorageNodeSelectorIdleUnlock>(Data().menuButtonSelector.Get())
            ->CurrentState();
    };
    Press(Data().worldsMenuButton);
    EXPECT_EQ(panel.CurrentMenuState(), State::Worlds);
    EXPECT_EQ(badge(panel.WorldButtons()[0]), IdleUnlockState::Unlocked);
    // The second world opens from level 2 and the economy is still at level 0.
    EXPECT_EQ(badge(panel.WorldButtons()[1]), IdleUnlockState::Locked);
    EXPECT_EQ(Data().worldsMenuActiveSelector->CurrentState(), ToggleState::Off);
    // Opening the worlds menu stores that it has been seen, and this stored flag is what stops the
    // bounce later on.
    EXPECT_TRUE(Kelvane::Helper::PreferenceStoreHelper::GetBoolean(
        MainMenuPanel::GameManagerMainMenuPanelWorldBounceKey, false));

    // The level is set directly and the buttons refreshed by hand, so the checks depend on the
    // refresh alone.
    manager->SetLevel(2);
    panel.UpdateWorldButtons();
    EXPECT_EQ(badge(panel.WorldButtons()[1]), IdleUnlockState::Unlocked);
    EXPECT_EQ(Data().worldsMenuActiveSelector->CurrentState(), ToggleState::On);
    // Opened once, the button no longer bounces.
    EXPECT_EQ(Data().worldsMenuButtonBounce->animation.Value(), BounceAnimation::None);

    // Zone 1 is for sale from its level, even when the balance falls short.
    Press(Data().zonesMenuButton);
    // The badge goes by level and the press by price: level 2 is past the zone's level 1, but the
    // balance of 100 does not cover its cost of 500.
    EXPECT_EQ(badge(panel.ZoneButtons()[1]), IdleUnlockState::Purchase);
    EXPECT_FALSE(panel.ZoneButtons()[1]->UiButton()->pressEnabled.Value());
}

TEST_F(MainMenuTest, SettingsFlipAndShowTheStoredSwitches) {
    Open();
    EXPECT_EQ(Data().hapticEnabledSelector->CurrentState(), ToggleState::On);
    Press(Data().hapticButton);
    EXPECT_FALSE(manager->HapticEnabled());
    EXPECT_EQ(Data().hapticEnabledSelector->CurrentState(), ToggleState::Off);
    // Two presses bring the switch back to where it began, which was on. One alone would not show
    // that the flip works both ways.
    Press(Data().soundButton);
    Press(Data().soundButton);
    EXPECT_TRUE(manager->SoundEnabled());
    EXPECT_EQ(Data().soundEnabledSelector->CurrentState(), ToggleState::On);
}

TEST_F(MainMenuTest, OffersSlideInAndTheTakenMultiplierShowsItsTimer) {
    MainMenuPanel& panel = Open();
    // The offer is a row of the loaded economy, and the panel's handlers are called directly, so
    // no clock or opportunity manager decides when it appears or lapses.
    const auto& multiplier =
        Require(dynamic_cast<MetaDataStorageIdleMultiplierOpportunity*>(storage->Asset()->FindRow("multiplier")));
    panel.OnOpportunityOffer(multiplier);
    EXPECT_TRUE(Data().multiplierAdvertLayoutElement->expanded.Value());
    // The row's multiplier, in a text node that is authored without rounding.
    EXPECT_EQ(Shown(Data().multiplierAdvertRewardText), 2);
    panel.OnOpportunityOfferRevoked(multiplier);
    EXPECT_FALSE(Data().multiplierAdvertLayoutElement->expanded.Value());

    // Only the random reward moves the bubble; another reward type changes nothing.
    MetaDataStorageIdleRewardOpportunity vip;
    vip.type = MetaDataStorageIdleRewardOpportunity::Type::Vip;
    panel.OnOpportunityOffer(vip);
    EXPECT_FALSE(Data().bounceAdvertSelector->CurrentBooleanState());
    // Left as constructed, since a new reward opportunity is of type Random.
    MetaDataStorageIdleRewardOpportunity random;
    panel.OnOpportunityOffer(random);
    EXPECT_TRUE(Data().bounceAdvertSelector->CurrentBooleanState());
    // Late in the offer the bubble stops asking for attention, but its button can still be
    // pressed.
    panel.OnOpportunityProgress(random, 0.9f, 1.5f);
    EXPECT_FALSE(Data().bounceAdvertSelector->CurrentBooleanState());
    EXPECT_TRUE(Data().bounceAdvertButton->pressEnabled.Value());
}

TEST_F(MainMenuTest, APromotionShowsWhenItsVideoIsReadyAndOpensOnlyWebLinks) {
    // The opener is put in place before the panel opens. It accepts only the http and https
    // schemes and records what it is given, so no browser is started.
    auto& opener = static_cast<::Testing::RecordingOpener&>(App().Provide<UrlOpener>(
        std::make_shared<::Testing::RecordingOpener>(std::vector<std::string>{"http", "https"})));
    MainMenuPanel& panel = Open();
    // With neither a clip nor an address for one there is nothing to play, so the call is refused
    // outright.
    EXPECT_THAT([&] { panel.ShowCrossPromotion("", "https://example.com", nullptr, nullptr); },
                Fails<ArgumentError>("Clip or clipUrl must be provided"));

    // Hidden before its video is ready: nothing shows, and the next is taken at once.
    panel.ShowCrossPromotion("https://cdn.example.com/a.mp4", "https://example.com/a", nullptr, nullptr);
    panel.HideCrossPromotion();
    EXPECT_FALSE(panel.CrossPromotionAssigned());

    int impressions = 0;
    int clicks = 0;
    // The link has a file scheme, which the click further down must count but not open.
    panel.ShowCrossPromotion(
        "https://cdn.example.com/b.mp4", "file:///etc/passwd", [&] { ++impressions; }, [&] { ++clicks; });
    // The first promotion still holds the slot, so this call is ignored and the player keeps the
    // address of the first video.
    panel.ShowCrossPromotion("https://cdn.example.com/c.mp4", "https://example.com/c", nullptr, nullptr);
    EXPECT_EQ(Data().crossPromotionVideoPlayer->cacheUrl.Value().Url(), "https://cdn.example.com/b.mp4");
    // Plays the part of the video player reporting that it has loaded. The slot expands only after
    // that.
    Data().crossPromotionVideoPlayer->OnVideoClipReady();
    EXPECT_TRUE(panel.CrossPromotionExpanded());
    // Reports the end of the slide-in. The impression is counted at this point, when the promotion
    // is fully in view.
    Data().crossPromotionLayoutElement->OnResized(true);
    EXPECT_EQ(impressions, 1);
    Press(Data().crossPromotionButton);
    EXPECT_EQ(clicks, 1);
    // The click callback ran, but the opener was given no address.
    EXPECT_TRUE(opener.opened.empty());

    // Hiding happens in two stages: the slot starts to close at once, while the promotion stays
    // assigned until the layout reports that it has closed.
    panel.HideCrossPromotion();
    EXPECT_FALSE(panel.CrossPromotionExpanded());
    Data().crossPromotionLayoutElement->OnResized(false);
    EXPECT_FALSE(panel.CrossPromotionAssigned());
}

TEST_F(MainMenuTest, ThePrivacyPageOpensInTheWebViewFromAnAddressOrFromAmongTheContent) {
    // The recording host keeps each request instead of opening a page. Its type is known because
    // it is provided on the same line, which the downcast relies on.
    auto& host = static_cast<Engine::RecordingWebViewHost&>(
        App().Provide<Engine::WebViewHost>(std::make_shared<Engine::RecordingWebViewHost>()));
    MainMenuPanel& panel = Open();
    app->GetSettings().Set("privacyPolicyUrl", "https://example.com/privacy");
    panel.ShowPrivacyPolicy();
    // The address is read again for each request. One without a scheme is taken as a file among
    // the content and turned into a full file address.
    app->GetSettings().Set("privacyPolicyUrl", "privacy.html");
    panel.ShowPrivacyPolicy();
    // Asserted because both requests are indexed below.
    ASSERT_EQ(host.requests.size(), 2u);
    const Engine::WebViewRequest& request = host.requests[0];
    EXPECT_EQ(request.url, "https://example.com/privacy");
    // None of these is set by the test, so they are the values the panel uses by default.
    EXPECT_EQ(request.title, "Privacy Policy");
    EXPECT_EQ(request.closeButtonText, "Close");
    EXPECT_EQ(request.style, "default");
    EXPECT_EQ(request.orientation, -1);
    EXPECT_THAT(host.requests[1].url,
                testing::AllOf(testing::StartsWith("file:///"), testing::EndsWith("/privacy.html")));
}

TEST_F(MainMenuTest, TheReviewPromptShowsOnlyWithAStorePageAndNeverAgainOnceDeclined) {
    auto& opener = static_cast<::Testing::RecordingOpener&>(App().Provide<UrlOpener>(
        std::make_shared<::Testing::RecordingOpener>(std::vector<std::string>{"http", "https"})));
    MainMenuPanel& panel = Open();
    // No store page is set yet, so there is nowhere to send the player and the prompt stays
    // hidden.
    manager->ReviewIsDue();
    EXPECT_FALSE(panel.ReviewShown());

    App().GetSettings().Set("storePageUrl", "https://store.example/academy");
    manager->ReviewIsDue();
    EXPECT_TRUE(panel.ReviewShown());
    // Rating opens the store page and closes the prompt in one press.
    Press(Data().reviewRateButton);
    EXPECT_FALSE(panel.ReviewShown());
    EXPECT_THAT(opener.opened, testing::ElementsAre("https://store.example/academy"));

    manager->ReviewIsDue();
    // Declining is remembered. The next request shows nothing, and the opener still holds only the
    // one address from the rating.
    Press(Data().reviewRejectButton);
    manager->ReviewIsDue();
    EXPECT_FALSE(panel.ReviewShown());
    EXPECT_EQ(opener.opened.size(), 1u);
}

// Each call after the close reaches a manager event that the panel listens to while it is open.
// There are no expectations: the test passes if none of them touches the closed panel and fails.
TEST_F(MainMenuTest, NothingReachesThePanelOnceItHasShutDown) {
    MainMenuPanel& panel = Open();
    auto& ui = Require(manager->GetInitialiser()->TryGetManager<UiManager>());
    ui.Close(panel);
    // Lets the close finish before the events are raised. From here on the `panel` reference must
    // not be used.
    Step();
    manager->SetCurrency(500);
    FillXp();
    manager->OpenUpgradePanel("Entrance");
    manager->CloseGenericMenu();
    Step();
}

}  // namespace
}  // namespace Template::Testing
