#include <gtest/gtest.h>

#include <fstream>

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_source.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/box_collider.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

float Flat(Vector3 a, Vector3 b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

/// A square of ground, 40 units a side with its top at height 0, and a wall across the middle with gaps at both ends.
class NavAgentTest : public Testing::EngineTest {
protected:
    NavAgentTest() {
        SceneObject& root = SceneObject::Create("Ground");
        root.AddComponent<NavMeshSurface>();
        AddBox(root, {0, -0.5f, 0}, {40, 1, 40}, true);
        AddBox(root, {0, 1, 0}, {30, 2, 1}, false);
    }

    SceneObject& AddBox(SceneObject& root, Vector3 centre, Vector3 size, bool walkable) {
        SceneObject& box = SceneObject::Create(walkable ? "Floor" : "Wall", &root);
        box.SetPosition(centre);
        box.AddComponent<BoxCollider>().SetSize(size);
        box.AddComponent<NavMeshSource>().SetWalkable(walkable);
        return box;
    }

    NavAgent& AddAgent(Vector3 at, std::string name = "Agent") {
        SceneObject& object = SceneObject::Create(std::move(name));
        object.SetPosition(at);
        return object.AddComponent<NavAgent>();
    }

    /// Steps frames of that length until every agent has arrived, and says whether they all did in time.
    bool WalkUntilArrived(const std::vector<NavAgent*>& agents, double frameLength, double seconds = 120) {
        for (double waited = 0; waited < seconds; waited += frameLength) {
            if (std::none_of(agents.begin(), agents.end(), [](NavAgent* agent) { return agent->HasPath(); }))
                return true;
            Step(1, frameLength);
        }
        return false;
    }
};

TEST_F(NavAgentTest, PointsAreFoundOnTheSurfaceAndNotInsideObstacles) {
    Navigation& navigation = app->Service<Navigation>();
    ASSERT_NE(navigation.Mesh(), nullptr);
    const auto above = navigation.SamplePosition({5, 0.4f, 5}, 1);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->y, 0, 0.05f);
    EXPECT_NEAR(Flat(*above, {5, 0, 5}), 0, 0.01f);
    // Inside the wall, and closer to it than an agent's radius, there is no surface.
    EXPECT_FALSE(navigation.SamplePosition({3, 0, 0}, 0.5f));
    EXPECT_TRUE(navigation.SamplePosition({3, 0, 0}, 1.5f));
    EXPECT_FALSE(navigation.SamplePosition({60, 0, 0}, 1));
}

TEST_F(NavAgentTest, ASurfaceChangedWhileItBakesBesideTheFramesIsBakedAgainAsItNowStands) {
    Navigation& navigation = app->Service<Navigation>();
    // The first step begins the bake of the surface as it stands; then a block goes up where there was ground.
    Step(1);
    AddBox(FindComponent<NavMeshSurface>()->GetObject(), {10, 1, 10}, {4, 2, 4}, false);
    navigation.Invalidate();
    ASSERT_NE(navigation.Mesh(), nullptr);
    EXPECT_FALSE(navigation.SamplePosition({10, 0, 10}, 1));
    EXPECT_TRUE(navigation.SamplePosition({-10, 0, 10}, 1));
}

TEST_F(NavAgentTest, AnAgentWithoutAPathReadsAsArrivedAndANewPathIsMeasuredAtOnce) {
    NavAgent& agent = AddAgent({0, 0, -10});
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_EQ(agent.RemainingDistance(), 0);

    ASSERT_TRUE(agent.SetDestination({0, 0, 10}));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // Round the end of the wall: longer than the straight line.
    EXPECT_GT(agent.RemainingDistance(), 25);
    Step();
    EXPECT_GT(agent.RemainingDistance(), 25);
    EXPECT_GT(glm::length(agent.Velocity()), 0);
}

