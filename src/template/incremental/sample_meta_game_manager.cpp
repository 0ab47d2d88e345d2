/*
 * Supplies the sample game's upgrade rules and its store button. `CreateTuningFunctions` returns
 * an object that prices levels by doubling and takes effectiveness from the profile's upgrade
 * level. `EngineFrame` waits for readiness, requests the button panel once and ties its press to
 * opening the store.
 */
#include "template/incremental/sample_meta_game_manager.h"

#include <limits>

#include "ui/model/nodes/interactive_nodes.h"

namespace Game {

using Template::Incremental::ProfileManager;
using Template::Incremental::UpgradeId;

namespace {

class DoublingCosts final : public Template::Incremental::TuningFunctions {
public:
    explicit DoublingCosts(std::int64_t base) : base(base) {}

    std::int64_t GetUpgradeCost(UpgradeId /*upgrade*/, int upgradeLevel) const override {
        std::int64_t cost = base;
        // Level 1 or below costs the base, since the loop does not run. With a base of 50, level 4
        // doubles three times: 100, 200, 400.
        for (int level = 1; level < upgradeLevel; ++level) {
            // Tested before doubling because signed overflow is undefined; a cost too large to
            // double becomes the largest 64-bit value.
            if (cost > std::numeric_limits<std::int64_t>::max() / 2) return std::numeric_limits<std::int64_t>::max();
            cost *= 2;
        }
        return cost;
    }
    float GetUpgradeEffectiveness(UpgradeId upgrade, const ProfileManager& profile,
                                  bool /*perfectShot*/) const override {
        return static_cast<float>(profile.GetUpgradeLevel(upgrade));
    }

private:
    std::int64_t base;
};

}  // namespace

void SampleMetaGameManager::EngineFrame() {
    if (storeButtonRequested || !Ready()) return;
    // Set before the load starts, so frames that pass while it is pending do not request the panel
    // again.
    storeButtonRequested = true;
    Ref<SampleMetaGameManager> self(this);
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<Kelvane::Ui::UiManager::Panel>>>(
        [self](std::shared_ptr<Kelvane::Ui::UiManager::Panel> loaded) {
            if (!self || !loaded) return;
            self->storeButtonPanel = std::move(loaded);
            auto* button = self->storeButtonPanel->FindDataStorageNode<Kelvane::Ui::UiDataStorageNodeButton>("store");
            if (!button) throw NullReferenceError("The panel " + std::string(StoreButtonPanelName) + " has no store");
            self->storePressed = button->pressedAction.Add([self] {
                // A press does nothing while a store panel exists, so a second one is not loaded
                // over it.
                if (self && !self->GetStorePanel())
                    self->LoadStore(Template::TemplateStoreManager::ProductClass::Basic, nullptr);
            });
        });
    UiManager().Load<Kelvane::Ui::UiManager::Panel>(std::string(StoreButtonPanelName), operation);
}

std::shared_ptr<const Template::Incremental::TuningFunctions> SampleMetaGameManager::CreateTuningFunctions() const {
    // The base is copied, so a later change to `baseUpgradeCost` does not reach an object already
    // made.
    return std::make_shared<DoublingCosts>(baseUpgradeCost);
}

}  // namespace Game
