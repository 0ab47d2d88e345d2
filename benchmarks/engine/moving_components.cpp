/*
 * Times an application step in which 10,000 objects each move themselves. The benchmark advances a
 * virtual clock by a sixtieth of a second, so the movement does not depend on real time.
 * Allocation readings on both sides of the step give the average per frame.
 */
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"

namespace {

using namespace Engine;

/// Moves its object a little every frame, as the game's walkers do.
class Mover final : public Component {
public:
    void EngineFrame() override {
        SceneObject& object = GetObject();
        object.SetLocalPosition(object.LocalPosition() + Vector3(Time().DeltaTime(), 0, 0));
    }
};

void MovingComponents(benchmark::State& state) {
    auto clock = std::make_shared<VirtualClock>();
    Application app({.clock = clock, .seed = 1});
    for (int index = 0; index < 10'000; ++index) SceneObject::Create("Mover").AddComponent<Mover>();
    // An untimed first step keeps start-up work out of the figures.
    clock->Advance(1.0 / 60);
    app.Step();

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        const std::uint64_t before = Benchmarks::Allocations();
        app.Step();
        allocations += Benchmarks::Allocations() - before;
    }
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(MovingComponents)->Unit(benchmark::kMillisecond);
