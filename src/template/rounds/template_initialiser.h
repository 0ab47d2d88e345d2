#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/enumeration.h"
#include "engine/scene/data_asset.h"
#include "template/startup/base_template_initialiser.h"

namespace Game {

/// The round-based template's experiment modes, of which a game adds its own.
enum class ExperimentMode { None };
BOOST_DESCRIBE_ENUM(ExperimentMode, None)

}  // namespace Game

namespace Template {

class TemplateGameManager;

/// One experiment of the round-based flow and its weight in the draw.
struct RoundExperiment {
    static void Describe(TypeBuilder<RoundExperiment>& type) {
        type.Field("mode", &RoundExperiment::mode).Field("probability", &RoundExperiment::probability);
    }
    Game::ExperimentMode mode = Game::ExperimentMode::None;
    int probability = 100;
};

class TemplateInitialiserData final : public DataAsset {
public:
    static void Describe(TypeBuilder<TemplateInitialiserData>& type) {
        type.Base<DataAsset>()
            .Field("experimentList", &TemplateInitialiserData::experimentList)
            .Field("debugExperiment", &TemplateInitialiserData::debugExperiment);
    }
    std::vector<RoundExperiment> experimentList;
    Game::ExperimentMode debugExperiment = Game::ExperimentMode::None;
};

/// The start-up of the round-based flow: the template's, then an experiment drawn by weight once per installation and
/// kept under `TemplateInitialiserExperimentKey`, and the game's manager, made by `AcquireGameManager`. The scene's
/// assets wait until the manager's main menu has loaded.
class TemplateInitialiser : public BaseTemplateInitialiser {
public:
    static void Describe(TypeBuilder<TemplateInitialiser>& type) {
        type.Base<BaseTemplateInitialiser>().Field("embeddedData", &TemplateInitialiser::embeddedData);
    }

    static constexpr std::string_view TemplateInitialiserKey = "TemplateInitialiser", ExperimentKey = "Experiment",
                                      TemplateInitialiserExperimentKey = "TemplateInitialiser_Experiment",
                                      TemplateInitialiserDebugExperimentKey = TemplateInitialiserExperimentKey;

    using Experiment = RoundExperiment;

    void OnInitialise() override;
    void PrepareLoadAssets(std::function<void(bool)> completionAction) override;

    const std::vector<RoundExperiment>& ExperimentList() const;
    /// Read by nothing in the round-based flow.
    Game::ExperimentMode DebugExperiment() const {
        return embeddedData ? embeddedData->debugExperiment : Game::ExperimentMode::None;
    }
    /// The stored experiment, or else the first of mode `None`; drawn and stored when none is stored. None when the
    /// list has nothing to draw.
    std::optional<RoundExperiment> CurrentExperiment();
    /// Each entry by its weight; none when every weight is 0.
    std::optional<RoundExperiment> SelectExperiment() const;
    TemplateGameManager& GameManager() const { return Require(gameManager.Get()); }
    void SetData(std::shared_ptr<TemplateInitialiserData> data) { embeddedData = std::move(data); }

protected:
    /// Where the game acquires its own subclass of the round-based manager.
    virtual TemplateGameManager& AcquireGameManager() = 0;

private:
    std::shared_ptr<TemplateInitialiserData> embeddedData;
    Ref<TemplateGameManager> gameManager;
};

}  // namespace Template
