#include "engine/navigation/navigation.h"

#include <malloc.h>

#include "engine/navigation/nav_mesh_surface.h"

namespace Engine {

namespace {

// Within this distance of its destination an agent no longer drifts round others, so that it always arrives.
constexpr float driftFade = 1;
constexpr float personalSpace = 0.1f;
// How far ahead, in seconds, agents see each other coming.
constexpr float lookAhead = 0.4f;
constexpr float minimumCell = 2;

std::size_t NextPowerOfTwo(std::size_t value) {
    std::size_t power = 16;
    while (power < value) power *= 2;
    return power;
}

}  // namespace

Navigation::Navigation() {
    stepping = App().During(Phase::Navigation, [this] { Step(); });
}

Navigation::~Navigation() = default;

void Navigation::BeginBake() {
    if (baked || baking.valid() || !surface) return;
    // Baking takes a while: it goes on beside the frames from the first step after the surface woke, so that the
    // first agent rarely waits for it. What is baked is gathered here, on this thread.
    baking = std::async(std::launch::async, [input = surface->Gather(), settings = surface->Settings(),
                                             folder = App().DataFolder()] {
        // Without a data folder of its own, the application keeps nothing.
        auto baked = folder.empty() ? NavMesh::Bake(input, settings) : NavMesh::Bake(input, settings, folder / "cache");
        // The bake's working memory came from this thread's own heap, which no other thread
        // reuses: it goes back to the system rather than staying with the process.
        malloc_trim(0);
        return baked;
    });
}

void Navigation::Invalidate() {
    baked = false;
    if (baking.valid()) {
        try {
            baking.get();
        } catch (const Error&) {
            // A bake of a surface that is gone or has changed: its failure no longer matters.
        }
    }
}

const NavMesh* Navigation::Mesh() {
    if (baked) return mesh.get();
    BeginBake();
    baked = true;
    mesh.reset();
    if (!baking.valid()) return nullptr;
    try {
        mesh = baking.get();
    } catch (const Error& error) {
        Log::Error(fmt::format("{}: {}", surface->GetObject().Path(), error.what()));
    }
    return mesh.get();
}

std::optional<Vector3> Navigation::SamplePosition(Vector3 point, float distance) {
    const NavMesh* surfaceMesh = Mesh();
    if (!surfaceMesh) return point;
    if (auto found = surfaceMesh->Sample(point, distance)) return found->position;
    return std::nullopt;
}

void Navigation::Add(NavAgent& agent) {
    agent.slot = static_cast<int>(agents.size());
    agents.push_back(&agent);
}

void Navigation::Remove(NavAgent& agent) {
    if (agent.slot < 0) return;
    agents[agent.slot] = agents.back();
    agents[agent.slot]->slot = agent.slot;
    agents.pop_back();
    agent.slot = -1;
}

void Navigation::Step() {
    BeginBake();
    const float deltaTime = App().Time().DeltaTime();
    const std::size_t count = agents.size();
    // Walking moves objects and nothing else, so no agent is enabled or disabled while the list is walked.
    // Agents and their objects lie all over memory, so each is visited twice only: once to note where it stands and
    // what it does, side by side with the others, and once to walk. Those a few places on are fetched meanwhile.
    const auto fetchAhead = [&](std::size_t i) {
        if (i + 8 < count) __builtin_prefetch(agents[i + 8]);
        if (i + 4 < count) {
            // The object's pose and the flags that moving it reads span its first two lines.
            const char* object = reinterpret_cast<const char*>(&agents[i + 4]->GetObject());
            __builtin_prefetch(object, 1);
            __builtin_prefetch(object + 64, 1);
            __builtin_prefetch(agents[i + 4]->corners.data());
        }
    };
    seen.resize(count);
    float cell = minimumCell;
    bool anyMoving = false;
    for (std::size_t i = 0; i < count; ++i) {
        fetchAhead(i);
        NavAgent& agent = *agents[i];
        Guarded(&agent, [&] { agent.Follow(); });
        Seen& noted = seen[i];
        noted.position = agent.position;
        noted.velocity = agent.velocity;
        noted.heading = agent.heading;
        noted.drift = agent.drift;
        noted.radius = agent.radius;
        noted.speed = agent.speed;
        noted.pace = agent.currentSpeed;
        noted.remaining = agent.remaining;
        noted.avoidance = agent.avoidance;
        noted.moving = agent.HasPath() && !agent.stopped && agent.avoidance > 0;
        cell = std::max(cell, 2 * agent.radius + personalSpace);
        anyMoving = anyMoving || noted.moving;
    }

    // Moving agents drift sideways from those close by, which never slows them down nor pushes those that stand.
    drifts.assign(count, Vector3(0));
    const bool avoiding = anyMoving && count > 1;
    if (avoiding) {
        const auto cellOf = [&](float value) { return FloorToInt(value / cell); };
        // The agents fall into cells of a grid over the ground they stand on, rows of cells side by side, so that
        // the three cells of a row next to an agent are one run of bodies. Agents spread very wide share hashed
        // buckets instead.
        int lowX = std::numeric_limits<int>::max(), lowZ = lowX, highX = std::numeric_limits<int>::min(), highZ = highX;
        for (const Seen& noted : seen) {
            const int x = cellOf(noted.position.x), z = cellOf(noted.position.z);
            lowX = std::min(lowX, x), highX = std::max(highX, x), lowZ = std::min(lowZ, z), highZ = std::max(highZ, z);
        }
        const std::int64_t columns = static_cast<std::int64_t>(highX) - lowX + 3,
                           rows = static_cast<std::int64_t>(highZ) - lowZ + 3;
        const bool dense = columns * rows <= static_cast<std::int64_t>(count) * 8 + 4096;
        const std::size_t buckets = dense ? static_cast<std::size_t>(columns * rows) : NextPowerOfTwo(count * 2);
        // A margin of one empty cell round the grid lets every neighbour's cell be counted without a test.
        const auto bucketOf = [&](int x, int z) {
            if (dense) {
                return static_cast<std::size_t>((static_cast<std::int64_t>(z) - lowZ + 1) * columns + (x - lowX + 1));
            }
            return (static_cast<std::size_t>(x) * 73856093u ^ static_cast<std::size_t>(z) * 19349663u) & (buckets - 1);
        };
        // The agents' bodies, copied side by side in order of bucket so that neighbours are read from nearby memory.
        cellStart.assign(buckets + 1, 0);
        bucketsOf.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Vector3 at = seen[i].position;
            bucketsOf[i] = static_cast<int>(bucketOf(cellOf(at.x), cellOf(at.z)));
            ++cellStart[bucketsOf[i] + 1];
        }
        for (std::size_t i = 0; i < buckets; ++i) cellStart[i + 1] += cellStart[i];
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        bodies.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Seen& noted = seen[i];
            bodies[fill[bucketsOf[i]]++] = {noted.position, noted.velocity, noted.radius, static_cast<int>(i)};
        }

