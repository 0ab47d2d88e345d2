#include "template/incremental/meta_game_manager.h"

#include <gmock/gmock.h>

#include "data/preferences/player_preferences.h"
#include "engine/canvas/image.h"
#include "engine/platform/input.h"
#include "engine/scene/clock.h"
#include "services/adverts/scripted_network.h"
#include "template/incremental/collect_dialogue.h"
#include "template/incremental/incremental_game_manager.h"
#include "template/incremental/store_panel.h"
#include "template/store/store_panel.h"
#include "template/template_test.h"

namespace {

using namespace Template::Incremental;
using Kelvane::Utilities::PlayerPreferences;
using testing::Contains;
using testing::HasSubstr;

/// The incremental sample, started and ready: upgrades cost 50 coins doubled at each level.
class MetaGameManagerTest : public Kelvane::Testing::TemplateTest {
protected:
    MetaGameManager& Start() {
        app->Service<Engine::Input>().SetScreen({540, 960}, 160);
        app->GetScenes().SetActive(Engine::Require(app->GetScenes().Load("incremental")));
        // Ready, and the round let go of in the frame after, however the panel's load lined up with the frame.
        const auto ready = [] {
            auto* found = Engine::FindComponent<MetaGameManager>();
            auto* round = Engine::FindComponent<IncrementalGameManager>();
            return found && found->Ready() && round && round->Enabled();
        };
        EXPECT_TRUE(StepUntil(ready, 10));
        // The round is let go a frame after the meta layer is ready.
        Step(2);
        meta = Engine::FindComponent<MetaGameManager>();
        dialogue = Engine::Require(meta->Panel()).GetCollectDialogue();
        return *meta;
    }

    UiDataPanelIncremental& Nodes() const { return meta->Panel()->Nodes(); }
    static std::string Text(const Kelvane::Ui::UiDataStorageNodeStringValue* node) { return node->AssignedValue(); }

    void Round(int score, int multiplier = 1) {
        (void)meta->StartMiniGame(0);
        meta->EndMiniGame(score, multiplier, {});
    }
    /// Collects what the dialogue shows; the coins arrive a frame later.
    void Collect() {
        dialogue->Collect();
        Step(2);
    }
    void Away(double seconds) {
        app->SetPaused(true);
        clock->Advance(seconds);
        app->SetPaused(false);
        Step();
    }
    /// A finger down and up again in the middle of the screen, where the panel leaves room for the round.
    void Tap() {
        auto& input = app->Service<Engine::Input>();
        const Engine::Vector2 at = input.ScreenSize() * Engine::Vector2(0.5f, 0.45f);
        input.SetTouches({Engine::Touch{0, at, {}, Engine::TouchPhase::Began}});
        Step();
        input.SetTouches({});
        Step();
    }
    std::int64_t Coins() const { return meta->GetProfileManager()->GetCurrency(CurrencyId::Coins); }

