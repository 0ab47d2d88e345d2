/*
 * Passes a game manager's requests on to the template's start-up component and answers policy
 * questions about adverts from the managers found there. The manager accessors go through
 * TemplateInitialiser, which looks the component up anew on each call, so no pointer to it is kept
 * here. The template configuration is the one thing cached.
 */
#include "template/game_managers/base_template_game_manager.h"

#include "data/localisation/locale.h"
#include "services/adverts/template_advert_manager.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "template/startup/base_template_initialiser.h"
#include "ui/model/input/touch_manager.h"

namespace Template {

BaseTemplateInitialiser* BaseTemplateGameManager::FindTemplateInitialiser() const {
    // The cast gives null both when there is no initialiser and when it is of another type, so one
    // check covers both cases.
    return dynamic_cast<BaseTemplateInitialiser*>(GetInitialiser());
}

BaseTemplateInitialiser& BaseTemplateGameManager::TemplateInitialiser() const {
    auto* startup = FindTemplateInitialiser();
    if (!startup) throw InvalidOperationError("A template game manager needs the template's start-up component.");
    return *startup;
}

const std::shared_ptr<RuntimeConfiguration>& BaseTemplateGameManager::RuntimeConfiguration() const {
    return TemplateInitialiser().RuntimeConfiguration();
}

TemplateAnalyticsManager& BaseTemplateGameManager::AnalyticsManager() const {
    return TemplateInitialiser().AnalyticsManager();
}

TemplateAdvertManager& BaseTemplateGameManager::AdvertManager() const {
    return TemplateInitialiser().AdvertManager();
}

TemplateExperimentManager& BaseTemplateGameManager::ExperimentManager() const {
    return TemplateInitialiser().ExperimentManager();
}

Game::GameExperimentManager& BaseTemplateGameManager::GameExperimentManager() const {
    return TemplateInitialiser().GameExperimentManager();
}

TemplateDataManager& BaseTemplateGameManager::DataManager() const {
    return TemplateInitialiser().DataManager();
}

Kelvane::TouchManager& BaseTemplateGameManager::TouchManager() const {
    return TemplateInitialiser().GetManager<Kelvane::TouchManager>();
}

void BaseTemplateGameManager::LogAnalytics(const std::string& eventName,
                                           Kelvane::Analytics::EventData& eventData) const {
    AnalyticsManager().LogGameEvent(eventName, eventData);
}

const std::shared_ptr<TemplateConfiguration>& BaseTemplateGameManager::TemplateConfiguration() {
    // The qualified name is needed because, inside the class, this method hides the type of the
    // same name.
    if (!templateConfiguration) templateConfiguration = Template::TemplateConfiguration::GetInstance();
    return templateConfiguration;
}

bool BaseTemplateGameManager::AdvertsSupported() const {
    return AdvertManager().Available();
}

bool BaseTemplateGameManager::AdsDisabledMode() const {
    // Only an exact 0 turns this mode on; 1 or -1 both leave it off.
    return ExperimentManager().AdsEnabled().Value() == 0;
}

bool BaseTemplateGameManager::AdsBannersDisabledMode() const {
    return ExperimentManager().AdsBannersEnabled().Value() == 0;
}

bool BaseTemplateGameManager::GdprApplicable() const {
    const TemplateAdvertManager& adverts = AdvertManager();
    if (!adverts.Available()) return false;
    // The answer can change during a run: a device inside the region may give true before
    // activation and false after it, if the network says so. An early answer should therefore not
    // be kept.
    if (adverts.Activated()) return adverts.GdprApplicable();
    return Locale::GdprRegion();
}

bool BaseTemplateGameManager::InitialiseAdvertManager(std::function<void()> onComplete,
                                                      std::function<void()> onFailed) {
    // Both callbacks are handed over to the advert manager, and the result is Activate's own.
    return AdvertManager().Activate(std::move(onComplete), std::move(onFailed));
}

}  // namespace Template
