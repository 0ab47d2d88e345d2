/*
 * Creates the analytics back ends on first activation and passes events to them in order. Events
 * logged while inactive are cached and replayed by the next `Activate`, which reuses the existing
 * back ends after a `Deactivate`.
 */
#include "services/analytics/analytics_manager.h"

namespace Kelvane::Analytics {

void AnalyticsManager::OnInitialise() {
    Manager::OnInitialise();
    cachedEvents.clear();
    // Read before `Activate`, which hands it to the new back ends.
    playerId = GetPlayerId();
    Activate();
}

void AnalyticsManager::Activate() {
    if (activated) return;
    if (initialised) {
        ForEachController([](IAnalyticsController& controller) { controller.Activate(); });
    } else {
        InitialiseControllers(playerId);
    }
    SendCachedEvents();
    activated = true;
}

void AnalyticsManager::Deactivate() {
    if (!initialised || !activated) return;
    ForEachController([](IAnalyticsController& controller) { controller.Deactivate(); });
    activated = false;
}

void AnalyticsManager::InitialiseControllers(const std::string& id) {
    analyticsControllers.clear();
    for (const auto& factory : App().Service<AnalyticsControllerRegistry>().Factories()) {
        analyticsControllers.push_back(factory());
    }
    const int timeout = SessionTimeout();
    // Separate passes ensure that every back end is set up and knows the player before the first
    // one is activated.
    ForEachController([&](IAnalyticsController& controller) { controller.SetupController(*this, timeout); });
    ForEachController([&](IAnalyticsController& controller) { controller.SetPlayerId(id); });
    ForEachController([](IAnalyticsController& controller) { controller.Activate(); });
    // Set before the waiting experiment is applied; otherwise `SetExperiment` would only store it
    // again.
    initialised = true;
    if (std::optional<std::string> waiting = std::exchange(experiement, std::nullopt); waiting && !waiting->empty()) {
        SetExperiment(*waiting);
    }
}

void AnalyticsManager::SetExperiment(const std::string& experimentId) {
    if (!initialised) {
        experiement = experimentId;
        return;
    }
    ForEachController([&](IAnalyticsController& controller) { controller.SetExperiment(experimentId); });
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName, EventData& eventData, bool addCommonParameters) {
    // Done before caching, so a delayed event keeps the common parameters from when it was logged,
    // and the replay does not add them again.
    if (addCommonParameters) AddCommonParameters(eventData);
    if (!activated) {
        cachedEvents.push_back({eventName, eventData});
        return;
    }
    ForEachController([&](IAnalyticsController& controller) { controller.LogCustomEvent(eventName, eventData); });
}

void AnalyticsManager::SendCachedEvents() {
    // Taking the list first leaves the member free for events logged during the replay.
    const std::vector<CachedEvent> events = std::exchange(cachedEvents, {});
    for (const CachedEvent& event : events) {
        ForEachController([&](IAnalyticsController& controller) { controller.LogCustomEvent(event.name, event.data); });
    }
}

}  // namespace Kelvane::Analytics