        // Each agent looks round every other frame, and drifts as it last decided in between.
        const std::size_t parity = static_cast<std::size_t>(App().Time().FrameCount()) & 1;
        for (std::size_t i = 0; i < count; ++i) {
            const Seen& agent = seen[i];
            if (!agent.moving) continue;
            if ((i & 1) != parity) {
                drifts[i] = agent.drift;
                continue;
            }
            const float fade = Clamp01(agent.remaining - driftFade);
            if (fade <= 0) continue;
            const Vector3 pace = agent.heading * agent.pace;
            const float notice = lookAhead * 2 * agent.speed;
            Vector3 push(0);
            float order = 0;  // Which way to part from those straight ahead or behind.
            // Inlined: it runs for every neighbour of every agent.
            const auto consider = [&](const Body& other) __attribute__((always_inline)) {
                if (other.index == static_cast<int>(i) || std::abs(agent.position.y - other.position.y) > 1) return;
                // Where the two will be closest within the look-ahead, as they go now.
                Vector3 apart = agent.position - other.position;
                Vector3 closing = pace - other.velocity;
                apart.y = closing.y = 0;
                const float reach = agent.radius + other.radius + personalSpace;
                const float apartSquared = glm::dot(apart, apart);
                if (apartSquared > (reach + notice) * (reach + notice)) return;
                const float closingSquared = glm::dot(closing, closing);
                // Those further apart than they can close within the look-ahead never come within reach.
                const float within = reach + lookAhead * std::sqrt(closingSquared);
                if (apartSquared >= within * within) return;
                const float when =
                    closingSquared > 1e-6f ? Clamp(-glm::dot(apart, closing) / closingSquared, 0, lookAhead) : 0;
                const Vector3 away = apart + closing * when;
                const float distanceSquared = glm::dot(away, away);
                if (distanceSquared >= reach * reach) return;
                const float distance = std::sqrt(distanceSquared);
                // Two that stand on the same spot part to either side.
                const float side = other.index < static_cast<int>(i) ? 1.f : -1.f;
                const Vector3 direction =
                    distance > 1e-4f ? away / distance : Vector3(agent.heading.z, 0, -agent.heading.x) * side;
                push += direction * ((reach - distance) / reach * (1 - 0.5f * when / lookAhead));
                order += side;
            };
            const int cx = cellOf(agent.position.x), cz = cellOf(agent.position.z);
            for (int z = cz - 1; z <= cz + 1; ++z) {
                if (dense) {
                    const std::size_t row = bucketOf(cx, z);
                    for (int k = cellStart[row - 1]; k < cellStart[row + 2]; ++k) consider(bodies[k]);
                    continue;
                }
                for (int x = cx - 1; x <= cx + 1; ++x) {
                    const std::size_t bucket = bucketOf(x, z);
                    for (int k = cellStart[bucket]; k < cellStart[bucket + 1]; ++k) consider(bodies[k]);
                }
            }
            if (push == Vector3(0)) continue;
            const Vector3 ahead = agent.heading;
            Vector3 side = push - ahead * glm::dot(push, ahead);
            // Head on, or one right behind the other, they part to either side.
            if (glm::length(side) < 1e-4f) side = Vector3(ahead.z, 0, -ahead.x) * (order >= 0 ? 1.f : -1.f);
            // However little of the push is sideways, all of it goes into stepping aside.
            const float strength = std::min(glm::length(push), 1.f);
            drifts[i] = Normalised(side) * (strength * 0.5f * agent.speed * agent.avoidance * fade);
        }
    }

    const NavMesh* surfaceMesh = count ? Mesh() : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        NavAgent* agent = agents[i];
        fetchAhead(i);
        if (avoiding) agent->drift = drifts[i];
        Guarded(agent, [&] {
            agent->Walk(deltaTime, drifts[i], surfaceMesh);
            agent->Place();
        });
    }
}

}  // namespace Engine
