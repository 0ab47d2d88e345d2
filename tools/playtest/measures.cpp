/*
 * Times a driver's frames, counts their allocations and reduces the samples to medians and a
 * percentile. Measure runs the undrawn frames first and the drawn ones after them on the same
 * driver, so the second phase starts from the state the first one left; people and memory are read
 * after both. Json then writes the figures as one object. CountCloserPairs stands apart and works
 * only on the points it is given.
 */
#include "playtest/measures.h"

#include <GLES3/gl3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "allocations/allocations.h"
#include "engine/platform/graphics_context.h"
#include "engine/render/renderer.h"
#include "engine/render/walker.h"
#include "engine/scene/scenes.h"
#include "game/world/character.h"
#include "playtest/driver.h"

namespace Playtest {

namespace {

constexpr int drawnFrames = 120;

// Takes the nearest rank, without interpolating: 120 samples at 0.99 give ceil(118.8) - 1 = 118,
// the second largest. The share must be above 0, because 1 is subtracted from an unsigned rank. No
// samples give 0.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// An even count yields the lower of the two middle samples, not their mean: 2 for 1, 2, 3, 4.
double Median(std::vector<double> values) {
    return Percentile(std::move(values), 0.5);
}

// The file counts in pages, hence the scaling: 25600 pages of 4096 bytes are 100 MiB. If it cannot
// be read, the result is 0.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

template <class Work>
double Milliseconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int CountCloserPairs(std::vector<Engine::Vector3> points, float distance) {
    // A sweep along x: only those within the distance along it are measured.
    std::sort(points.begin(), points.end(), [](Engine::Vector3 a, Engine::Vector3 b) { return a.x < b.x; });
    int pairs = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Because of the sort, the first point too far along x ends the inner loop: all later ones
        // are at least as far. Starting after i counts each pair once.
        for (std::size_t j = i + 1; j < points.size() && points[j].x - points[i].x < distance; ++j) {
            // Measured through the air too: one flying over another's head is not inside them.
            const Engine::Vector3 apart = points[j] - points[i];
            // Comparing squares avoids a root. Points exactly the distance apart are not counted.
            if (glm::dot(apart, apart) < distance * distance) ++pairs;
        }
    }
    return pairs;
}

BenchFigures Measure(Driver& driver, std::int64_t frames, Engine::GraphicsContext* graphics) {
    BenchFigures figures;
    std::vector<double> simulated, drawn, simulatedAllocations, drawnAllocations, drawCalls, triangles;
    const Engine::Renderer* renderer = driver.App().FindService<Engine::Renderer>();
    for (std::int64_t frame = 0; frame < frames && !driver.HasQuit(); ++frame) {
        const std::uint64_t before = Tools::ThreadAllocations();
        simulated.push_back(Milliseconds([&] { driver.Step(); }));
        simulatedAllocations.push_back(static_cast<double>(Tools::ThreadAllocations() - before));
    }
    if (graphics) {
        graphics->SetWantsPicture(true);
        for (int frame = 0; frame < drawnFrames && !driver.HasQuit(); ++frame) {
            const std::uint64_t before = Tools::ThreadAllocations();
            drawn.push_back(Milliseconds([&] {
                driver.Step();
                // Waits until the queued GL work is complete; without it the time could end while
                // the picture is still being drawn.
                glFinish();
            }));
            drawnAllocations.push_back(static_cast<double>(Tools::ThreadAllocations() - before));
            // Without a renderer both lists stay empty, and their figures stay absent.
            if (renderer) {
                drawCalls.push_back(renderer->Stats().drawCalls);
                triangles.push_back(static_cast<double>(renderer->Stats().triangles));
            }
        }
        graphics->SetWantsPicture(false);
        if (!drawn.empty()) figures.frameMs = Median(drawn);
        // The two lists grow together, so testing one covers both.
        if (!drawCalls.empty()) {
            figures.drawCalls = static_cast<int>(Median(drawCalls));
            figures.triangles = static_cast<long long>(Median(triangles));
        }
    }
    figures.simMs = Median(simulated);
    figures.simMsP99 = Percentile(simulated, 0.99);
    figures.allocationsPerFrame = Median(drawnAllocations.empty() ? simulatedAllocations : drawnAllocations);
    figures.rssMiB = ResidentMiB();
    // The figures that walk: the academy's people, or a sample's walkers.
    const auto people =
        Engine::FindComponents<Game::Character>().size() + Engine::FindComponents<Engine::Walker>().size();
    if (people > 0) figures.characters = static_cast<int>(people);
    return figures;
}

std::string BenchFigures::Json() const {
    const auto optional = [](const auto& value) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    };
    const auto rounded = [](double value) { return std::round(value * 1000) / 1000; };
    nlohmann::ordered_json json;
    json["characters"] = optional(characters);
    json["simMs"] = rounded(simMs);
    json["simMsP99"] = rounded(simMsP99);
    // Written out here because the helper for optional values does not round. Three decimals are
    // kept: 16.66667 becomes 16.667.
    json["frameMs"] = frameMs ? nlohmann::ordered_json(rounded(*frameMs)) : nlohmann::ordered_json(nullptr);
    json["drawCalls"] = optional(drawCalls);
    json["triangles"] = optional(triangles);
    json["allocationsPerFrame"] = allocationsPerFrame;
    json["rssMiB"] = rounded(rssMiB);
    return json.dump();
}

}  // namespace Playtest
