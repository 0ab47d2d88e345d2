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

/// Figures walking between random points of a square with pillars, each with an animator that swings its limbs.
void WalkingFigures(benchmark::State& state) {
    auto clock = std::make_shared<VirtualClock>();
    Application app({.clock = clock, .seed = 1});
    RegisterTypes();
    SceneObject& ground = SceneObject::Create("Ground");
    ground.AddComponent<NavMeshSurface>();
    constexpr float half = 60;
    AddBox(ground, {0, -0.5f, 0}, {2 * half, 1, 2 * half}, true);
    for (float x = -45; x <= 45; x += 15) {
        for (float z = -45; z <= 45; z += 15) AddBox(ground, {x, 1, z}, {3, 2, 3}, false);
    }

    const auto controller = WalkingController();
    Random& random = app.GetRandom();
    const auto anywhere = [&] {
        return Vector3(random.Range(-half + 2, half - 2), 0, random.Range(-half + 2, half - 2));
    };
    std::vector<NavAgent*> agents;
    for (int index = 0; index < state.range(0); ++index) {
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
        agents.back()->SetDestination(anywhere());
    }
    clock->Advance(1.0 / 60);
    app.Step();

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Benchmarks::Allocations();
        for (NavAgent* agent : agents) {
            if (!agent->HasPath()) agent->SetDestination(anywhere());
        }
        clock->Advance(1.0 / 60);
        app.Step();
        allocations += Benchmarks::Allocations() - before;
    }
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(WalkingFigures)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