TEST_F(NavAgentTest, AnAgentSentBackAndForthFindsItsRoutesWithoutAllocating) {
    NavAgent& agent = AddAgent({0, 0, -10});
    const std::array<Vector3, 3> places = {Vector3(0, 0, 10), Vector3(0, 0, -10), Vector3(12, 0, -4)};
    // The first round gives the agent and the routes room for their corners.
    for (Vector3 place : places) ASSERT_TRUE(agent.SetDestination(place));
    const Testing::AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
        for (Vector3 place : places) ASSERT_TRUE(agent.SetDestination(place));
    }
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_GT(agent.RemainingDistance(), 10);
}

class NavAgentFrameRateTest : public NavAgentTest, public testing::WithParamInterface<double> {};

TEST_P(NavAgentFrameRateTest, AnAgentWalksRoundTheWallAndSettlesOnItsDestination) {
    NavAgent& agent = AddAgent({2, 0, -10});
    const Vector3 destination{-3, 0, 9};
    ASSERT_TRUE(agent.SetDestination(destination));
    SceneObject& object = agent.GetObject();
    float slowest = 1e9f;
    for (double waited = 0; agent.HasPath() && waited < 60; waited += GetParam()) {
        Step(1, GetParam());
        const Vector3 at = object.Position();
        // Never into the wall; only round its ends does it come closer than its radius.
        if (std::abs(at.x) < 15) {
            EXPECT_GT(std::abs(at.z), 0.5f + 0.1f) << at.x << ", " << at.z;
        }
        if (std::abs(at.x) < 14.5f) {
            EXPECT_GT(std::abs(at.z), 0.5f + 0.29f) << at.x << ", " << at.z;
        }
        if (agent.HasPath()) slowest = std::min(slowest, glm::length(agent.Velocity()));
    }
    ASSERT_FALSE(agent.HasPath());
    EXPECT_LT(glm::distance(object.Position(), destination), 0.05f);
    EXPECT_GT(slowest, 0);
    EXPECT_EQ(agent.RemainingDistance(), 0);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_EQ(agent.Velocity(), Vector3(0));
    // It faces the way it last walked, and stays put.
    EXPECT_GT(glm::dot(object.Forward(), Vector3(0, 0, 1)), 0.5f);
    const Vector3 settled = object.Position();
    Step(30, GetParam());
    EXPECT_EQ(object.Position(), settled);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, NavAgentFrameRateTest, testing::Values(1.0 / 20, 1.0 / 60, 1.0 / 144));

TEST_F(NavAgentTest, AStoppedAgentKeepsItsPathAndGoesOnWhenReleased) {
    NavAgent& agent = AddAgent({0, 0, -10});
    ASSERT_TRUE(agent.SetDestination({10, 0, -10}));
    Step(30);
    agent.SetStopped(true);
    const Vector3 held = agent.GetObject().Position();
    const float remaining = agent.RemainingDistance();
    Step(30);
    EXPECT_EQ(agent.GetObject().Position(), held);
    EXPECT_EQ(agent.Velocity(), Vector3(0));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), remaining);
    agent.SetStopped(false);
    EXPECT_TRUE(WalkUntilArrived({&agent}, 1.0 / 60));
    EXPECT_LT(glm::distance(agent.GetObject().Position(), Vector3(10, 0, -10)), 0.05f);
}

TEST_F(NavAgentTest, AgentsWithoutSpeedOrAccelerationArriveAllTheSame) {
    for (const auto& [speed, acceleration] : {std::pair{0.f, 8.f}, std::pair{3.5f, 0.f}}) {
        NavAgent& agent = AddAgent({0, 0, -10});
        agent.SetAcceleration(acceleration);
        agent.SetSpeed(speed);
        ASSERT_TRUE(agent.SetDestination({2, 0, -10}));
        EXPECT_TRUE(WalkUntilArrived({&agent}, 1.0 / 60, 30)) << speed << ", " << acceleration;
        EXPECT_LT(glm::distance(agent.Position(), Vector3(2, 0, -10)), 0.05f);
        DestroyImmediate(agent.GetObject());
    }
}

