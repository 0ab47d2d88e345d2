/*
 * Checks how station use is sampled over frames and how pairs of close points are counted. The
 * census takes one sample after each simulated frame; its report turns the samples into shares per
 * area and starts a new count. One test builds a small dojo, puts a trainee in line and another on
 * a station, and steps until that station is free again. The other runs a table of points against
 * expected pair counts.
 */
#include "playtest/station_census.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/navigation/nav_agent.h"
#include "game/register_types.h"
#include "game/world/activity.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/character.h"
#include "game/world/queue.h"
#include "playtest/measures.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using namespace Game;

class StationCensusTest : public Testing::EngineTest {
protected:
    // Build names components in text, so the game's types are registered before a test builds its
    // scene.
    StationCensusTest() { RegisterGameTypes(); }

    Character& Trainee(Vector3 at, BuildingsController& controller) {
        SceneObject& object = SceneObject::Create("Trainee");
        object.SetPosition(at);
        object.AddComponent<NavAgent>();
        auto& character = object.AddComponent<Character>();
        character.SetBuildingsController(controller);
        return character;
    }

    void StepAndCount(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // Step comes first, so each sample sees the finished frame.
            Step();
            census.Sample();
        }
    }

    FixedWorldEconomy economy;
    Playtest::StationCensus census;
};

// One of two stations runs for 2 s and rests for 3: over those frames the area's stations were busy half of the
// time and ran a fifth of it, while one trainee stood in the line; the next report counts afresh.
TEST_F(StationCensusTest, ReportsTheShareOfFramesTheStationsWereBusyAndRunningAndWhoStandsInLine) {
    SceneObject& root = Build(R"(
name: Controller
components: { BuildingsController: {} }
children:
  - name: Dojo
    components: { Building: { areaId: Area_Dojo } }
    children:
      - { name: Queue, position: [0, 0, -4], components: { Queue: { waitTime: 100 } } }
      - { name: Station 1, position: [0, 0, 3], components: { Activity: { activityDuration: 2 } } }
      - { name: Station 2, position: [2, 0, 3], components: { Activity: { activityDuration: 2 } } }
)");
    economy.Set("ProcessingRate", 2);
    Step();
    auto& controller = *root.GetComponent<BuildingsController>();
    controller.Setup(economy);
    Building& dojo = *controller.Buildings().front();
    Activity& station = *dojo.Activities().front();
    Queue& queue = *dojo.Queues().front();
    queue.EnqueueInternal(Trainee(queue.GetPosition(0), controller));
    // Created right on the station, so no walk there adds frames to the count.
    Trainee(station.GetObject().Position(), controller).EngageInActivity(&station);
    int frames = 0;
    // The frame on which the station turns free is sampled too; the 0.01 tolerances below absorb
    // it. The limit of 600 makes a station that stays busy fail the test instead of hanging it.
    for (; station.Busy(); ++frames) {
        ASSERT_LT(frames, 600) << "the station never became free";
        StepAndCount(1);
    }
    EXPECT_EQ(economy.payments["Area_Dojo"], 1);
    const nlohmann::ordered_json report = census.Report();
    // Checked first because reading a missing key from a const JSON object is undefined.
    ASSERT_TRUE(report.contains("Area_Dojo")) << report.dump();
    const nlohmann::ordered_json& dojoReport = report["Area_Dojo"];
    EXPECT_EQ(dojoReport["count"], 2);
    EXPECT_NEAR(dojoReport["busy"].get<double>(), 0.5, 0.01);
    // The one used station is busy for all 5 s, so 1 of 2 gives 0.5; it runs for 2 of those 5 s,
    // so 2 / 5 / 2 gives 0.2.
    EXPECT_NEAR(dojoReport["running"].get<double>(), 2.0 / 5 / 2, 0.01);
    EXPECT_EQ(dojoReport["waiting"], 1);

    StepAndCount(30);
    // Copied by value, since the report it comes from is a temporary. Had the first report not
    // reset the count, the earlier busy frames would still show here.
    const nlohmann::ordered_json idle = census.Report()["Area_Dojo"];
    EXPECT_EQ(idle["busy"], 0);
    EXPECT_EQ(idle["running"], 0);
}

// People inside each other, as the state counts them: one who flies over another's head is not.
TEST(CloserPairsTest, CountsPairsCloserThanTheDistanceThroughTheAir) {
    // With a limit of 0.3, the first pair is about 0.22 apart and counts. The second is 0.1 apart
    // on the ground but 2 in height, so it does not. The third lies at the limit itself, which is
    // not closer. In the fourth, three points are all within 0.23 of each other, giving 3 pairs,
    // and the far one adds none.
    const std::vector<std::pair<std::vector<Vector3>, int>> cases{
        {{{0, 0, 0}, {0.2f, 0, 0.1f}}, 1},
        {{{0, 0, 0}, {0.1f, 2, 0}}, 0},
        {{{0, 0, 0}, {0.3f, 0, 0}}, 0},
        {{{5, 0, 5}, {5.1f, 0, 5}, {4.9f, 0, 5.1f}, {9, 0, 9}}, 3},
        {{}, 0},
    };
    for (const auto& [points, pairs] : cases) {
        EXPECT_EQ(Playtest::CountCloserPairs(points, 0.3f), pairs) << points.size();
    }
}

}  // namespace
