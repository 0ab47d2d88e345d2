#include "template/game_managers/basic_template_game_manager.h"

#include "engine/canvas/event_system.h"
#include "engine/platform/input.h"
#include "engine/scene/settings.h"
#include "services/analytics/template_analytics_manager.h"
#include "template/data/template_data_manager.h"
#include "template/game_managers/busy_panel.h"
#include "template/template_test.h"
#include "ui/model/input/touch_manager.h"

namespace Kelvane::Testing {
namespace {

using Template::AdType;
using Template::AdvertServedReason;
using Template::BasicTemplateGameManager;
using Template::BusyBlocker;

class TestGameManager final : public BasicTemplateGameManager {
public:
    static void Describe(TypeBuilder<TestGameManager>& type) { type.Base<BasicTemplateGameManager>(); }

    std::string GameManagerKey() const override { return "TestGameManager"; }
    float MaximumAdvertWaitTime() const override { return 1.0f; }
    void SetupScene(IScene*) override { setUpAt = App().Time().FrameCount(); }
    bool AllowRequestAdvert(AdType) override { return true; }
    void OnAssetLoadingComplete(IScene* scene) override {
        loadedAt = App().Time().FrameCount();
        BasicTemplateGameManager::OnAssetLoadingComplete(scene);
    }

    std::int64_t setUpAt = 0, loadedAt = 0;
};

class TestIdleStartup final : public Template::IdleTemplateInitialiser {
public:
    static void Describe(TypeBuilder<TestIdleStartup>& type) { type.Base<Template::IdleTemplateInitialiser>(); }
    void AcquireGameManager() override { game = &AcquireManager<TestGameManager>(); }

    Ref<TestGameManager> game;
};

/// Records what the game manager shows on the overlay.
struct RecordingPanel final : Template::IBusyPanel {
    bool Visible() const override { return visible; }
    void SetVisible(bool value) override {
        visible = value;
        if (!value) message.clear();
    }
    void Show(const std::string& text) override {
        visible = true;
        message = text;
    }
    bool visible = false;
    std::string message;
};

class BasicTemplateGameManagerTest : public TemplateTest {
protected:
    BasicTemplateGameManagerTest() { Register<TestGameManager, TestIdleStartup>(); }

    /// With `recordPanel`, a recording overlay replaces the shipped one.
    TestGameManager& Start(bool recordPanel = true) {
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        startup = &SceneObject::Create("Initialiser", scene).AddComponent<TestIdleStartup>();
        startup->SetData(Data());
        AddFile("testing/assets.yaml", "objects: [{ name: Asset }]\n");
        startup->SetAssetSceneName("testing/assets");
        EXPECT_TRUE(StepUntil([&] { return startup->game && startup->game->setUpAt > 0; }, 5));
        if (!recordPanel) return *startup->game;
        panel = std::make_shared<RecordingPanel>();
        Require(startup->game).SetBusyPanel(panel);
        return *startup->game;
    }

    Ref<TestIdleStartup> startup;
    std::shared_ptr<RecordingPanel> panel;
};

TEST_F(BasicTemplateGameManagerTest, WithoutANetworkTheSceneIsSetUpAFrameAfterLoadingAndNothingIsRequested) {
    app->GetSettings().Set("showDebugAdverts", "false");
    TestGameManager& game = Start();
    EXPECT_GT(game.loadedAt, 0);
    EXPECT_EQ(game.setUpAt, game.loadedAt + 1);
    EXPECT_FALSE(startup->LogoSplash());
    EXPECT_FALSE(game.AdvertsSupported());
    EXPECT_FALSE(game.GdprApplicable());
    EXPECT_FALSE(game.AdsDisabledMode());
    ASSERT_TRUE(game.TemplateConfiguration());
    EXPECT_EQ(game.TemplateConfiguration()->versionNumber, 1);

    Wait(30);
    EXPECT_THAT(TakeEvents(), testing::Not(testing::Contains(testing::StartsWith("qz_ad_"))));
    EXPECT_FALSE(game.ShowVideoReward(AdvertServedReason::Opportunity, nullptr, nullptr, nullptr, "Offer"));

    // What the start-up holds, typed.
    EXPECT_EQ(&game.DataManager(), &startup->DataManager());
    EXPECT_EQ(&game.TouchManager(), &startup->GetManager<TouchManager>());
    Analytics::EventData data;
    data.Add("level", std::int32_t{3});
    game.LogAnalytics("round_won", data);
    EXPECT_THAT(TakeEvents(), testing::Contains(testing::StartsWith("round_won level=3")));
}

TEST_F(BasicTemplateGameManagerTest, InterstitialsArePacedByTheExperimentVariablesWithStrictComparisons) {
    Store().SetString("StoredExperimentsadvert_interval", "120");
    Store().SetInt(Template::TemplateAnalyticsManager::SessionCountKey, 3);
    TestGameManager& game = Start();
    const float start = game.GameStartTime();

    Wait(start + 60 - App().Time().RealTime());
    EXPECT_FALSE(game.InterstitialApplicable());
    Wait(61);
    EXPECT_TRUE(game.InterstitialApplicable());
    game.ResetAdvertShownTime();
    Wait(119);
    EXPECT_FALSE(game.InterstitialApplicable());
    Wait(1.5);
    EXPECT_TRUE(game.InterstitialApplicable());

    Store().SetString("StoredExperimentsadvert_interval", "0.5");
    Restart();
    EXPECT_FALSE(Start().InterstitialApplicable());
}

TEST_F(BasicTemplateGameManagerTest, DebugAdvertsShowTheOverlayForTheirTimeAndTheBackKeyCancelsThem) {
    app->GetSettings().Set("showDebugAdverts", "true");
    TestGameManager& game = Start();
    std::vector<std::string> changes;
    Connection relay = game.AdvertAvailabilityHasChanged.Add(
        [&](AdType type, bool available) { changes.push_back(std::string(EnumName(type)) + (available ? "+" : "-")); });

    EXPECT_FALSE(game.CanShowAdvert(AdType::VideoReward));
    EXPECT_FALSE(game.ShowVideoReward(AdvertServedReason::Opportunity, nullptr, nullptr, nullptr, ""));
    Wait(26);
    EXPECT_THAT(changes, testing::ElementsAre("Interstitial+", "OfferWall+", "VideoReward+"));
    EXPECT_FALSE(game.CanShowAdvert(AdType::Banner));

    std::vector<std::string> endings;
    ASSERT_TRUE(game.ShowVideoReward(
        AdvertServedReason::Opportunity, [&] { endings.push_back("complete"); },
        [&] { endings.push_back("cancelled"); }, nullptr, "Offer"));
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->message, "VideoReward");
    Wait(1.4);
    EXPECT_TRUE(endings.empty());
    Wait(0.2);
    EXPECT_THAT(endings, testing::ElementsAre("complete"));
    EXPECT_FALSE(panel->visible);
    EXPECT_NEAR(game.AdvertShownTime(), App().Time().RealTime(), 0.2);
    Step();
    EXPECT_THAT(changes, testing::Contains("VideoReward-"));
    EXPECT_FALSE(game.ShowVideoReward(AdvertServedReason::Opportunity, nullptr, nullptr, nullptr, ""));
    Wait(25);

