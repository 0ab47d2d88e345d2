#include "engine/navigation/navigation.h"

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

const NavMesh* Navigation::Mesh() {
    if (baked) return mesh.get();
    baked = true;
    mesh.reset();
    if (!surface) return nullptr;
    try {
        mesh = NavMesh::Bake(surface->Gather(), surface->Settings());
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
    const float deltaTime = App().Time().DeltaTime();
    // Agents may be enabled or disabled by what their objects do when they move, so the step walks a copy.
    const std::vector<Ref<NavAgent>> walking(agents.begin(), agents.end());
    for (const Ref<NavAgent>& agent : walking) Guarded(agent.Get(), [&] { agent->Follow(); });

    // Moving agents drift sideways from those close by, which never slows them down nor pushes those that stand.
    const std::size_t count = walking.size();
    drifts.assign(count, Vector3(0));
    float cell = minimumCell;
    bool anyMoving = false;
    for (const Ref<NavAgent>& agent : walking) {
        cell = std::max(cell, 2 * agent->radius + personalSpace);
        anyMoving = anyMoving || (agent->HasPath() && !agent->stopped && agent->avoidance > 0);
    }
    if (anyMoving && count > 1) {
        const std::size_t buckets = NextPowerOfTwo(count * 2);
        const auto bucketOf = [&](int x, int z) {
            return (static_cast<std::size_t>(x) * 73856093u ^ static_cast<std::size_t>(z) * 19349663u) & (buckets - 1);
        };
        const auto cellOf = [&](float value) { return FloorToInt(value / cell); };
        cellStart.assign(buckets + 1, 0);
        for (const Ref<NavAgent>& agent : walking)
            ++cellStart[bucketOf(cellOf(agent->position.x), cellOf(agent->position.z)) + 1];
        for (std::size_t i = 0; i < buckets; ++i) cellStart[i + 1] += cellStart[i];
        cellAgents.assign(count, 0);
        std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
        for (std::size_t i = 0; i < count; ++i) {
            const Vector3 at = walking[i]->position;
            cellAgents[fill[bucketOf(cellOf(at.x), cellOf(at.z))]++] = static_cast<int>(i);
        }

        for (std::size_t i = 0; i < count; ++i) {
            const NavAgent& agent = *walking[i];
            if (!agent.HasPath() || agent.stopped || agent.avoidance <= 0) continue;
            const float fade = Clamp01(agent.RemainingDistance() - driftFade);
            if (fade <= 0) continue;
            const Vector3 pace = agent.heading * agent.currentSpeed;
            Vector3 push(0);
            const int cx = cellOf(agent.position.x), cz = cellOf(agent.position.z);
            for (int x = cx - 1; x <= cx + 1; ++x) {
                for (int z = cz - 1; z <= cz + 1; ++z) {
                    const std::size_t bucket = bucketOf(x, z);
                    for (int k = cellStart[bucket]; k < cellStart[bucket + 1]; ++k) {
                        const NavAgent& other = *walking[cellAgents[k]];
                        if (&other == &agent || std::abs(agent.position.y - other.position.y) > 1) continue;
                        // Where the two will be closest within the look-ahead, as they go now.
                        Vector3 apart = agent.position - other.position;
                        Vector3 closing = pace - other.velocity;
                        apart.y = closing.y = 0;
                        const float closingSquared = glm::dot(closing, closing);
                        const float when = closingSquared > 1e-6f
                                               ? Clamp(-glm::dot(apart, closing) / closingSquared, 0, lookAhead)
                                               : 0;
                        Vector3 away = apart + closing * when;
                        const float reach = agent.radius + other.radius + personalSpace;
                        const float distance = glm::length(away);
                        if (distance >= reach) continue;
                        // Two that stand on the same spot part to either side.
                        const float side = cellAgents[k] < static_cast<int>(i) ? 1.f : -1.f;
                        const Vector3 direction =
                            distance > 1e-4f ? away / distance : Vector3(agent.heading.z, 0, -agent.heading.x) * side;
                        push += direction * ((reach - distance) / reach * (1 - 0.5f * when / lookAhead));
                    }
                }
            }
            if (push == Vector3(0)) continue;
            const Vector3 ahead = agent.heading;
            Vector3 side = push - ahead * glm::dot(push, ahead);
            // Head on, it passes to its right.
            if (glm::length(side) < 1e-3f) side = Vector3(ahead.z, 0, -ahead.x) * glm::length(push);
            const float strength = std::min(glm::length(side), 1.f);
            drifts[i] = Normalised(side) * (strength * 0.5f * agent.speed * agent.avoidance * fade);
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const Ref<NavAgent>& agent = walking[i];
        if (!agent || agent->slot < 0) continue;
        Guarded(agent.Get(), [&] {
            agent->Walk(deltaTime, drifts[i]);
            agent->Place();
        });
    }
}

}  // namespace Engine