TEST_F(NavAgentTest, MovingTheObjectReseatsTheAgentAndDropsItsPathButReparentingDoesNot) {
    NavAgent& agent = AddAgent({0, 0, -10});
    ASSERT_TRUE(agent.SetDestination({10, 0, -10}));
    Step(10);
    SceneObject& holder = SceneObject::Create("Holder");
    holder.SetPosition({3, 0, 3});
    agent.GetObject().SetParent(&holder);
    Step();
    EXPECT_TRUE(agent.HasPath());

    agent.GetObject().SetPosition({-5, 0, -12});
    Step();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Position(), Vector3(-5, 0, -12));
    EXPECT_EQ(agent.GetObject().Position(), Vector3(-5, 0, -12));

    // Set in the same frame as a move, the destination counts from the new place.
    agent.GetObject().SetPosition({-5, 0, -14});
    ASSERT_TRUE(agent.SetDestination({-5, 0, -8}));
    Step();
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), 6, 0.2f);
}

TEST_F(NavAgentTest, AnAgentThatDoesNotDriveLeavesItsObjectAloneEvenOffTheSurface) {
    NavAgent& agent = AddAgent({0, 0, -10});
    agent.SetStopped(true);
    agent.SetUpdatePosition(false);
    agent.SetUpdateRotation(false);
    SceneObject& object = agent.GetObject();
    const Quaternion turned = Euler({0, 37, 0});
    for (int frame = 0; frame < 20; ++frame) {
        // Carried about in the air and far off the ground, as a ride would.
        object.SetPosition({frame * 3.f, 5, 80});
        object.SetRotation(turned);
        Step();
        EXPECT_EQ(object.Position(), Vector3(frame * 3.f, 5, 80));
        EXPECT_EQ(object.Rotation(), turned);
    }

    // Put back on the ground, it walks again.
    object.SetPosition({0, 0, -10});
    agent.Warp(object.Position());
    agent.SetStopped(false);
    agent.SetUpdatePosition(true);
    agent.SetUpdateRotation(true);
    ASSERT_TRUE(agent.SetDestination({4, 0, -10}));
    EXPECT_TRUE(WalkUntilArrived({&agent}, 1.0 / 60));
    EXPECT_LT(glm::distance(object.Position(), Vector3(4, 0, -10)), 0.05f);
}

TEST_F(NavAgentTest, ADestinationThatCannotBeReachedEndsAsCloseAsPossibleAndThenCountsAsArrived) {
    // A closed pen in the corner.
    SceneObject& root = FindComponent<NavMeshSurface>()->GetObject();
    AddBox(root, {15, 1, 12}, {6, 2, 0.5f}, false);
    AddBox(root, {15, 1, 18}, {6, 2, 0.5f}, false);
    AddBox(root, {12, 1, 15}, {0.5f, 2, 6}, false);
    AddBox(root, {18, 1, 15}, {0.5f, 2, 6}, false);
    app->Service<Navigation>().Invalidate();

    NavAgent& agent = AddAgent({0, 0, 10});
    ASSERT_TRUE(agent.SetDestination({15, 0, 15}));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    EXPECT_GT(agent.RemainingDistance(), 5);
    EXPECT_TRUE(WalkUntilArrived({&agent}, 1.0 / 60));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_EQ(agent.RemainingDistance(), 0);
    // The pen's walls stand 3.25 from its middle, and the agent keeps its radius from them.
    EXPECT_LT(glm::distance(agent.Position(), Vector3(15, 0, 15)), 3.7f);
}

