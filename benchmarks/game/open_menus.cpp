#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "engine/platform/input_feed.h"
#include "engine/text/glyph_atlas.h"
#include "idle/idle_identifiers.h"
#include "playtest/driver.h"

namespace {

using Clock = std::chrono::steady_clock;

/// How long one call takes, in milliseconds.
template <class Work>
double Milliseconds(Work&& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Every menu of a full academy, opened by a tap as a player opens it and closed with the back key: the counters are
/// the slowest simulated frame from the finger going down until the menu has settled, one counter a menu. Only the
/// frames are timed: finding where to tap is the script's work, not the game's. Nothing is drawn, as in the
/// simulation figures. A counter "NAME_glyphMs" beside each says how much of its opening went on drawing glyphs not
/// seen before.
void OpenEveryMenu(benchmark::State& state) {
    const std::filesystem::path project = std::filesystem::path(KELVANE_PROJECT_FOLDER);
    Playtest::Options options;
    options.launch.contentFolder = project / "content";
    options.launch.experiment = "Control 1";
    options.seed = 7;
    std::ostringstream answers;
    Playtest::Driver driver(options, answers);
    driver.Execute("ready");
    driver.Execute("max");
    driver.Execute("wait 60");

    // A menu has settled once its opening animation is over; a second is well past that.
    constexpr int settlingFrames = 60;
    const Engine::GlyphAtlas& atlas = driver.App().Service<Engine::GlyphAtlas>();
    constexpr std::int64_t finger = 0;
    const auto open = [&](const std::string& name) {
        const Engine::Vector2 at = driver.TouchPoint(name);
        const double glyphsBefore = atlas.MillisecondsSpent();
        driver.Feed().Press(finger, at);
        double worst = Milliseconds([&] { driver.Step(); });
        driver.Feed().Release(finger, at);
        for (int frame = 0; frame <= settlingFrames; ++frame) {
            worst = std::max(worst, Milliseconds([&] { driver.Step(); }));
        }
        const double glyphMs = atlas.MillisecondsSpent() - glyphsBefore;
        driver.Back();
        driver.Step(settlingFrames);
        return std::pair(worst, glyphMs);
    };
    const auto record = [&](const std::string& name, std::pair<double, double> figures) {
        state.counters[name] = figures.first;
        state.counters[name + "_glyphMs"] = figures.second;
    };
    for (auto _ : state) {
        for (int index = static_cast<int>(Template::AreaId::Area_Dojo);
             index <= static_cast<int>(Template::AreaId::Entrance); ++index) {
            const std::string name(Template::AreaName(static_cast<Template::AreaId>(index)));
            driver.Execute("look " + name);
            driver.Step(settlingFrames);
            record(name, open(name));
        }
        for (const char* name : {"management", "settings", "level"}) record(name, open(name));
    }
}

}  // namespace

BENCHMARK(OpenEveryMenu)->Unit(benchmark::kMillisecond)->Iterations(1);
