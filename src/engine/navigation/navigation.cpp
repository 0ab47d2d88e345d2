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
        // Without a data folder of its own, the application keeps nothing.
        const std::filesystem::path& folder = App().DataFolder();
        mesh = folder.empty() ? NavMesh::Bake(surface->Gather(), surface->Settings())
                              : NavMesh::Bake(surface->Gather(), surface->Settings(), folder / "cache");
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
    // Walking moves objects and nothing else, so no agent is enabled or disabled while the list is walked.
    // Agents and their objects lie all over memory; those a few places on are fetched while this one is seen to.
    const auto fetchAhead = [&](std::size_t i) {
        if (i + 8 < agents.size()) __builtin_prefetch(agents[i + 8]);
        if (i + 4 < agents.size()) __builtin_prefetch(&agents[i + 4]->GetObject());
    };
    for (std::size_t i = 0; i < agents.size(); ++i) {
        fetchAhead(i);
        Guarded(agents[i], [&] { agents[i]->Follow(); });
    }

    // Moving agents drift sideways from those close by, which never slows them down nor pushes those that stand.
    const std::size_t count = agents.size();
    drifts.assign(count, Vector3(0));
    float cell = minimumCell;
    bool anyMoving = false;
    for (const NavAgent* agent : agents) {
        cell = std::max(cell, 2 * agent->radius + personalSpace);
        anyMoving = anyMoving || (agent->HasPath() && !agent->stopped && agent->avoidance > 0);
    }
    if (anyMoving && count > 1) {
        const std::size_t buckets = NextPowerOfTwo(count * 2);
        const auto cellOf = [&](float value) { return FloorToInt(value / cell); };
        const auto bucketOf = [&](int x, int z) {
            return (static_cast<std::size_t>(x) * 73856093u ^ static_cast<std::size_t>(z) * 19349663u) & (buckets - 1);
        };
        // The agents' bodies, copied side by side in order of bucket so that neighbours are read from nearby memory.
        cellStart.assign(buckets + 1, 0);
        bucketsOf.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Vector3 at = agents[i]->position;
            bucketsOf[i] = static_cast<int>(bucketOf(cellOf(at.x), cellOf(at.z)));
            ++cellStart[bucketsOf[i] + 1];
        }
        for (std::size_t i = 0; i < buckets; ++i) cellStart[i + 1] += cellStart[i];
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        bodies.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (i + 8 < count) __builtin_prefetch(agents[i + 8]);
            const NavAgent& agent = *agents[i];
            bodies[fill[bucketsOf[i]]++] = {agent.position, agent.velocity, agent.radius, static_cast<int>(i)};
        }

        // Each agent looks round every other frame, and drifts as it last decided in between.
        const std::size_t parity = static_cast<std::size_t>(App().Time().FrameCount()) & 1;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + 8 < count) __builtin_prefetch(agents[i + 8]);
            NavAgent& agent = *agents[i];
            if (!agent.HasPath() || agent.stopped || agent.avoidance <= 0) continue;
            if ((i & 1) != parity) {
                drifts[i] = agent.drift;
                continue;
            }
            const float fade = Clamp01(agent.RemainingDistance() - driftFade);
            if (fade <= 0) continue;
            const Vector3 pace = agent.heading * agent.currentSpeed;
            Vector3 push(0);
            float order = 0;  // Which way to part from those straight ahead or behind.
            const int cx = cellOf(agent.position.x), cz = cellOf(agent.position.z);
            for (int x = cx - 1; x <= cx + 1; ++x) {
                for (int z = cz - 1; z <= cz + 1; ++z) {
                    const std::size_t bucket = bucketOf(x, z);
                    for (int k = cellStart[bucket]; k < cellStart[bucket + 1]; ++k) {
                        const Body& other = bodies[k];
                        if (other.index == static_cast<int>(i) || std::abs(agent.position.y - other.position.y) > 1) {
                            continue;
                        }
                        // Where the two will be closest within the look-ahead, as they go now.
                        Vector3 apart = agent.position - other.position;
                        Vector3 closing = pace - other.velocity;
                        apart.y = closing.y = 0;
                        const float reach = agent.radius + other.radius + personalSpace;
                        if (glm::dot(apart, apart) >
                            (reach + lookAhead * 2 * agent.speed) * (reach + lookAhead * 2 * agent.speed)) {
                            continue;
                        }
                        const float closingSquared = glm::dot(closing, closing);
                        const float when = closingSquared > 1e-6f
                                               ? Clamp(-glm::dot(apart, closing) / closingSquared, 0, lookAhead)
                                               : 0;
                        const Vector3 away = apart + closing * when;
                        const float distanceSquared = glm::dot(away, away);
                        if (distanceSquared >= reach * reach) continue;
                        const float distance = std::sqrt(distanceSquared);
                        // Two that stand on the same spot part to either side.
                        const float side = other.index < static_cast<int>(i) ? 1.f : -1.f;
                        const Vector3 direction =
                            distance > 1e-4f ? away / distance : Vector3(agent.heading.z, 0, -agent.heading.x) * side;
                        push += direction * ((reach - distance) / reach * (1 - 0.5f * when / lookAhead));
                        order += side;
                    }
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
        for (std::size_t i = 0; i < count; ++i) agents[i]->drift = drifts[i];
    }

    const NavMesh* surfaceMesh = Mesh();
    for (std::size_t i = 0; i < count; ++i) {
        NavAgent* agent = agents[i];
        fetchAhead(i);
        Guarded(agent, [&] {
            agent->Walk(deltaTime, drifts[i], surfaceMesh);
            agent->Place();
        });
    }
}

}  // namespace Engine