TEST_F(NavAgentTest, WalkersDriftRoundOneAnotherAndRoundThoseWhoStand) {
    NavAgent& stander = AddAgent({0, 0, -8}, "Stander");
    NavAgent& left = AddAgent({-6, 0, -8.05f}, "Left");
    NavAgent& right = AddAgent({6, 0, -7.95f}, "Right");
    ASSERT_TRUE(left.SetDestination({6, 0, -8}));
    ASSERT_TRUE(right.SetDestination({-6, 0, -8}));
    float closest = 1e9f, strayed = 0;
    for (int frame = 0; frame < 600 && (left.HasPath() || right.HasPath()); ++frame) {
        Step();
        closest = std::min({closest, Flat(left.Position(), right.Position()), Flat(left.Position(), stander.Position()),
                            Flat(right.Position(), stander.Position())});
        strayed = std::max(strayed, Flat(stander.Position(), {0, 0, -8}));
    }
    EXPECT_FALSE(left.HasPath());
    EXPECT_FALSE(right.HasPath());
    EXPECT_LT(glm::distance(left.Position(), Vector3(6, 0, -8)), 0.05f);
    EXPECT_LT(glm::distance(right.Position(), Vector3(-6, 0, -8)), 0.05f);
    // Head on, and past the one who stands, they stepped aside rather than walk through: bodies of 0.3 barely touch.
    EXPECT_GT(closest, 0.5f);
    EXPECT_LT(strayed, 0.05f);
    Step(60);
    EXPECT_LT(Flat(stander.Position(), {0, 0, -8}), 0.021f);
}

TEST_F(NavAgentTest, BodiesPutInsideOneAnotherPartOnTheSurfaceAndOnlyThoseWhoYieldMove) {
    // Seven on one spot beside the wall, and one that holds its place among them; the wall's face stands at z = -0.5.
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 7; ++i) agents.push_back(&AddAgent({0.01f * static_cast<float>(i), 0, -1.1f}));
    NavAgent& held = AddAgent({0.2f, 0, -1.2f}, "Held");
    held.SetStopped(true);
    Step(300);
    const float contact = 2 * held.Radius();
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_GT(Flat(agents[i]->Position(), held.Position()), contact - 0.02f) << "agent " << i;
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
            EXPECT_GT(Flat(agents[i]->Position(), agents[j]->Position()), contact - 0.02f) << i << " and " << j;
        }
        // Still on the surface, on its own side of the wall.
        const Vector3 at = agents[i]->Position();
        EXPECT_LT(at.z, -0.5f - agents[i]->Radius() + 0.05f) << "agent " << i;
        EXPECT_TRUE(App().Service<Navigation>().SamplePosition(at, 0.05f)) << "agent " << i;
    }
    EXPECT_EQ(held.Position(), Vector3(0.2f, 0, -1.2f));
}

TEST_F(NavAgentTest, ThoseSentToOnePlaceComeToRestRoundWhoeverHasItRatherThanInsideThem) {
    // From all sides at once, as people who find a line full all make for its back.
    const Vector3 place{0, 0, -10};
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        const float angle = static_cast<float>(i) * 1.047f;
        agents.push_back(&AddAgent(place + Vector3(std::cos(angle), 0, std::sin(angle)) * 5.f));
        ASSERT_TRUE(agents.back()->SetDestination(place));
    }
    float closest = 1e9f;
    for (int frame = 0; frame < 1200; ++frame) {
        Step();
        for (std::size_t i = 0; i < agents.size(); ++i) {
            for (std::size_t j = i + 1; j < agents.size(); ++j) {
                closest = std::min(closest, Flat(agents[i]->Position(), agents[j]->Position()));
            }
        }
    }
    // Bodies of 0.3 may press together a little, but never halfway into each other.
    EXPECT_GT(closest, 0.3f);
    // Everyone comes to rest, as near as the others let it: no further than a body beyond the nearest.
    const float contact = 2 * agents.front()->Radius();
    for (NavAgent* agent : agents) {
        EXPECT_FALSE(agent->HasPath());
        EXPECT_LT(Flat(agent->Position(), place), 2 * contact + 0.05f);
    }
}

/// Everyone joins one of a few queues: they aim at its head, and once near it each is given a place of its own, some
/// in lines and some in formations on the far side of the wall, as the game does.
class CrowdTest : public NavAgentTest, public testing::WithParamInterface<double> {};

