#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <sstream>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/platform/graphics_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "game/world/character.h"
#include "playtest/driver.h"

namespace {

/// The shipped game with every area open and its crowd grown for five minutes, at the game's first window size. It is
/// put together once and shared by every run, since growing the crowd takes a while.
Playtest::Driver& FullAcademy() {
    static std::ostringstream answers;
    static const std::unique_ptr<Playtest::Driver> driver = [] {
        const std::filesystem::path project = std::filesystem::path(KELVANE_PROJECT_FOLDER);
        Playtest::Options options;
        options.launch.contentFolder = project / "content";
        options.launch.experiment = "Control 1";
        options.seed = 1;
        options.epoch = 1'800'000'000;
        auto made = std::make_unique<Playtest::Driver>(options, answers);
        for (const char* line : {"ready", "max", "wait 300"}) made->Execute(line);
        return made;
    }();
    return *driver;
}

/// A drawn frame of the full academy: simulated, drawn and waited for. With LP_NUM_THREADS=0 the software rasteriser
/// draws on this thread, and the CPU time is then the whole cost of a frame, which other work on the machine hardly
/// changes. KELVANE_ACADEMY_PICTURE names a PNG to write of the last frame.
void AcademyFrame(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Playtest::Driver* driver = &FullAcademy();
    Engine::GraphicsContext* graphics = driver->App().FindService<Engine::GraphicsContext>();
    const Engine::Renderer* renderer = driver->App().FindService<Engine::Renderer>();
    if (!graphics || !renderer) {
        state.SkipWithError("The game has no context to draw with");
        return;
    }
    graphics->SetWantsPicture(true);
    for (auto _ : state) {
        driver->Step();
        glFinish();
    }
    graphics->SetWantsPicture(false);
    state.counters["drawCalls"] = renderer->Stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->Stats().triangles);
    state.counters["characters"] = static_cast<double>(Engine::FindComponents<Game::Character>().size());
    if (const char* picture = std::getenv("KELVANE_ACADEMY_PICTURE")) renderer->WriteScreenshot(picture);
}

/// A frame of the full academy that is simulated and not drawn: the walking, posing and queueing of the crowd, the
/// game's own components and the interface's layout, without the rasteriser.
void AcademySimulatedFrame(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Playtest::Driver& driver = FullAcademy();
    for (auto _ : state) driver.Step();
    state.counters["characters"] = static_cast<double>(Engine::FindComponents<Game::Character>().size());
}

/// Baking the academy's walkable surface afresh, as a first launch does beside its first frames.
void BakeAcademySurface(benchmark::State& state) {
    FullAcademy();
    const auto* surface = Engine::FindComponent<Engine::NavMeshSurface>();
    if (!surface) {
        state.SkipWithError("The academy has no walkable surface");
        return;
    }
    const Engine::NavBakeInput input = surface->Gather();
    int polygons = 0;
    for (auto _ : state) polygons = Engine::NavMesh::Bake(input, surface->Settings())->PolygonCount();
    state.counters["polygons"] = polygons;
}

}  // namespace

BENCHMARK(BakeAcademySurface)->Unit(benchmark::kMillisecond);
BENCHMARK(AcademyFrame)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(AcademySimulatedFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);
