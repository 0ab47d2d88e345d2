/*
 * Runs the idle cross-promotion against a real game manager, a stored video list and a clock that
 * moves when a test tells it to. The fixture writes the list, loads an economy and lets a start-up
 * object acquire the managers during one step, so the tests begin with connected objects. From
 * there a test advances the clock and calls Check or Step, then reads whether a video shows,
 * whether showing is blocked and how often a video has finished. The block times and the display
 * duration are read from the managers, so the tests hold for other configured values above one
 * second.
 */
#include "idle/idle_template_cross_promotion_manager.h"

#include "engine/platform/device.h"
#include "idle/idle_test.h"
#include "services/experiments/template_experiment_manager.h"
#include "services/services_test.h"

namespace Template::Testing {
namespace {

/// The idle cross-promotion with a hand-made video, since no server answers here.
class TestIdleCrossPromotion final : public IdleTemplateCrossPromotionManager {
public:
    static void Describe(TypeBuilder<TestIdleCrossPromotion>& type) { type.Base<IdleTemplateCrossPromotionManager>(); }
    using IdleTemplateCrossPromotionManager::Blocked;
    using IdleTemplateCrossPromotionManager::CurrentVideo;
    using IdleTemplateCrossPromotionManager::Show;
};

class TestPromotingIdleManager final : public IdleTemplateGameManager {
public:
    static void Describe(TypeBuilder<TestPromotingIdleManager>& type) { type.Base<IdleTemplateGameManager>(); }
    PatchMode PreferenceStorePatchMode() const override { return PatchMode::None; }
    bool SupportsCrossPromotion() const override { return promote; }
    // Read back by SupportsCrossPromotion, so a test can withdraw the game's support while it
    // runs.
    bool promote = true;
};

class IdleCrossPromotionTest : public IdleTest {
protected:
    IdleCrossPromotionTest() {
        Register<Kelvane::Testing::TestStartup, TestIdleCrossPromotion, TestPromotingIdleManager>();
        // The list an earlier run fetched: there is a video to pick before any server answers.
        app->Service<Preferences>().SetString(
            CrossPromotionManager::StoredVideoListKey,
            R"([{"creative": 7, "url": "https://cdn.example.com/a.mp4", "store_link": "https://example.com/a",)"
            R"( "android_bundle_id": "com.example.a", "to_app": "A"}])");
        storage = Build("name: Economy\ncomponents: { MetaDataStorageIdle: idle/economy }")
                      .GetComponent<MetaDataStorageIdle>();
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& startup = SceneObject::Create("Initialiser", scene).AddComponent<Kelvane::Testing::TestStartup>();
        // The callback has to be in place before the Step below, which runs it. The experiments
        // are initialised first, the game manager gets its economy next, and the promotion is
        // handed to it last.
        startup.acquire = [this](Initialiser& initialiser) {
            initialiser.AcquireManager<TemplateExperimentManager>().Initialise({}, {}, nullptr);
            manager = &initialiser.AcquireManager<TestPromotingIdleManager>();
            manager->SetupData(*storage);
            promotion = &initialiser.AcquireManager<TestIdleCrossPromotion>();
            manager->SetCrossPromotionManager(promotion);
        };
        Step();
        // Connected after the Step because promotion is null until the callback has run.
        finished = promotion->CrossPromotionHasFinished.Add([this](const auto&) { ++hidden; });
    }

