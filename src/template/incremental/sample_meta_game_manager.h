#pragma once

#include "template/incremental/incremental_game_manager.h"
#include "template/incremental/meta_game_manager.h"
#include "template/store/sample_store_manager.h"
#include "ui/model/ui_manager.h"

namespace Game {

/// The least game on the mini-game that runs it, for its sample: an upgrade level costs `baseUpgradeCost` doubled at
/// each level, and is as effective as its level. Once the mini-game is ready, its panel
/// "incremental/uiscene_store_button" offers the store.
class SampleMetaGameManager final : public Template::Incremental::MetaGameManager {
public:
    static void Describe(TypeBuilder<SampleMetaGameManager>& type) {
        type.Base<Template::Incremental::MetaGameManager>().Field("baseUpgradeCost",
                                                                  &SampleMetaGameManager::baseUpgradeCost);
    }

    static constexpr std::string_view StoreButtonPanelName = "incremental/uiscene_store_button";

    void EngineFrame() override;

    std::int64_t baseUpgradeCost = 50;

protected:
    std::shared_ptr<const Template::Incremental::TuningFunctions> CreateTuningFunctions() const override;

private:
    std::shared_ptr<Kelvane::Ui::UiManager::Panel> storeButtonPanel;
    bool storeButtonRequested = false;
    Connection storePressed;
};

/// The mini-game sample's start-up, with the store that sells its catalogue.
class SampleIncrementalInitialiser final : public Template::Incremental::IncrementalGameTemplateInitialiser {
public:
    static void Describe(TypeBuilder<SampleIncrementalInitialiser>& type) {
        type.Base<Template::Incremental::IncrementalGameTemplateInitialiser>().Field(
            "storeCatalogue", &SampleIncrementalInitialiser::storeCatalogue);
    }

    std::shared_ptr<SampleStoreCatalogue> storeCatalogue;

protected:
    Template::TemplateStoreManager& AcquireStoreManager() override {
        auto& store = AcquireManager<SampleStoreManager>();
        store.SetCatalogue(storeCatalogue);
        return store;
    }
};

}  // namespace Game