    App().Service<Input>().SetKeys(Input::Bit(Key::Back));
    ASSERT_TRUE(game.ShowVideoReward(
        AdvertServedReason::Opportunity, [&] { endings.push_back("complete"); },
        [&] { endings.push_back("cancelled"); }, nullptr, ""));
    EXPECT_THAT(endings, testing::ElementsAre("complete", "cancelled"));
}

TEST_F(BasicTemplateGameManagerTest, TheOverlayStaysWhileAnyBusyTokenLives) {
    TestGameManager& game = Start();
    BusyBlocker first = game.SetBusy();
    {
        BusyBlocker second = game.SetBusy();
        EXPECT_TRUE(panel->visible);
        first.Dispose();
        first.Dispose();
        EXPECT_TRUE(game.Busy());
        BusyBlocker moved = std::move(second);
        EXPECT_FALSE(second.Active());
        EXPECT_TRUE(panel->visible);
    }
    EXPECT_FALSE(game.Busy());
    EXPECT_FALSE(panel->visible);
}

TEST_F(BasicTemplateGameManagerTest, TheShippedOverlayLoadsHiddenThenShowsItsMessageAndBlocksInputWhileBusy) {
    app->GetSettings().Set("showDebugAdverts", "false");
    TestGameManager& game = Start(false);
    auto* busy = dynamic_cast<Template::BusyPanel*>(game.BusyPanel());
    ASSERT_NE(busy, nullptr);
    auto& ui = startup->GetManager<Ui::UiManager>();
    auto& data = Require(busy->GetPanelData<Template::UiDataPanelBusy>());
    SceneObject* overlay = Require(busy->GetScene()).Roots()[0]->Find("Overlay");
    ASSERT_NE(overlay, nullptr);
    Step();
    EXPECT_FALSE(busy->Visible());
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_FALSE(ui.InputBlocked());

    BusyBlocker blocker = game.SetBusy();
    busy->Show("VideoReward");
    Step();
    EXPECT_TRUE(overlay->ActiveSelf());
    // Its backdrop takes touches everywhere, corners included.
    const Vector2 screen = app->Service<Input>().ScreenSize();
    auto& raycaster = Require(overlay->GetComponent<GraphicRaycaster>());
    const auto hits = [&](Vector2 point) {
        PointerEventData pointer;
        pointer.position = point;
        std::vector<RaycastResult> results;
        raycaster.Raycast(pointer, results);
        return results.size();
    };
    for (Vector2 point : {Vector2(1, 1), Vector2(screen.x - 1, screen.y - 1), screen * 0.5f}) {
        EXPECT_GT(hits(point), 0u) << point.x << ", " << point.y;
    }
    EXPECT_FALSE(data.rootCanvas->disabled.Value());
    EXPECT_EQ(Require(data.messageText->text.Value()).Key(), "VideoReward");
    EXPECT_TRUE(ui.InputBlocked());

    BusyBlocker moved = std::move(blocker);
    blocker.Dispose();
    EXPECT_TRUE(ui.InputBlocked());
    moved.Dispose();
    moved.Dispose();
    Step();
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_EQ(hits(screen * 0.5f), 0u);
    EXPECT_FALSE(data.messageText->text.Assigned());
    EXPECT_FALSE(ui.InputBlocked());
}

TEST_F(BasicTemplateGameManagerTest, ATokenTakenWithoutAnOverlayStillBlocksInput) {
    TestGameManager& game = Start();
    game.SetBusyPanel(nullptr);
    auto& ui = startup->GetManager<Ui::UiManager>();
    {
        BusyBlocker blocker = game.SetBusy();
        EXPECT_TRUE(ui.InputBlocked());
    }
    EXPECT_FALSE(ui.InputBlocked());
}

}  // namespace
}  // namespace Kelvane::Testing
