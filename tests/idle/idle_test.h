#pragma once

#include <string>

#include "data/data_test.h"
#include "idle/idle_template_game_manager.h"
#include "idle/register_types.h"

namespace Template::Testing {

using namespace Kelvane::Testing;

/// The template's manager with the hooks a game supplies.
class TestIdleManager final : public IdleTemplateGameManager {
public:
    static void Describe(TypeBuilder<TestIdleManager>& type) { type.Base<IdleTemplateGameManager>(); }
    PatchMode PreferenceStorePatchMode() const override { return PatchMode::None; }
    bool SupportsBank() const override { return bank; }
    /// With `holdAdverts`, an advert waits in `heldAdvert` until the test finishes it.
    bool ShowOpportunityAdvert(std::string_view placement, std::function<void()> completed,
                               std::function<void()> failed) override {
        if (!holdAdverts) return IdleTemplateGameManager::ShowOpportunityAdvert(placement, completed, failed);
        heldAdvert = std::move(completed);
        return true;
    }

    bool bank = false;
    bool holdAdverts = false;
    std::function<void()> heldAdvert;
};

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
