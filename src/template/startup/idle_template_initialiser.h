#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "template/startup/base_template_initialiser.h"

namespace Template {

/// The game's experiments; the game names the same enumeration as its own.
enum class IdleExperimentMode { SoldierClasses, TweakedEconomy };
BOOST_DESCRIBE_ENUM(IdleExperimentMode, SoldierClasses, TweakedEconomy)

/// One economy a player may get: a control entry, named, or an experiment of a mode. Its configuration storage is the
/// template of the copy that the game's economy reads.
struct IdleExperiment {
    static void Describe(TypeBuilder<IdleExperiment>& type);

    IdleExperiment() = default;
    /// A control entry.
    IdleExperiment(std::shared_ptr<DataAsset> storage, std::string name)
        : Default(true), Name(std::move(name)), metaDataStorage(std::move(storage)) {}

    /// `Name` for a control entry, else the mode's name.
    std::string ModeName() const { return Default ? Name : std::string(EnumName(mode)); }
    /// None for a control entry.
    std::optional<IdleExperimentMode> Mode() const { return Default ? std::nullopt : std::optional(mode); }

    IdleExperimentMode mode = IdleExperimentMode::SoldierClasses;
    bool Default = false;
    std::string Name;
    std::shared_ptr<DataAsset> metaDataStorage;
};

/// The authored settings of the idle start-up: where experiments are drawn, the control entries' storage, the weight
/// of each entry after the first, and the experiments proper.
class IdleTemplateInitialiserData final : public DataAsset {
public:
    static void Describe(TypeBuilder<IdleTemplateInitialiserData>& type);

    enum class OperationMode { AndroidOnly, IosOnly, Both };
    BOOST_DESCRIBE_NESTED_ENUM(OperationMode, AndroidOnly, IosOnly, Both)

    /// The data's debug mode when `useDebugExperiment` is set.
    std::optional<IdleExperimentMode> DebugExperimentMode() const {
        return useDebugExperiment ? std::optional(debugExperimentMode) : std::nullopt;
    }

    OperationMode operationMode = OperationMode::AndroidOnly;
    std::shared_ptr<DataAsset> defaultMetaData;
    int individualPercentage = 5;
    std::vector<IdleExperiment> experimentList;
    bool useDebugExperiment = false;
    IdleExperimentMode debugExperimentMode = IdleExperimentMode::SoldierClasses;
};

/// The idle template's start-up. After the template's own, it picks the experiment in force for this installation
/// (drawn once, then kept under `TemplateInitialiserExperimentKey`), makes the working copy of that experiment's
/// configuration storage, tells the analytics its name, and acquires the game's manager through `AcquireGameManager`.
class IdleTemplateInitialiser : public BaseTemplateInitialiser {
public:
    static void Describe(TypeBuilder<IdleTemplateInitialiser>& type);

    using Experiment = IdleExperiment;

    static constexpr std::string_view TemplateInitialiserKey = "TemplateInitialiser";
    static constexpr std::string_view ExperimentKey = "Experiment", DebugExperimentKey = "Experiment";
    /// The one stored preference: the mode name of the chosen experiment. The debug option writes the same key.
    static constexpr std::string_view TemplateInitialiserExperimentKey = "TemplateInitialiser_Experiment";
    static constexpr std::string_view TemplateInitialiserDebugExperimentKey = TemplateInitialiserExperimentKey;

    void OnInitialise() override;

    /// "Control 1" and "Control 2", both over the default storage, then the authored experiments; built once.
    const std::vector<IdleExperiment>& ExperimentList();
    const IdleExperiment& DefaultExperiment() { return ExperimentList().front(); }
    /// The experiment in force, read anew each time: IosOnly always takes the first control entry; otherwise the
    /// stored choice, drawn and stored when there is none. A stored name that no entry has gives the first control
    /// entry and stays stored.
    const IdleExperiment& CurrentExperiment();
    /// One weighted draw: each entry after the first weighs `individualPercentage` out of 100 (or out of their sum,
    /// when that is larger), and the first takes the rest.
    const IdleExperiment& SelectExperiment();

    int ExperimentPercentage() const { return Data().individualPercentage; }
    IdleTemplateInitialiserData::OperationMode ExperimentOperationMode() const { return Data().operationMode; }

    /// The debug menu's "Idle Template/Experiment": the stored choice as a mode, or the first mode when there is none
    /// or it names no mode.
    IdleExperimentMode DebugExperiment() const;
    /// Stored and saved at once; it takes effect at the next start.
    void SetDebugExperiment(IdleExperimentMode mode);
    /// The debug menu's "Idle Template/Clear Experiment": the next start draws again.
    void ClearDebugExperiment();
    std::string DebugExperimentName();

    /// The working copy that the game's economy reads; null before start-up.
    const std::shared_ptr<DataAsset>& MetaDataStorage() const { return metaDataStorage; }
    const IdleTemplateInitialiserData& Data() const { return Require(embeddedData); }
    void SetData(std::shared_ptr<IdleTemplateInitialiserData> data) {
        embeddedData = std::move(data);
        experimentList.reset();
    }

protected:
    /// Where the game acquires its own manager, once the experiment is known.
    virtual void AcquireGameManager() {}

private:
    std::shared_ptr<IdleTemplateInitialiserData> embeddedData;
    std::optional<std::vector<IdleExperiment>> experimentList;
    std::shared_ptr<DataAsset> metaDataStorage;
};

}  // namespace Template
