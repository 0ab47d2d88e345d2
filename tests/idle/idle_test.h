#pragma once

#include <string>
#include <vector>

#include "data/data_test.h"
#include "idle/idle_template_game_manager.h"
#include "idle/register_types.h"

namespace Template::Testing {

using namespace Kelvane::Testing;

/// The template's manager with the hooks a game supplies. It stands in for the advert network: rewarded adverts are
/// ready while `advertsReady`, and an opportunity's advert completes at once or, with `holdAdverts`, waits in
/// `heldAdvert` until the test finishes it. The scene is set up only when the test calls `SetupScene`.
class TestIdleManager final : public IdleTemplateGameManager {
public:
    static void Describe(TypeBuilder<TestIdleManager>& type) { type.Base<IdleTemplateGameManager>(); }
    PatchMode PreferenceStorePatchMode() const override { return PatchMode::None; }
    bool SupportsBank() const override { return bank; }
    bool SupportsUnlocks() const override { return unlocks; }
    double UnlocksBlockTime() const override { return unlocksBlockTime; }
    bool CanShowAdvert(AdType type) override {
        return type == AdType::VideoReward ? advertsReady : IdleTemplateGameManager::CanShowAdvert(type);
    }
    bool ShowOpportunityAdvert(Action completed, Action, ErrorAction, const std::string&) override {
        if (!advertsReady) return false;
        if (!holdAdverts) {
            if (completed) completed();
            return true;
        }
        heldAdvert = std::move(completed);
        return true;
    }
    void SetupScene(IScene*) override { ++setUpRequests; }
    void SetupScene() { IdleTemplateGameManager::SetupScene(nullptr); }

    bool bank = false;
    bool unlocks = false;
    double unlocksBlockTime = 0;
    bool advertsReady = true;
    bool holdAdverts = false;
    std::function<void()> heldAdvert;
    int setUpRequests = 0;
};

/// Records each placement's rewarded-advert availability as "bank+", "level-" and "offline+", while the connections
/// live.
inline Connections RecordAdvertAvailability(IdleTemplateGameManager& manager, std::vector<std::string>& seen) {
    Connections connections;
    for (auto [name, event] : {std::pair{"bank", &manager.BankCollectAvailabilityHasChanged},
                               std::pair{"level", &manager.LevelUpAvailabilityHasChanged},
                               std::pair{"offline", &manager.OfflineEarningsAvailabilityHasChanged}}) {
        connections +=
            event->Add([&seen, name](bool available) { seen.push_back(name + std::string(available ? "+" : "-")); });
    }
    return connections;
}

/// A started economy over one of the shipped storages, or over one written by the test.
class IdleTest : public DataTest {
protected:
    IdleTest() {
        RegisterIdleTypes();
        Register<TestIdleManager, TestSceneInitialiser>();
    }

    /// The storage of that economy asset, in a scene of its own, and a manager set up over it.
    TestIdleManager& Start(const std::string& asset = "idle/economy") {
        storage = Build("name: Economy\ncomponents: { MetaDataStorageIdle: " + asset + " }")
                      .GetComponent<MetaDataStorageIdle>();
        auto& initialiser = StartSceneWithAssets("academy", "", [](SceneInitialiser& acquirer) {
            acquirer.AcquireManager<TestIdleManager>();
            acquirer.AcquireManager<IdleTemplateOpportunityManager>();
        });
        TestIdleManager& manager = initialiser.GetManager<TestIdleManager>();
        manager.SetOpportunityManager(&initialiser.GetManager<IdleTemplateOpportunityManager>());
        manager.SetupData(*storage);
        return manager;
    }

    /// Quits and starts the same economy again over the stored state.
    TestIdleManager& RestartWith(const std::string& asset = "idle/economy") {
        Restart();
        RegisterIdleTypes();
        Register<TestIdleManager, TestSceneInitialiser>();
        return Start(asset);
    }

    MetaDataStorageIdle* storage = nullptr;
};

}  // namespace Template::Testing
