#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Game {
class BuildingsController;
}

namespace Playtest {

/// Watches the stations of every open area frame by frame, for `state`: how many there are, what share of the frames
/// since the last report they were busy or running a run, and how many people stand in the area's lines.
class StationCensus {
public:
    /// Counts this frame; finds the academy's buildings first when it has none.
    void Sample();
    /// Per open area, in the academy's order: `{"count", "busy", "running", "waiting"}`; then starts counting afresh.
    nlohmann::ordered_json Report();

private:
    struct Tally {
        std::string area;
        double stationFrames = 0;  ///< Stations shown, added up over the frames.
        double busyFrames = 0, runningFrames = 0;
    };
    Tally& For(std::string_view area);

    Engine::Ref<Game::BuildingsController> buildings;
    std::vector<Tally> tallies;
};

}  // namespace Playtest
