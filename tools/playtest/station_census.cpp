/*
 * Adds up, per area, how many stations were shown, busy and running over the sampled frames, and
 * turns the sums into shares on request. Sample adds to the tallies and Report reads and clears
 * them, so a report covers the samples since the one before. Only Sample looks for the buildings;
 * until it has found them, Report answers an empty object.
 */
#include "playtest/station_census.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/scenes.h"
#include "game/world/activity.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/queue.h"

namespace Playtest {

using namespace Engine;

// An area not met before gets a zeroed tally. The reference points into a vector, so a later call
// that adds an area can invalidate it; both callers finish with it first.
StationCensus::Tally& StationCensus::For(std::string_view area) {
    auto found = std::find_if(tallies.begin(), tallies.end(), [&](const Tally& tally) { return tally.area == area; });
    if (found != tallies.end()) return *found;
    return tallies.emplace_back(Tally{.area = std::string(area)});
}

void StationCensus::Sample() {
    if (!buildings) buildings = FindComponent<Game::BuildingsController>(true);
    if (!buildings) return;
    for (const Game::Building* building : buildings->UnlockedBuildings()) {
        Tally& tally = For(EnumName(building->GetAreaId()));
        for (const Game::Activity* station : building->Activities()) {
            if (!station->GetObject().ActiveInHierarchy()) continue;
            tally.stationFrames += 1;
            tally.busyFrames += station->Busy();
            // A resting station is still busy, but it is switched off until it takes the next trainee.
            tally.runningFrames += station->Busy() && station->Started() && station->Enabled();
        }
    }
}

nlohmann::ordered_json StationCensus::Report() {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    if (!buildings) return report;
    // The guard gives 0 for an area with no samples. Four stations over 60 frames make 240; 180
    // busy ones give 0.75.
    const auto share = [](double part, double whole) { return whole > 0 ? std::round(part / whole * 1e3) / 1e3 : 0.0; };
    for (const Game::Building* building : buildings->UnlockedBuildings()) {
        const Tally& tally = For(EnumName(building->GetAreaId()));
        // Counted at the moment of the report, unlike the shares.
        std::size_t waiting = 0;
        for (const Game::Queue* queue : building->Queues()) {
            if (queue->GetObject().ActiveInHierarchy()) waiting += queue->Line().size();
        }
        report[tally.area] = {{"count", building->TotalActivities()},
                              {"busy", share(tally.busyFrames, tally.stationFrames)},
                              {"running", share(tally.runningFrames, tally.stationFrames)},
                              {"waiting", waiting}};
    }
    tallies.clear();
    return report;
}

}  // namespace Playtest
