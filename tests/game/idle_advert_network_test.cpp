#include <gmock/gmock.h>

#include "game/game_test.h"
#include "idle/idle_test.h"
#include "services/adverts/scripted_network.h"
#include "services/adverts/template_advert_manager.h"

// The idle manager's watch of rewarded adverts, over the shipped economy and its main menu, which the game's menus
// fill, with a scripted advert network.
namespace Template::Testing {
namespace {

using testing::ElementsAre;

/// The idle start-up over the shipped economy, whose game manager is the test's, with a scripted advert network.
class TestIdleStartup final : public IdleTemplateInitialiser {
public:
    static void Describe(TypeBuilder<TestIdleStartup>& type) { type.Base<IdleTemplateInitialiser>(); }
    void AcquireGameManager() override { game = &AcquireManager<TestIdleManager>(); }

    Ref<TestIdleManager> game;
};

class IdleAdvertNetworkTest : public ::Testing::GameTest {
protected:
    IdleAdvertNetworkTest() { Register<TestIdleManager, TestIdleStartup>(); }

    TestIdleManager& Start() {
        app->Provide<AdvertNetwork>(std::make_shared<AdvertNetwork>(AdvertNetwork{[this] {
            network = std::make_shared<Kelvane::Testing::ScriptedNetwork>();
            return network;
        }}));
        auto data = Data();
        data->defaultMetaData = LoadResource<DataAsset>("idle/economy");
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& startup = SceneObject::Create("Initialiser", scene).AddComponent<TestIdleStartup>();
        startup.SetData(std::move(data));
        AddFile("testing/assets.yaml", "objects: [{ name: Asset }]\n");
        startup.SetAssetSceneName("testing/assets");
        EXPECT_TRUE(StepUntil([&] { return network && network->initialised; }, 5));
        network->initialised(true);
        EXPECT_TRUE(StepUntil([&] { return network->requests.contains(AdType::VideoReward); }, 5));
        network->Answer(AdType::VideoReward, true);
        EXPECT_TRUE(StepUntil([&] { return startup.game && startup.game->setUpRequests > 0; }, 5));
        return Require(startup.game);
    }

    std::shared_ptr<Kelvane::Testing::ScriptedNetwork> network;
};

TEST_F(IdleAdvertNetworkTest, APlacementCappedWhenRewardedAdvertsComeIsAnnouncedWhenTheCapLiftsIfOneIsStillLoaded) {
    TestIdleManager& manager = Start();
    std::vector<std::string> seen;
    Connections connections = RecordAdvertAvailability(manager, seen);
    const auto arrives = [&] {
        Kelvane::Testing::ScriptedNetwork::FromAnotherThread(
            [&] { network->AvailabilityEvent(AdType::VideoReward, true); });
        Step();
    };
    network->capped = {"level_up"};
    arrives();
    EXPECT_THAT(seen, ElementsAre("bank+", "offline+"));
    network->Uncap("level_up");
    Step();
    EXPECT_THAT(seen, ElementsAre("bank+", "offline+", "level+"));

    // Capped again, and the advert gone by the time the cap lifts: nothing to announce.
    seen.clear();
    network->capped = {"level_up"};
    arrives();
    network->loaded.clear();
    network->Uncap("level_up");
    Step();
    EXPECT_THAT(seen, ElementsAre("bank+", "offline+"));
}

}  // namespace
}  // namespace Template::Testing