    TestPromotingIdleManager* manager = nullptr;
    TestIdleCrossPromotion* promotion = nullptr;
    Connection finished;
    // Number of finished videos; it tells a video that ended from one that is still showing.
    int hidden = 0;
};

// The end is checked on both sides of the limit: one second before the duration the video still
// shows, and at exactly the duration it finishes, once.
TEST_F(IdleCrossPromotionTest, AVideoShowsForTheExperimentsDurationAndOnlyWhileTheGameSupportsIt) {
    EXPECT_TRUE(promotion->Enabled());
    manager->promote = false;
    EXPECT_FALSE(promotion->Enabled());
    manager->promote = true;

    const double duration = promotion->DisplayDuration();
    // With a duration of one second or less, the first Advance below would not move the clock
    // forward.
    ASSERT_GT(duration, 1);
    // Show is called directly with an empty video, so this test depends neither on the stored list
    // nor on a reachable network.
    promotion->Show(std::make_shared<CrossPromotionManager::Video>());
    promotion->Check();
    EXPECT_EQ(hidden, 0);
    clock->Advance(duration - 1);
    promotion->Check();
    EXPECT_EQ(hidden, 0);
    clock->Advance(1);
    promotion->Check();
    EXPECT_EQ(hidden, 1);
}

TEST_F(IdleCrossPromotionTest, NoVideoShowsForAWhileAfterTheEconomysLastAdvert) {
    auto& experiments = Require(promotion->GetInitialiser()).GetManager<TemplateExperimentManager>();
    const double sessionBlock = experiments.CrossPromotionBlockTime().Value();
    const double advertBlock = experiments.CrossPromotionAdvertBlockTime().Value();
    ASSERT_GT(advertBlock, 1);
    // Passing the longer of the two blocks leaves neither running, so the block seen later can
    // come from the advert alone.
    clock->Advance(std::max(sessionBlock, advertBlock) + 1);
    Step();
    ASSERT_FALSE(promotion->Blocked());

    manager->SetAdvertShownTime(static_cast<float>(app->Time().RealTime()));
    EXPECT_EQ(promotion->AdvertShownTime(), manager->AdvertShownTime());
    EXPECT_TRUE(promotion->Blocked());
    // One second short of the block is still blocked; two more seconds make it advertBlock + 1,
    // which is past it. The exact limit is avoided, as the advert time is stored as a float.
    clock->Advance(advertBlock - 1);
    Step();
    EXPECT_TRUE(promotion->Blocked());
    clock->Advance(2);
    Step();
    EXPECT_FALSE(promotion->Blocked());
}

// Check picks from the list the fixture stored, so the video that finally shows has creative 7.
// The blocks are waited out first, since they would hide the effect of the network.
TEST_F(IdleCrossPromotionTest, AKeptVideoShowsOnlyWhileTheDeviceCanReachTheInternet) {
    auto& experiments = Require(promotion->GetInitialiser()).GetManager<TemplateExperimentManager>();
    clock->Advance(
        std::max(experiments.CrossPromotionBlockTime().Value(), experiments.CrossPromotionAdvertBlockTime().Value()) +
        1);
    Step();
    ASSERT_FALSE(promotion->Blocked());
    ASSERT_EQ(promotion->VideoList().size(), 1u);

    // No device to ask, then one without a network: nothing shows, and the rotation stays where it was.
    promotion->Check();
    EXPECT_FALSE(promotion->CurrentVideo());
    auto device = std::make_shared<RecordingDevice>();
    device->internetReachable = false;
    app->Provide<Device>(device);
    promotion->Check();
    EXPECT_FALSE(promotion->CurrentVideo());
    EXPECT_EQ(promotion->CurrentIndex(), 0);

    device->internetReachable = true;
    promotion->Check();
    ASSERT_TRUE(promotion->CurrentVideo());
    EXPECT_EQ(promotion->CurrentVideo()->CreativeId, 7);

    // A video already showing still ends on time without a network.
    device->internetReachable = false;
    clock->Advance(promotion->DisplayDuration());
    promotion->Check();
    EXPECT_EQ(hidden, 1);
}

// The stored list has one entry, so index 2 is set by hand just to make the reset to 0 visible.
// The 600 seconds and the change of 1 stand for a return with a reward.
TEST_F(IdleCrossPromotionTest, AReturnThatOpensTheOfflineDialogueStartsANewRotation) {
    promotion->SetCurrentIndex(2);
    manager->OfflineHasEnded(600, IdleTemplateGameManager::DeferredCurrencyChange::Create(*manager, 1));
    EXPECT_EQ(promotion->CurrentIndex(), 0);
}

}  // namespace
}  // namespace Template::Testing