    MetaGameManager* meta = nullptr;
    CollectDialogue* dialogue = nullptr;
};

TEST_F(MetaGameManagerTest, ARoundPaysItsScoreInCoinsWithTheLevelsBonusOnceCollected) {
    PlayerPreferences::SetInt("Incremental_currentLevel", 3);
    Start();
    TakeEvents();
    Round(1234);
    // 0.6 × 1234 = 740, and the level's 6 % on top: 44.
    EXPECT_EQ(meta->PendingCurrency(), 784);
    EXPECT_TRUE(dialogue->IsVisible());
    EXPECT_EQ(Text(Nodes().collectCurrencyValue.Get()), "784");
    EXPECT_EQ(Text(Nodes().collectCurrencyMultipliedValue.Get()), "1,568");
    EXPECT_EQ(Text(Nodes().collectMultiplierValue.Get()), "x2");
    EXPECT_EQ(Nodes().collectTitle->text.Value()->Key(), "loc_game_rating_best");
    EXPECT_THAT(TakeEvents(), Contains(HasSubstr("MiniGame_Completed Player_Level=3 Time_Taken=0f Score=1234 "
                                                 "High_Score=1234 Reward=784")));
    EXPECT_EQ(Coins(), 0);

    Collect();
    EXPECT_EQ(Coins(), 784);
    EXPECT_FALSE(dialogue->IsVisible());
    EXPECT_EQ(Text(Nodes().topBarCurrency.Get()), "784");
    EXPECT_EQ(meta->GetTotalPlays(), 1);
    EXPECT_EQ(meta->GetHighScore(), 1234);

    // An end without a round, and a second start during one, change nothing.
    meta->EndMiniGame(99, 1, {});
    EXPECT_FALSE(dialogue->IsVisible());
    EXPECT_EQ(meta->GetTotalPlays(), 1);
}

TEST_F(MetaGameManagerTest, TheShownMultipliedPayoutIsWhatIsCredited) {
    Start();
    Round(1000, 3);
    // 600 coins shown three times over, and four times for the advert.
    EXPECT_EQ(Text(Nodes().collectCurrencyValue.Get()), "1,800");
    EXPECT_EQ(Text(Nodes().collectBaseMultiplierValue.Get()), "x3");
    EXPECT_EQ(Text(Nodes().collectCurrencyMultipliedValue.Get()), "2,400");
    Collect();
    EXPECT_EQ(Coins(), 1800);

    // A multiplier of none counts as one, rather than showing and paying nothing: 60 coins and level 2's 3 %.
    Round(100, 0);
    EXPECT_EQ(Text(Nodes().collectCurrencyValue.Get()), "61");
    EXPECT_EQ(Text(Nodes().collectBaseMultiplierValue.Get()), "");
    Collect();
    EXPECT_EQ(Coins(), 1861);
}

TEST_F(MetaGameManagerTest, ACollectThatReachesTheTargetLevelsUpAndALaterOfflineCollectChecksTheScoreAgain) {
    Start();
    TakeEvents();
    Round(1200);
    Collect();
    EXPECT_EQ(meta->GetPlayerLevel(), 2);
    EXPECT_THAT(TakeEvents(), Contains(HasSubstr("Level_Up Player_Level=2")));
    EXPECT_TRUE(Nodes().levelUpCanvas->interactable.Value());
    Wait(2);
    EXPECT_EQ(Text(Nodes().levelUpCurrencyBonusValue.Get()), "3");
    Engine::FindComponent<PlayerLevelUpController>()->HideUIPanel();
    EXPECT_FALSE(Nodes().levelUpCanvas->interactable.Value());

    // The last round's 1200 reaches level 2's target of 1000 too.
    Away(200);
    ASSERT_TRUE(dialogue->IsVisible());
    EXPECT_EQ(Nodes().collectTitle->text.Value()->Key(), "loc_game_offline_earnings");
    EXPECT_EQ(meta->PendingCurrency(), 100);
    Collect();
    EXPECT_EQ(meta->GetPlayerLevel(), 3);
    EXPECT_EQ(Coins(), 720 + 100);
}

TEST_F(MetaGameManagerTest, OfflineEarningsPayForTimeAwayAboveTheMinimumUpToTheCap) {
    Start();
    struct Case {
        double seconds;
        int earningsLevel;
        std::int64_t paid;
    };
    for (const Case& c : {Case{100, 1, 0}, Case{121, 1, 60}, Case{36000, 2, 28800}}) {
        SCOPED_TRACE(c.seconds);
        while (meta->GetProfileManager()->GetUpgradeLevel(UpgradeId::Upgrade2) < c.earningsLevel) {
            meta->GetProfileManager()->IncrementUpgradeLevel(UpgradeId::Upgrade2);
        }
        const std::int64_t before = Coins();
        Away(c.seconds);
        EXPECT_FALSE(PlayerPreferences::HasKey(MetaGameManager::PauseTimeKey));
        EXPECT_EQ(dialogue->IsVisible(), c.paid > 0);
        if (c.paid > 0) Collect();
        EXPECT_EQ(Coins() - before, c.paid);
    }
}

TEST_F(MetaGameManagerTest, ASecondPayoutWhileTheDialogueShowsJoinsTheFirst) {
    Start();
    Round(100);
    Away(121);
    EXPECT_EQ(meta->PendingCurrency(), 60 + 60);
    EXPECT_EQ(Text(Nodes().collectCurrencyValue.Get()), "120");
    Collect();
    EXPECT_EQ(Coins(), 120);
}

TEST_F(MetaGameManagerTest, ADamagedPauseTimeIsDroppedWithoutPaying) {
    Start();
    PlayerPreferences::SetString(MetaGameManager::PauseTimeKey, "yesterday");
    meta->CheckOfflineRewards();
    EXPECT_EQ(Testing::TakeWarnings("pauseTime"), 1);
    EXPECT_FALSE(PlayerPreferences::HasKey(MetaGameManager::PauseTimeKey));
    EXPECT_FALSE(dialogue->IsVisible());
}

TEST_F(MetaGameManagerTest, TheRatingPicksATitleListByItsSquare) {
    Start();
    struct Case {
        float rating;
        const char* title;
    };
    for (const Case& c :
         {Case{0, "loc_game_rating_poor"}, Case{0.5f, "loc_game_rating_average"}, Case{0.8f, "loc_game_rating_good"},
          Case{1, "loc_game_rating_perfect"}, Case{7, "loc_game_rating_perfect"}, Case{-1, "loc_game_rating_poor"}}) {
        EXPECT_EQ(meta->GetRatingString(c.rating), c.title) << c.rating;
    }
}

TEST_F(MetaGameManagerTest, UpgradesCostTheirPriceAndTheFirstEndsTheHint) {
    Start();
    TakeEvents();
    auto& buttons = meta->Panel()->UpgradeButtons();
    ASSERT_TRUE(buttons[0] && buttons[1] && buttons[2]);
    EXPECT_EQ(Text(Nodes().upgrade0Cost.Get()), "50");
    EXPECT_FALSE(buttons[0]->Interactable());
    EXPECT_EQ(Nodes().ftueSelector->CurrentState(), IncrementalFtueState::Start);

    meta->GetProfileManager()->AddCurrency(CurrencyId::Coins, 120);
    meta->Panel()->RefreshUI();
    meta->Panel()->CheckFTUE();
    EXPECT_TRUE(buttons[0]->Interactable());
    EXPECT_EQ(Nodes().ftueSelector->CurrentState(), IncrementalFtueState::Upgrade);

    buttons[0]->Press();
    EXPECT_EQ(Coins(), 70);
    EXPECT_EQ(Text(Nodes().upgrade0Cost.Get()), "100");
    EXPECT_EQ(Nodes().upgrade0Level->Number(), 2);
    EXPECT_FALSE(buttons[0]->Interactable());
    EXPECT_TRUE(meta->GetProfileManager()->FTUECompleted());
    EXPECT_EQ(Nodes().ftueSelector->CurrentState(), IncrementalFtueState::Done);
    EXPECT_THAT(TakeEvents(), Contains(HasSubstr("Upgraded Player_Level=1 Upgrade_Type=Upgrade0 Upgrade_Level=2")));

    // Short of coins, the meta layer refuses a press that reaches it anyway.
    meta->UpgradeButtonPressed(UpgradeId::Upgrade0, false);
    EXPECT_EQ(Coins(), 70);
    EXPECT_EQ(meta->GetProfileManager()->GetUpgradeLevel(UpgradeId::Upgrade0), 2);
}

TEST_F(MetaGameManagerTest, MissedRewardsOfferAFreeUpgradeThatAWatchedAdvertClaims) {
    Start();
    auto network = std::make_shared<Kelvane::Testing::ScriptedNetwork>();
    network->loaded.insert(AdType::VideoReward);
    meta->SetAdvertPlatform(network);
    auto& buttons = meta->Panel()->UpgradeButtons();
    // Each button's shine as a scene authors it: an image with a material of its own.
    auto material = std::make_shared<Engine::UiMaterial>();
    for (const auto& button : buttons) {
        Engine::SceneObject& shine = Engine::SceneObject::Create("Shine");
        shine.SetParent(&button->GetObject(), Engine::Keep::LocalPose);
        shine.AddComponent<Engine::Image>().SetMaterial(material);
        Engine::TypeOf<UpgradeButton>().FindMember("shine")->Write(
            Engine::Instance::Of(*button.Get()),
            [&](void* field) { *static_cast<Engine::Ref<Engine::SceneObject>*>(field) = &shine; });
    }
    const auto offered = [&]() -> UpgradeButton* {
        for (const auto& button : buttons)
            if (button && button->HasFreeUpgrade()) return button.Get();
        return nullptr;
    };
    for (int collect = 1; collect <= 3; ++collect) {
        EXPECT_EQ(offered(), nullptr) << "before collect " << collect;
        Round(100);
        Collect();
    }
    UpgradeButton* button = offered();
    ASSERT_NE(button, nullptr);
    const std::array costs{Nodes().upgrade0Cost.Get(), Nodes().upgrade1Cost.Get(), Nodes().upgrade2Cost.Get()};
    EXPECT_EQ(Text(costs[static_cast<std::size_t>(button->GetUpgradeId())]), "FREE");
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(material->GetNumber(UpgradeButton::ShineAlphaClip), 1);

    // Pressing shows the rewarded advert; only watching it gives the level, and at no cost.
    const std::int64_t coins = Coins();
    TakeEvents();
    button->Press();
    ASSERT_TRUE(network->display.first);
    network->display.first();
    EXPECT_EQ(meta->GetProfileManager()->GetUpgradeLevel(button->GetUpgradeId()), 2);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(meta->UnusedRewards(), 0);
    EXPECT_FALSE(button->HasFreeUpgrade());
    EXPECT_THAT(TakeEvents(), Contains(HasSubstr("Upgrade_Claimed Player_Level=1")));
}

TEST_F(MetaGameManagerTest, TheStoreOpensOnceLoadedGivesNoAdvertRewardAndClosesAFrameAfterItsAnimation) {
    Start();
    int opened = 0;
    meta->LoadStore(Template::TemplateStoreManager::ProductClass::Basic, [&] { ++opened; });
    ASSERT_TRUE(StepUntil([this] { return meta->GetStorePanel() != nullptr; }, 10));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(meta->UiManager().IsOpen(StorePanel::SceneName));
    EXPECT_FALSE(meta->GetStorePanel()->Changed());

    // The mini-game has no rewarded advert of its own: the reward button turns off and pays nothing.
    auto* nodes = meta->GetStorePanel()->GetPanelData<Template::UiDataPanelStore>();
    ASSERT_TRUE(nodes && nodes->rewardButton);
    const auto balance = meta->StoreManager().Currency();
    nodes->rewardButton->pressedAction();
    Step(2);
    EXPECT_FALSE(nodes->rewardButton->pressEnabled.Value());
    EXPECT_EQ(meta->StoreManager().Currency(), balance);
    EXPECT_FALSE(meta->GetStorePanel()->Changed());

    meta->CloseStore();
    ASSERT_TRUE(StepUntil([this] { return !meta->UiManager().IsOpen(StorePanel::SceneName); }, 10));
    EXPECT_EQ(meta->GetStorePanel(), nullptr);
}

TEST_F(MetaGameManagerTest, ItsOwnAdvertCallsShowNothingEvenWithEveryAdvertLoaded) {
    Start();
    auto network = std::make_shared<Kelvane::Testing::ScriptedNetwork>();
    network->loaded = {AdType::Banner, AdType::Interstitial, AdType::VideoReward};
    meta->SetAdvertPlatform(network);
    int heard = 0;
    const auto count = [&] { ++heard; };
    for (const AdType type : {AdType::Banner, AdType::Interstitial, AdType::VideoReward}) {
        EXPECT_FALSE(meta->CanShowAdvert(type, "")) << Engine::EnumName(type);
        meta->DisplayAd(
            type, count, count, [&](const std::string&) { ++heard; }, [&](const std::string&, double) { ++heard; }, "");
    }
    meta->HideBannerAdvert();
    Step(2);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(network->display.first);
    EXPECT_TRUE(network->hides.empty());
    for (const int key : {MetaGameManager::interstitialPlacementKey, MetaGameManager::rewardedFreeUpgradePlacementKey,
                          MetaGameManager::rewardedCoinMultiplierPlacementKey}) {
        EXPECT_EQ(MetaGameManager::placementTagForAd(key), "") << key;
    }
}

TEST_F(MetaGameManagerTest, TheStoresCallerHearsTheEndOfALoadThatOpensNothing) {
    Start();
    AddFile("uiscene_store.yaml", "objects: []\n");
    int finished = 0;
    meta->LoadStore(Template::TemplateStoreManager::ProductClass::Basic, [&] { ++finished; });
    Step(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(meta->GetStorePanel(), nullptr);
    EXPECT_FALSE(meta->UiManager().IsOpen(StorePanel::SceneName));
    EXPECT_EQ(Testing::TakeErrors("Could not find the UiPanel object"), 1);
}

TEST_F(MetaGameManagerTest, ATapStartsAndStopsARoundAndOnlyTheFirstOfItsTwoEndsCounts) {
    Start();
    auto* round = Engine::FindComponent<IncrementalGameManager>();
    ASSERT_TRUE(round->Enabled());
    Tap();
    EXPECT_EQ(round->State(), GameState::MidGame);
    Wait(2.5);
    Tap();
    EXPECT_EQ(round->State(), GameState::EndGame);
    EXPECT_NEAR(round->CurrentScore(), 50, 1);
    // A further tap ends it at once; the end scheduled for two seconds after the stop must not end the next round.
    Tap();
    ASSERT_TRUE(dialogue->IsVisible());
    EXPECT_NEAR(static_cast<double>(meta->PendingCurrency()), 30, 1);
    Collect();
    EXPECT_EQ(round->State(), GameState::Idle);
    Tap();
    Wait(3);
    EXPECT_EQ(round->State(), GameState::MidGame);
    EXPECT_TRUE(meta->InProgress());
}

TEST_F(MetaGameManagerTest, AnAssetSceneWithoutTheMetaLayerStopsTheStartUp) {
    AddFile("lonely_round.yaml", "objects:\n  - { name: Round, components: { IncrementalGameManager: {} } }\n");
    AddFile("lonely.yaml",
            "objects:\n  - name: Initialiser\n    components:\n"
            "      IncrementalGameTemplateInitialiser: { assetSceneName: lonely_round }\n");
    app->GetScenes().SetActive(Engine::Require(app->GetScenes().Load("lonely")));
    Wait(1);
    EXPECT_EQ(Testing::TakeErrors("IncrementalGameManager=Round; MetaGameManager=;"), 1);
    EXPECT_FALSE(Engine::FindComponent<MetaGameManager>());
}

}  // namespace
