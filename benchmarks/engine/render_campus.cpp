#include <benchmark/benchmark.h>

#include <malloc.h>

#include "engine/register_types.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"

namespace {

using namespace Engine;

/// A frame of the renderer's sample campus at the game's first window size: simulated, drawn and read back.
/// KELVANE_CAMPUS_PICTURE names a PNG to write of the last frame.
void DrawCampus(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const std::filesystem::path project = std::filesystem::path(KELVANE_PROJECT_FOLDER);
    auto clock = std::make_shared<VirtualClock>();
    Application app({.contentFolders = {project / "content", project / "samples"}, .clock = clock, .seed = 1});
    RegisterTypes();
    Renderer& renderer = app.Service<Renderer>();
    renderer.AttachSurfaceless(540, 960);
    if (!app.GetScenes().Load("render")) {
        state.SkipWithError("The sample scene 'render' does not load");
        return;
    }
    for (int frame = 0; frame < 5; ++frame) {
        clock->Advance(1.0 / 60);
        app.Step();
    }
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        app.Step();
        benchmark::DoNotOptimize(renderer.ReadPixels());
    }
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.Stats().triangles);
    if (const char* picture = std::getenv("KELVANE_CAMPUS_PICTURE")) renderer.WriteScreenshot(picture);
}

}  // namespace

BENCHMARK(DrawCampus)->Unit(benchmark::kMillisecond)->MinTime(3);
