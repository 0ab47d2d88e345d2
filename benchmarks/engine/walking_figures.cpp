#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_source.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/register_types.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"

namespace {

using namespace Engine;

void AddBox(SceneObject& root, Vector3 centre, Vector3 size, bool walkable) {
    SceneObject& box = SceneObject::Create("Box", &root);
    box.SetPosition(centre);
    box.AddComponent<BoxCollider>().SetSize(size);
    box.AddComponent<NavMeshSource>().SetWalkable(walkable);
}

/// A walk of arms and legs swinging and a body bobbing, as the figures' own clips do.
std::shared_ptr<AnimatorController> WalkingController() {
    auto walk = MakeAsset<AnimationClip>();
    walk->SetName("walk");
    walk->SetLength(1);
    walk->SetLoops(true);
    const auto swing = [](float from) {
        Curve curve;
        curve.keys = {{0, from}, {0.5f, -from}, {1, from}};
        curve.MakeLinear();
        return curve;
    };
    for (const char* limb : {"ArmL", "LegR"}) walk->AddCurve({limb, "rotation.x", swing(30)});
    for (const char* limb : {"ArmR", "LegL"}) walk->AddCurve({limb, "rotation.x", swing(-30)});
    walk->AddCurve({"Body", "position.y", swing(0.05f)});
    walk->AddEvent({0.25f, "OnStep", std::nullopt});
    walk->AddEvent({0.75f, "OnStep", std::nullopt});

    auto controller = MakeAsset<AnimatorController>();
    controller->parameters = {{"Speed", AnimatorParameterType::Float, 1}};
    controller->states = {{.name = "Walk", .clip = walk, .speedParameter = "Speed"}};
    return controller;
}

/// `count` figures walking over a square of ground `half` metres each way from its middle, with a pillar every 15 m,
/// each with an animator that swings its limbs. A figure that arrives walks on to a random point no further than
/// `reach` each way, or anywhere when `reach` is 0.
void WalkFigures(benchmark::State& state, int count, float half, float reach) {
    auto clock = std::make_shared<VirtualClock>();
    Application app({.clock = clock, .seed = 1});
    RegisterTypes();
    SceneObject& ground = SceneObject::Create("Ground");
    ground.AddComponent<NavMeshSurface>();
    AddBox(ground, {0, -0.5f, 0}, {2 * half, 1, 2 * half}, true);
    for (float x = 15 - std::floor(half / 15) * 15; x < half - 5; x += 15) {
        for (float z = 15 - std::floor(half / 15) * 15; z < half - 5; z += 15)
            AddBox(ground, {x, 1, z}, {3, 2, 3}, false);
    }

    const auto controller = WalkingController();
    Random& random = app.GetRandom();
    const auto within = [&](Vector3 from, float most) {
        const float lowX = most > 0 ? std::max(-half + 2, from.x - most) : -half + 2;
        const float highX = most > 0 ? std::min(half - 2, from.x + most) : half - 2;
        const float lowZ = most > 0 ? std::max(-half + 2, from.z - most) : -half + 2;
        const float highZ = most > 0 ? std::min(half - 2, from.z + most) : half - 2;
        return Vector3(random.Range(lowX, highX), 0, random.Range(lowZ, highZ));
    };
    const auto near = [&](Vector3 from) { return within(from, reach); };
    // The figures start anywhere on the square, so that the crowd is as dense at the start as it stays.
    const auto anywhere = [&] { return within(Vector3(0), 0); };
    std::vector<NavAgent*> agents;
    for (int index = 0; index < count; ++index) {
        SceneObject& figure = SceneObject::Create("Figure");
        SceneObject& body = SceneObject::Create("Body", &figure);
        for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"}) SceneObject::Create(limb, &figure);
        SceneObject::Create("Head", &body);
        Vector3 start = anywhere();
        while (!app.Service<Navigation>().SamplePosition(start, 0.1f)) start = anywhere();
        figure.SetPosition(start);
        Animator& animator = figure.AddComponent<Animator>();
        animator.SetCullsOutOfView(true);
        animator.SetController(controller);
        agents.push_back(&figure.AddComponent<NavAgent>());
        agents.back()->SetDestination(near(start));
    }
    const auto walkOn = [&](double seconds) {
        for (NavAgent* agent : agents) {
            if (!agent->HasPath()) agent->SetDestination(near(agent->Position()));
        }
        clock->Advance(seconds);
        app.Step();
    };
    // All set off at once, the figures would arrive and be sent on only later, and more of them in a long run than
    // in a short one: a few walks first bring the crowd to the steady mix of walking and being sent on that it keeps.
    for (int frame = 0; frame < 100; ++frame) walkOn(0.1);

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Benchmarks::Allocations();
        walkOn(1.0 / 60);
        allocations += Benchmarks::Allocations() - before;
    }
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

/// Ever more figures on the same square: how the work of one grows as the crowd grows dense.
void WalkingFigures(benchmark::State& state) {
    WalkFigures(state, static_cast<int>(state.range(0)), 60, 0);
}

/// Ever more figures on ever more ground, 5000 on the same square as above: the work of one should stay the same.
void CrowdAtConstantDensity(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    WalkFigures(state, count, 60 * std::sqrt(static_cast<float>(count) / 5000), 15);
}

}  // namespace

BENCHMARK(WalkingFigures)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdAtConstantDensity)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
