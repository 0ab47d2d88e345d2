/*
 * Times one round of economy questions over the shipped content and counts the heap allocations it
 * makes. An application is started with a temporary data folder, the storage scene is loaded, and
 * a manager is set up from its data. Every area is then bought open before the timing begins. The
 * measured loop only asks for values and adds them up.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "allocation_counter.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "idle/idle_template_game_manager.h"
#include "idle/register_types.h"

namespace {

using namespace Template;

// A manager that can be created in the benchmark, with preference store patching turned off. It
// must be registered before it is added to an object.
class BenchmarkIdleManager final : public IdleTemplateGameManager {
public:
    static void Describe(TypeBuilder<BenchmarkIdleManager>& type) { type.Base<IdleTemplateGameManager>(); }
    PatchMode PreferenceStorePatchMode() const override { return PatchMode::None; }
};

/// What the academy asks of the economy for every area when it lays out its buildings and menus: costs, rates,
/// times, capacities, values and the yield, over the shipped economy with every area open.
void EconomyQueries(benchmark::State& state) {
    const std::filesystem::path project = std::filesystem::path(KELVANE_PROJECT_FOLDER);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "kelvane_economy_benchmark";
    // Clears what an earlier run may have left, so each run starts from the same empty data
    // folder.
    std::filesystem::remove_all(data);
    auto clock = std::make_shared<VirtualClock>();
    {
        // Lives in its own block so that it is gone before the data folder is removed below.
        Application app({.contentFolders = {project / "content"}, .dataFolder = data, .clock = clock, .seed = 1});
        RegisterIdleTypes();
        Register<BenchmarkIdleManager>();
        Scene* scene = app.GetScenes().Load("idle/storage_soldier_classes");
        if (!scene || scene->Roots().empty()) {
            state.SkipWithError("The economy did not load");
            return;
        }
        auto& storage = *scene->Roots().front()->GetComponent<MetaDataStorageIdle>();
        auto& manager = SceneObject::Create("Economy", *scene).AddComponent<BenchmarkIdleManager>();
        // The storage comes first: the currency, area and cost calls after it work on this
        // economy.
        manager.SetupData(storage);
        // Enough for every area of the shipped economy, however its prices are tuned.
        manager.SetCurrency(1e30);
        // Area_Null marks the end of the list, so the loop needs no count.
        for (int index = 0; manager.GetAreaIdByIndex(index) != AreaId::Area_Null; ++index) {
            const std::string_view area = AreaName(manager.GetAreaIdByIndex(index));
            // Areas that are already open are skipped and not bought twice.
            if (!manager.GetAreaUnlocked(area)) manager.UnlockArea(area);
        }

        std::uint64_t allocations = 0;
        for (auto _ : state) {
            const std::uint64_t before = Benchmarks::Allocations();
            double sum = manager.Yield();
            for (int index = 0; manager.GetAreaIdByIndex(index) != AreaId::Area_Null; ++index) {
                const AreaId id = manager.GetAreaIdByIndex(index);
                const std::string_view area = AreaName(id);
                // The sum has no meaning of its own: it mixes costs, times and a yes or no counted
                // as 1 or 0, just to use each answer.
                sum +=
                    manager.GetUpgradeCost(IdleUpgrade::Product, area) +
                    manager.GetUpgradeCost(IdleUpgrade::ProcessingRate, area) +
                    manager.GetTime(IdleUpgrade::ProcessingRate, area) +
                    manager.GetAreaProcessingCapacity(IdleUpgrade::ProcessingCapacity1, id) +
                    manager.GetAreaProcessingCapacity(IdleUpgrade::ProcessingCapacity2, id) +
                    manager.GetProductValue(area) +
                    manager.CanUpgrade(IdleUpgrade::ProcessingCapacity1, area, IdleTemplateGameManager::IgnoreCost::No);
            }
            // Gates are asked for by name, apart from the walk over the areas.
            for (const char* gate : {"Gate_01", "Gate_02", "Gate_03", "Gate_04"}) {
                sum += manager.GetUpgradeCost(IdleUpgrade::Input3Rate, gate) +
                       manager.GetTime(IdleUpgrade::Input3Rate, gate);
            }
            sum += manager.GetInputVolume(60);
            // Keeps the compiler from dropping the queries as unused work.
            benchmark::DoNotOptimize(sum);
            allocations += Benchmarks::Allocations() - before;
        }
        state.counters["allocationsPerFrame"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    }
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(EconomyQueries)->Unit(benchmark::kMicrosecond);