TEST_P(CrowdTest, FiveHundredAgentsReachTheirPlacesRoundObstacles) {
    SceneObject& root = FindComponent<NavMeshSurface>()->GetObject();
    // Pillars on the way to the wall's ends.
    for (float x : {-12.f, -4.f, 4.f, 12.f}) AddBox(root, {x, 1, -6}, {2, 2, 2}, false);
    constexpr int count = 500;
    const std::array<Vector3, 5> heads = {{{-16, 0, 4}, {-8, 0, 9}, {0, 0, 4}, {8, 0, 9}, {16, 0, 4}}};
    std::vector<NavAgent*> agents;
    std::vector<Vector3> places;
    Random random(7);
    for (int i = 0; i < count; ++i) {
        Vector3 start;
        do {
            start = {random.Range(-18.f, 18.f), 0, random.Range(-18.f, -2.f)};
        } while (std::abs(start.z + 6) < 1.5f && std::abs(std::fmod(std::abs(start.x), 8.f) - 4) < 1.5f);
        agents.push_back(&AddAgent(start));
        const int head = i % static_cast<int>(heads.size());
        const int index = i / static_cast<int>(heads.size());
        // Rows of ten, 0.75 apart, beyond each head.
        places.push_back(heads[head] + Vector3((index % 10 - 4.5f) * 0.75f, 0, 1.5f * (1 + index / 10) * 0.5f + 1));
        ASSERT_TRUE(agents.back()->SetDestination(heads[head]));
    }

    std::vector<bool> placed(count, false);
    std::vector<double> crowded(count, 0);
    const double frame = GetParam();
    const int framesPerLook = std::max(1, static_cast<int>(0.1 / frame));
    bool done = false;
    int frames = 0;
    for (double waited = 0; waited < 300 && !done; waited += frame) {
        Step(1, frame);
        done = true;
        for (int i = 0; i < count; ++i) {
            NavAgent& agent = *agents[i];
            if (!placed[i] && Flat(agent.Position(), heads[i % heads.size()]) < 6) {
                placed[i] = true;
                ASSERT_TRUE(agent.SetDestination(places[i]));
            }
            if (!placed[i]) {
                // Those not yet near enough are sent again once they stop, as queues do.
                if (!agent.HasPath()) {
                    ASSERT_TRUE(agent.SetDestination(heads[i % heads.size()]));
                }
                done = false;
            } else if (agent.HasPath()) {
                done = false;
            } else if (glm::distance(agent.Position(), places[i]) >= 0.05f) {
                // One pushed off its place steps back once; pushed off again, it is sent back, as queues do.
                if (glm::distance(agent.Position(), places[i]) > 0.5f) {
                    ASSERT_TRUE(agent.SetDestination(places[i]));
                }
                done = false;
            }
        }
        // Nobody stands deep inside another for long.
        if (++frames % framesPerLook != 0) continue;
        for (int i = 0; i < count; ++i) {
            bool inside = false;
            for (int j = 0; j < count && !inside; ++j) {
                inside = j != i && Flat(agents[i]->Position(), agents[j]->Position()) < 0.2f &&
                         (agents[i]->HasPath() || agents[j]->HasPath());
            }
            crowded[i] = inside ? crowded[i] + frame * framesPerLook : 0;
            EXPECT_LT(crowded[i], 3) << "agent " << i << " at " << agents[i]->Position().x << ", "
                                     << agents[i]->Position().z;
        }
    }
    for (int i = 0; i < count && !done; ++i) {
        EXPECT_TRUE(placed[i] && !agents[i]->HasPath())
            << "agent " << i << " at " << agents[i]->Position().x << ", " << agents[i]->Position().z << " has "
            << agents[i]->RemainingDistance() << " to go";
    }
    for (int i = 0; i < count && !done; ++i) {
        EXPECT_LT(glm::distance(agents[i]->Position(), places[i]), 0.05f)
            << "agent " << i << " at " << agents[i]->Position().x << ", " << agents[i]->Position().z << " for "
            << places[i].x << ", " << places[i].z;
    }
    ASSERT_TRUE(done);
    for (int i = 0; i < count; ++i) {
        EXPECT_LT(glm::distance(agents[i]->Position(), places[i]), 0.05f)
            << "agent " << i << " at " << agents[i]->Position().x << ", " << agents[i]->Position().z << " for "
            << places[i].x << ", " << places[i].z;
        EXPECT_EQ(agents[i]->RemainingDistance(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CrowdTest, testing::Values(1.0 / 20, 1.0 / 60, 1.0 / 144));

}  // namespace

namespace {

using namespace Engine;

class NavContentTest : public Testing::EngineTest {};

TEST_F(NavContentTest, TheSurfaceIsBakedFromMarkedBoxesWrittenAsContent) {
    Build(R"(
name: Yard
components: { NavMeshSurface: { settings: { agentRadius: 0.4 } } }
children:
  - name: Floor
    position: [0, -0.5, 0]
    components: { BoxCollider: { size: [20, 1, 20] }, NavMeshSource: {} }
  - name: Hut
    position: [0, 1, 0]
    components: { NavMeshSource: { walkable: false, size: [4, 2, 4] } }
  - name: Hidden pen
    active: false
    position: [7, 1, 7]
    components: { NavMeshSource: { walkable: false, size: [2, 2, 2] } }
)");
    Navigation& navigation = app->Service<Navigation>();
    EXPECT_TRUE(navigation.SamplePosition({0, 0, 2.6f}, 0.1f));
    EXPECT_FALSE(navigation.SamplePosition({0, 0, 2.3f}, 0.1f)) << "the hut and the agents' radius round it";
    EXPECT_FALSE(navigation.SamplePosition({7, 0, 7}, 0.5f)) << "inactive sources count too";

    SceneObject& walker = Build(R"(
name: Walker
position: [0, 0, -6]
components: { NavAgent: { speed: 2 } }
)");
    NavAgent& agent = *walker.GetComponent<NavAgent>();
    ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
    EXPECT_GT(agent.RemainingDistance(), 12.5f);
    EXPECT_TRUE(StepUntil([&] { return !agent.HasPath(); }, 20));
    EXPECT_LT(glm::distance(walker.Position(), Vector3(0, 0, 6)), 0.05f);
}

}  // namespace

namespace {

using namespace Engine;

NavBakeInput::Box Box(Vector3 centre, Vector3 size) {
    NavBakeInput::Box box;
    for (int i = 0; i < 8; ++i) {
        box[i] = centre + Vector3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
    }
    return box;
}

TEST(NavMeshTest, AWideSurfaceIsBakedInTilesThatJoinSeamlessly) {
    NavBakeInput input;
    input.ground = {Box({0, -0.5f, 0}, {160, 1, 90})};
    input.obstacles = {Box({0, 1, 0}, {4, 2, 4})};
    const auto mesh = NavMesh::Bake(input, {});
    const auto start = mesh->Sample({-75, 0, -40}, 0.5f), end = mesh->Sample({75, 0, 40}, 0.5f);
    ASSERT_TRUE(start && end);
    // Straight across many tiles, round the obstacle in the middle.
    EXPECT_TRUE(mesh->IsClear(*start, {75, 0, -40}));
    const NavRoute route = mesh->FindRoute(*start, *end);
    EXPECT_TRUE(route.complete);
    float length = 0;
    for (std::size_t i = 1; i < route.corners.size(); ++i)
        length += glm::distance(route.corners[i - 1], route.corners[i]);
    EXPECT_LT(length, glm::distance(start->position, end->position) + 0.5f);
    EXPECT_GE(route.corners.size(), 3u) << "it goes round the obstacle";
    EXPECT_FALSE(mesh->Sample({0, 0, 0}, 0.5f));
}

// A forecourt between a road and a fence with a row of booths in it, a few trees on it and a house behind: between
// two points in sight of each other the way is the straight line. The search over polygons measures a way from the
// middle of one edge to the next, so over the forecourt's long, thin polygons it took ways out through one gap
// between the booths and back through another, four times as long.
TEST(NavMeshTest, BetweenPointsInSightOfEachOtherTheWayIsStraight) {
    NavBakeInput input;
    input.ground = {Box({0, -0.5f, 0}, {170, 1, 170})};
    input.obstacles = {Box({-35.6f, 0.5f, -9}, {50, 1, 0.4f}), Box({35.2f, 0.5f, -9}, {50, 1, 0.4f}),
                       Box({-7.5f, 2, 4}, {7.4f, 4, 10.4f})};
    for (int booth = 0; booth < 8; ++booth) {
        input.obstacles.push_back(Box({-9.9f + 2.6f * static_cast<float>(booth), 1, -9}, {1.4f, 2, 1.4f}));
    }
    for (float x : {-32.f, -20.f, 20.f, 32.f}) input.obstacles.push_back(Box({x, 0.5f, -14.5f}, {0.6f, 1, 0.6f}));
    const auto mesh = NavMesh::Bake(input, {});
    const auto length = [&](Vector3 from, Vector3 to) {
        const auto start = mesh->Sample(from, 0.5f), end = mesh->Sample(to, 0.5f);
        if (!start || !end) return std::numeric_limits<float>::infinity();
        float walked = 0;
        Vector3 at = start->position;
        for (Vector3 corner : mesh->FindRoute(*start, *end).corners) walked += glm::distance(at, corner), at = corner;
        return walked;
    };
    for (const auto& [from, to] : std::vector<std::pair<Vector3, Vector3>>{
             {{-7.6f, 0, -20.9f}, {-8.6f, 0, -16.2f}},   // over the forecourt
             {{1.8f, 0, -16.2f}, {1.8f, 0, -9.4f}},      // up to a gap between two booths
             {{-11.6f, 0, -20.9f}, {9.6f, 0, -10.25f}},  // across it
             {{-40, 0, -17}, {40, 0, -17}}}) {           // along it
        SCOPED_TRACE(fmt::format("from {} {} to {} {}", from.x, from.z, to.x, to.z));
        EXPECT_LT(length(from, to), glm::distance(from, to) + 0.1f);
    }
    // Where a booth stands in the way, the way goes round it.
    const float round = length({-9.9f, 0, -12}, {-9.9f, 0, -6});
    EXPECT_GT(round, 6.2f);
    EXPECT_LT(round, 8.5f);
}

TEST(NavMeshCacheTest, ABakeIsKeptAndReusedAndADamagedFileIsBakedAgain) {
    Testing::TemporaryFolder folder;
    NavBakeInput input;
    // Wider than one tile of the bake, so that the file holds several.
    input.ground = {Box({0, -0.5f, 0}, {100, 1, 20})};
    input.obstacles = {Box({0, 1, 0}, {4, 2, 4})};
    const NavBakeSettings settings;
    const auto files = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) found.push_back(entry.path());
        return found;
    };
    const auto works = [](const NavMesh& mesh) {
        const auto start = mesh.Sample({0, 0, -6}, 0.5f), end = mesh.Sample({0, 0, 6}, 0.5f);
        return start && end && mesh.FindRoute(*start, *end).complete && !mesh.Sample({0, 0, 1}, 0.5f);
    };

    const auto bytes = [&] {
        std::ifstream file(files()[0], std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };

    const auto first = NavMesh::Bake(input, settings, folder.Path());
    ASSERT_EQ(files().size(), 1u);
    const std::string kept = bytes();
    const auto size = kept.size();
    const auto written = std::filesystem::last_write_time(files()[0]);
    const auto second = NavMesh::Bake(input, settings, folder.Path());
    EXPECT_EQ(std::filesystem::last_write_time(files()[0]), written) << "read, not baked and written again";
    EXPECT_EQ(second->PolygonCount(), first->PolygonCount());
    EXPECT_TRUE(works(*second));

    // Flip a byte in the middle of the packed surface.
    {
        std::fstream file(files()[0], std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(size / 2));
        file.put('\x5a');
    }
    ASSERT_NE(bytes(), kept);
    const auto third = NavMesh::Bake(input, settings, folder.Path());
    EXPECT_TRUE(works(*third));
    EXPECT_EQ(bytes(), kept) << "baked again and replaced";

    input.obstacles.push_back(Box({6, 1, 6}, {2, 2, 2}));
    NavMesh::Bake(input, settings, folder.Path());
    EXPECT_EQ(files().size(), 2u) << "another input is kept apart";
}

}  // namespace
