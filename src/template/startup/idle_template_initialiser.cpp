/*
 * Chooses the idle game's experiment at start-up and makes that experiment's configuration storage
 * the one in use. The name in the preferences links the parts: the command line and the debug
 * option write it, the draw fills it when it is absent, and CurrentExperiment looks it up in the
 * list. Start-up needs the base to have run first, then settles the name, clones the storage,
 * tells analytics and acquires the game manager.
 */
#include "template/startup/idle_template_initialiser.h"

#include "engine/core/format.h"
#include "engine/platform/preferences.h"
#include "engine/scene/settings.h"
#include "framework/logging/status_logging.h"
#include "services/analytics/template_analytics_manager.h"

namespace Template {

namespace {

Preferences& Store() {
    return App().Service<Preferences>();
}

}  // namespace

void IdleExperiment::Describe(TypeBuilder<IdleExperiment>& type) {
    type.Field("mode", &IdleExperiment::mode)
        .Field("Default", &IdleExperiment::Default)
        .Field("Name", &IdleExperiment::Name)
        .Field("metaDataStorage", &IdleExperiment::metaDataStorage);
}

void IdleTemplateInitialiserData::Describe(TypeBuilder<IdleTemplateInitialiserData>& type) {
    using D = IdleTemplateInitialiserData;
    type.Base<DataAsset>()
        .Field("operationMode", &D::operationMode)
        .Field("defaultMetaData", &D::defaultMetaData)
        .Field("individualPercentage", &D::individualPercentage)
        .Field("experimentList", &D::experimentList)
        .Field("useDebugExperiment", &D::useDebugExperiment)
        .Field("debugExperimentMode", &D::debugExperimentMode);
}

void IdleTemplateInitialiser::Describe(TypeBuilder<IdleTemplateInitialiser>& type) {
    const auto option = [](std::string name) {
        Kelvane::DebugManager::OptionAttribute attribute;
        attribute.Name = std::move(name);
        return attribute;
    };
    // The second property acts as a button: it always reads as false, and setting it to either
    // value clears the stored experiment.
    type.Base<BaseTemplateInitialiser>()
        .Field("embeddedData", &IdleTemplateInitialiser::embeddedData)
        .Property("DebugExperiment", &IdleTemplateInitialiser::DebugExperiment,
                  &IdleTemplateInitialiser::SetDebugExperiment, option("Idle Template/Experiment"))
        .Property(
            "ClearDebugExperiment", [](IdleTemplateInitialiser&) { return false; },
            [](IdleTemplateInitialiser& startup, bool) { startup.ClearDebugExperiment(); },
            option("Idle Template/Clear Experiment"));
}

void IdleTemplateInitialiser::OnInitialise() {
    BaseTemplateInitialiser::OnInitialise();
    // An experiment asked for on the command line is stored before the draw, as the debug option stores one.
    if (const std::string asked = App().GetSettings().Text("experiment"); !asked.empty()) {
        // The name is checked against the list before it is stored, so a mistyped one stops the
        // start and leaves the preferences unchanged.
        const auto& list = ExperimentList();
        const auto named = [&](const IdleExperiment& experiment) { return experiment.ModeName() == asked; };
        if (std::none_of(list.begin(), list.end(), named)) {
            std::vector<std::string> names;
            for (const IdleExperiment& experiment : list) names.push_back(fmt::format("\"{}\"", experiment.ModeName()));
            throw OptionError(fmt::format("--experiment: there is no experiment \"{}\"; there are {}", asked,
                                          fmt::join(names, ", ")));
        }
        Store().SetString(TemplateInitialiserExperimentKey, asked);
    }
    const IdleExperiment& experiment = CurrentExperiment();
    if (!experiment.metaDataStorage) {
        throw KeyNotFoundError("The experiment \"" + experiment.ModeName() + "\" has no configuration storage.");
    }
    // A clone is kept so that changes made to it during play do not reach the experiment's own
    // asset.
    metaDataStorage = CloneAsset(*experiment.metaDataStorage);
    AnalyticsManager().SetExperiment(experiment.ModeName());
    AcquireGameManager();
}

// Builds the list on first use and keeps it, since the other methods hand out references to its
// entries. The two controls share the default storage and come first, so the list has at least two
// entries even when the data adds none.
const std::vector<IdleExperiment>& IdleTemplateInitialiser::ExperimentList() {
    if (!experimentList) {
        std::vector<IdleExperiment> list{{Data().defaultMetaData, "Control 1"}, {Data().defaultMetaData, "Control 2"}};
        list.insert(list.end(), Data().experimentList.begin(), Data().experimentList.end());
        experimentList = std::move(list);
    }
    return *experimentList;
}

const IdleExperiment& IdleTemplateInitialiser::CurrentExperiment() {
    // In this mode the stored name is neither read nor written here, so it does not affect the
    // result.
    if (Data().operationMode == IdleTemplateInitialiserData::OperationMode::IosOnly) return DefaultExperiment();
    if (!Store().HasKey(TemplateInitialiserExperimentKey)) {
        const IdleExperiment& chosen = SelectExperiment();
        Store().SetString(TemplateInitialiserExperimentKey, chosen.ModeName());
        return chosen;
    }
    const std::string stored(Store().GetString(TemplateInitialiserExperimentKey));
    for (const IdleExperiment& experiment : ExperimentList()) {
        if (experiment.ModeName() == stored) return experiment;
    }
    // A stored name that is no longer in the list gives the default experiment; it is not
    // replaced, and there is no new draw.
    return DefaultExperiment();
}

// Each entry after the first has the configured percentage as its weight, and the first takes what
// is left of 100. With 10 percent and five entries the first has 60 and the others 10 each; a draw
// of 75 leaves 15, then 5, and lands on the third.
const IdleExperiment& IdleTemplateInitialiser::SelectExperiment() {
    const std::vector<IdleExperiment>& list = ExperimentList();
    // A negative weight would make the draw's range meaningless.
    const long long weight = std::max(0, Data().individualPercentage);
    const long long others = weight * static_cast<long long>(list.size() - 1);
    // When the others need more than 100, the total grows to fit them and the first entry gets
    // nothing: 30 percent and five entries give a total of 120. The minimum of 100 also keeps the
    // remainder below from dividing by zero.
    const long long total = std::max(100LL, others);
    long long draw = static_cast<long long>(App().GetRandom().NextBits() % static_cast<std::uint64_t>(total));
    for (std::size_t index = 0; index < list.size(); ++index) {
        const long long entryWeight = index == 0 ? total - others : weight;
        if (draw < entryWeight) return list[index];
        draw -= entryWeight;
    }
    // The weights add up to the total and the draw is below it, so the loop has already returned
    // by here.
    return list.back();
}

IdleExperimentMode IdleTemplateInitialiser::DebugExperiment() const {
    const std::string_view stored = Store().GetString(TemplateInitialiserExperimentKey);
    for (const Enumerator& member : Enumerators<IdleExperimentMode>()) {
        if (member.name == stored) return static_cast<IdleExperimentMode>(member.value);
    }
    // Text that names no mode may still be a mode's number, accepted only if an enumerator has
    // that value. Anything else reads as SoldierClasses.
    if (std::optional<int> number = ParseInt(stored);
        number && FindEnumerator(Enumerators<IdleExperimentMode>(), *number)) {
        return static_cast<IdleExperimentMode>(*number);
    }
    return IdleExperimentMode::SoldierClasses;
}

// Only the preferences change: the storage cloned at start-up stays in use, and the new mode
// counts at the next start.
void IdleTemplateInitialiser::SetDebugExperiment(IdleExperimentMode mode) {
    Store().SetString(TemplateInitialiserExperimentKey, EnumName(mode));
    Store().Save();
}

void IdleTemplateInitialiser::ClearDebugExperiment() {
    // With the key gone, the next CurrentExperiment call draws and stores afresh, unless the
    // operation mode bypasses the draw.
    Store().DeleteKey(TemplateInitialiserExperimentKey);
}

// Unlike CurrentExperiment, this neither draws nor stores. The stored name wins over the data's
// debug mode, and the default's name comes last.
std::string IdleTemplateInitialiser::DebugExperimentName() {
    if (Store().HasKey(TemplateInitialiserExperimentKey))
        return std::string(Store().GetString(TemplateInitialiserExperimentKey));
    if (std::optional<IdleExperimentMode> mode = Data().DebugExperimentMode()) return std::string(EnumName(*mode));
    return DefaultExperiment().ModeName();
}

}  // namespace Template
