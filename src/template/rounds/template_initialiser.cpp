/*
 * Draws one experiment by weight, keeps its mode name in the preferences and reports it to
 * analytics at start-up. The base start-up has to run first, because it acquires the analytics
 * manager, and the game manager comes last. Asset loading goes through that game manager, so
 * OnInitialise must have run before PrepareLoadAssets.
 */
#include "template/rounds/template_initialiser.h"

#include "data/preferences/player_preferences.h"
#include "engine/core/random.h"
#include "engine/scene/application.h"
#include "services/analytics/template_analytics_manager.h"
#include "template/rounds/template_game_manager.h"

namespace Template {

using Kelvane::Utilities::PlayerPreferences;

const std::vector<RoundExperiment>& TemplateInitialiser::ExperimentList() const {
    static const std::vector<RoundExperiment> none;
    return embeddedData ? embeddedData->experimentList : none;
}

std::optional<RoundExperiment> TemplateInitialiser::SelectExperiment() const {
    std::int64_t total = 0;
    // Negative weights count as 0, here and in the walk below. With weights 30, 0 and 70 the total
    // is 100; a draw of 45 passes the first entry, leaving 15, passes the second and lands on the
    // third.
    for (const RoundExperiment& entry : ExperimentList()) total += std::max(0, entry.probability);
    if (total <= 0) return std::nullopt;
    auto draw = static_cast<std::int64_t>(
        App().GetRandom().Range(0, static_cast<int>(std::min<std::int64_t>(total, INT32_MAX))));
    for (const RoundExperiment& entry : ExperimentList()) {
        const int weight = std::max(0, entry.probability);
        if (draw < weight) return entry;
        draw -= weight;
    }
    return std::nullopt;
}

std::optional<RoundExperiment> TemplateInitialiser::CurrentExperiment() {
    const auto& list = ExperimentList();
    if (PlayerPreferences::HasKey(TemplateInitialiserExperimentKey)) {
        const std::string stored = PlayerPreferences::GetString(TemplateInitialiserExperimentKey);
        for (const RoundExperiment& entry : list) {
            if (EnumName(entry.mode) == stored) return entry;
        }
        // The stored mode is no longer in the list. Nothing is drawn again, and the stored name
        // stays as it was.
        for (const RoundExperiment& entry : list) {
            if (entry.mode == Game::ExperimentMode::None) return entry;
        }
        return std::nullopt;
    }
    std::optional<RoundExperiment> chosen = SelectExperiment();
    // An empty draw stores nothing, so a later call draws again.
    if (chosen) PlayerPreferences::SetString(TemplateInitialiserExperimentKey, EnumName(chosen->mode));
    return chosen;
}

void TemplateInitialiser::OnInitialise() {
    BaseTemplateInitialiser::OnInitialise();
    // With nothing to draw, the installation runs without an experiment, which analytics knows as the mode None.
    const std::optional<RoundExperiment> experiment = CurrentExperiment();
    AnalyticsManager().SetExperiment(std::string(EnumName(experiment ? experiment->mode : Game::ExperimentMode::None)));
    gameManager = &AcquireGameManager();
}

void TemplateInitialiser::PrepareLoadAssets(std::function<void(bool)> completionAction) {
    // If this component is gone when Startup calls back, the completion action is not called.
    Ref<TemplateInitialiser> self(this);
    GameManager().Startup([self, completionAction] {
        if (self) self->BaseTemplateInitialiser::PrepareLoadAssets(completionAction);
    });
}

}  // namespace Template
