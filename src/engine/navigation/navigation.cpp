#include "engine/navigation/navigation.h"

#include <malloc.h>

#include <array>

#include "engine/core/fetch_ahead.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace Engine {

namespace {

// Within this distance of its destination an agent no longer drifts round others, so that it always arrives.
constexpr float driftFade = 1;
constexpr float personalSpace = 0.1f;
// How far ahead, in seconds, agents see each other coming.
constexpr float lookAhead = 0.4f;
constexpr float minimumCell = 1;
// Bodies closer than touching by this much are pushed apart, until they are as far beyond it.
constexpr float contactMargin = 2e-3f;

std::size_t NextPowerOfTwo(std::size_t value) {
    std::size_t power = 16;
    while (power < value) power *= 2;
    return power;
}

// How many neighbours an agent weighs at most.
constexpr int neighbourLimit = 6;

/// The nearest few bodies found so far, nearest first.
struct Nearest {
    std::array<float, neighbourLimit> distances;  ///< Squared.
    std::array<int, neighbourLimit> bodies;
    int size = 0;

    void Clear() { size = 0; }
    bool Full() const { return size == neighbourLimit; }
    float Farthest() const { return distances[size - 1]; }
    bool Holds(int body) const {
        return std::find(bodies.begin(), bodies.begin() + size, body) != bodies.begin() + size;
    }
    void Offer(float squared, int body) {
        if (Full() && squared >= Farthest()) return;
        int at = Full() ? size - 1 : size++;
        for (; at > 0 && distances[at - 1] > squared; --at) {
            distances[at] = distances[at - 1];
            bodies[at] = bodies[at - 1];
        }
        distances[at] = squared;
        bodies[at] = body;
    }
};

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

void Navigation::AddObstacle(NavAgent& agent) {
    if (std::find(obstacles.begin(), obstacles.end(), &agent) == obstacles.end()) obstacles.push_back(&agent);
}

void Navigation::RemoveObstacle(NavAgent& agent) {
    std::erase(obstacles, &agent);
}

bool Navigation::Occupied(Vector3 point, const NavAgent& by, float share) const {
    // Asked only by an agent that is stuck, now and then, so a plain walk over the bodies side by side is enough.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (static_cast<int>(i) == by.slot) continue;
        const Seen& body = seen[i];
        const float reach = (by.radius + body.radius) * share;
        const float dx = point.x - body.position.x, dz = point.z - body.position.z;
        if (dx * dx + dz * dz < reach * reach && std::abs(point.y - body.position.y) <= 1) return true;
    }
    return false;
}

void Navigation::Step() {
    BeginBake();
    const float deltaTime = App().Time().DeltaTime();
    const std::size_t count = agents.size();
    // Walking moves objects and nothing else, so no agent is enabled or disabled while the list is walked.
    // Agents and their objects lie all over memory, so each is visited twice only: once to note where it stands and
    // what it does, side by side with the others, and once to walk. Those a few places on are fetched meanwhile.
    const auto fetchAhead = [&](std::size_t i) {
        // Walking reads most of an agent.
        if (i + 8 < count) FetchAhead(agents[i + 8], sizeof(NavAgent));
        if (i + 4 < count) {
            // The object's pose and the flags that moving it reads span its first two lines.
            const char* object = reinterpret_cast<const char*>(&agents[i + 4]->GetObject());
            __builtin_prefetch(object, 1);
            __builtin_prefetch(object + 64, 1);
            __builtin_prefetch(agents[i + 4]->corners.data());
        }
    };
    seen.resize(count);
    float widest = 0;
    bool anyYielding = false;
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
        noted.yields = !agent.stopped && agent.updatePosition && agent.avoidance > 0;
        noted.moving = noted.yields && agent.HasPath();
        widest = std::max(widest, agent.radius);
        anyYielding = anyYielding || noted.yields;
    }
    for (NavAgent* obstacle : obstacles) {
        const SceneObject& object = obstacle->GetObject();
        if (!object.ActiveInHierarchy()) continue;
        Seen noted{};
        noted.position = object.Position();
        noted.heading = Axis::forward;
        noted.radius = obstacle->radius;
        seen.push_back(noted);
        widest = std::max(widest, obstacle->radius);
    }
    const std::size_t bodyCount = seen.size();

    // Moving agents drift sideways from those they see coming; and everyone that yields is pushed out of any body it
    // stands in, those on their way more than those who stand, and those who cannot yield not at all.
    drifts.assign(count, Vector3(0));
    pushes.assign(count, Vector3(0));
    const bool avoiding = anyYielding && bodyCount > 1;
    if (avoiding) {
        const float cell = std::max(minimumCell, 2 * widest + personalSpace);
        const auto cellOf = [&](float value) { return FloorToInt(value / cell); };
        // The agents fall into cells of a grid over the ground they stand on, rows of cells side by side, so that a
        // row of cells next to an agent is one run of bodies. Agents spread very wide share hashed buckets instead.
        int lowX = std::numeric_limits<int>::max(), lowZ = lowX, highX = std::numeric_limits<int>::min(), highZ = highX;
        for (const Seen& noted : seen) {
            const int x = cellOf(noted.position.x), z = cellOf(noted.position.z);
            lowX = std::min(lowX, x), highX = std::max(highX, x), lowZ = std::min(lowZ, z), highZ = std::max(highZ, z);
        }
        const std::int64_t columns = static_cast<std::int64_t>(highX) - lowX + 1,
                           rows = static_cast<std::int64_t>(highZ) - lowZ + 1;
        const bool dense = columns * rows <= static_cast<std::int64_t>(bodyCount) * 16 + 16384;
        const std::size_t buckets = dense ? static_cast<std::size_t>(columns * rows) : NextPowerOfTwo(bodyCount * 2);
        const auto bucketOf = [&](int x, int z) {
            if (dense) return static_cast<std::size_t>((static_cast<std::int64_t>(z) - lowZ) * columns + (x - lowX));
            return (static_cast<std::size_t>(x) * 73856093u ^ static_cast<std::size_t>(z) * 19349663u) & (buckets - 1);
        };
        // The agents' bodies, copied side by side in order of bucket so that neighbours are read from nearby memory:
        // only what the scan reads, the rest of a neighbour being looked up once it is among the nearest.
        cellStart.assign(buckets + 1, 0);
        bucketsOf.resize(bodyCount);
        for (std::size_t i = 0; i < bodyCount; ++i) {
            const Vector3 at = seen[i].position;
            bucketsOf[i] = static_cast<int>(bucketOf(cellOf(at.x), cellOf(at.z)));
            ++cellStart[bucketsOf[i] + 1];
        }
        for (std::size_t i = 0; i < buckets; ++i) cellStart[i + 1] += cellStart[i];
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        bodies.resize(bodyCount);
        for (std::size_t i = 0; i < bodyCount; ++i) {
            const Seen& noted = seen[i];
            bodies[fill[bucketsOf[i]]++] = {noted.position, noted.radius, static_cast<int>(i)};
        }

        // Each moving agent looks well ahead every other frame, and drifts as it last decided in between; everyone
        // looks round for bodies it stands in every frame.
        const std::size_t parity = static_cast<std::size_t>(App().Time().FrameCount()) & 1;
        Nearest nearest;
        // How readily an agent gives way to one it stands in: one on its way more than one that stands.
        const auto yieldWeight = [](const Seen& agent) { return !agent.yields ? 0.f : agent.moving ? 3.f : 1.f; };
        // In order of bucket, so that one agent's neighbours are mostly the last one's, still in the cache.
        for (const Body& body : bodies) {
            if (body.index >= static_cast<int>(count)) continue;
            const auto i = static_cast<std::size_t>(body.index);
            const Seen& agent = seen[i];
            if (!agent.yields) continue;
            const bool looking = agent.moving && (i & 1) == parity;
            if (agent.moving && !looking) drifts[i] = agent.drift;
            const float notice = lookAhead * 2 * agent.speed;
            const float touch = agent.radius + widest;
            const float range = looking ? touch + personalSpace + notice : touch;

            // Rings of cells outwards, until the nearest few are known or the rest lie out of range: however dense
            // the crowd, an agent weighs no more than those few.
            nearest.Clear();
            const int cx = cellOf(agent.position.x), cz = cellOf(agent.position.z);
            const int rings = CeilToInt(range / cell);
            const auto take = [&](int from, int to) {
                for (int k = from; k < to; ++k) {
                    const Body& other = bodies[k];
                    if (other.index == static_cast<int>(i) || std::abs(agent.position.y - other.position.y) > 1) {
                        continue;
                    }
                    const float dx = agent.position.x - other.position.x, dz = agent.position.z - other.position.z;
                    const float squared = dx * dx + dz * dz;
                    // Hashed buckets are shared, so one may be met twice.
                    if (squared <= range * range && (dense || !nearest.Holds(k))) nearest.Offer(squared, k);
                }
            };
            const auto scanRow = [&](int z, int fromX, int toX) {
                if (dense) {
                    if (z < lowZ || z > highZ) return;
                    fromX = std::max(fromX, lowX), toX = std::min(toX, highX);
                    if (fromX > toX) return;
                    take(cellStart[bucketOf(fromX, z)], cellStart[bucketOf(toX, z) + 1]);
                    return;
                }
                for (int x = fromX; x <= toX; ++x) {
                    const std::size_t bucket = bucketOf(x, z);
                    take(cellStart[bucket], cellStart[bucket + 1]);
                }
            };
            for (int ring = 0; ring <= rings; ++ring) {
                // All beyond this ring lie further than this from the agent.
                if (nearest.Full() &&
                    nearest.Farthest() <= (static_cast<float>(ring) * cell) * (static_cast<float>(ring) * cell))
                    break;
                scanRow(cz - ring, cx - ring, cx + ring);
                if (ring == 0) continue;
                scanRow(cz + ring, cx - ring, cx + ring);
                for (int z = cz - ring + 1; z < cz + ring; ++z) {
                    scanRow(z, cx - ring, cx - ring);
                    scanRow(z, cx + ring, cx + ring);
                }
            }

            const Vector3 pace = agent.heading * agent.pace;
            Vector3 push(0), steer(0);
            float order = 0;  // Which way to part from those straight ahead or behind.
            for (int n = 0; n < nearest.size; ++n) {
                const Body& other = bodies[nearest.bodies[n]];
                const Seen& them = seen[other.index];
                Vector3 apart = agent.position - other.position;
                apart.y = 0;
                const float apartSquared = glm::dot(apart, apart);
                const float side = other.index < static_cast<int>(i) ? 1.f : -1.f;

                // Inside each other: pushed straight apart, by the share that is this agent's to give.
                const float contact = agent.radius + other.radius;
                if (apartSquared < (contact - contactMargin) * (contact - contactMargin)) {
                    const float distance = std::sqrt(apartSquared);
                    // Two on the very same spot part along a line their indices choose, each to its own side.
                    Vector3 direction = apart / distance;
                    if (distance < 1e-4f) {
                        const float angle =
                            static_cast<float>(std::min<int>(other.index, i) * 7919 + std::max<int>(other.index, i)) *
                            2.39996f;
                        direction = Vector3(std::cos(angle), 0, std::sin(angle)) * side;
                    }
                    // A little beyond touching, so that two pushed apart stay apart.
                    const float mine = yieldWeight(agent), theirs = yieldWeight(them);
                    push += direction * ((contact + contactMargin - distance) * mine / (mine + theirs));
                }
                if (!looking) continue;

                // Where the two will be closest within the look-ahead, as they go now.
                Vector3 closing = pace - them.velocity;
                closing.y = 0;
                const float reach = contact + personalSpace;
                const float closingSquared = glm::dot(closing, closing);
                // Those further apart than they can close within the look-ahead never come within reach.
                const float within = reach + lookAhead * std::sqrt(closingSquared);
                if (apartSquared >= within * within) continue;
                const float when =
                    closingSquared > 1e-6f ? Clamp(-glm::dot(apart, closing) / closingSquared, 0, lookAhead) : 0;
                const Vector3 away = apart + closing * when;
                const float distanceSquared = glm::dot(away, away);
                if (distanceSquared >= reach * reach) continue;
                const float distance = std::sqrt(distanceSquared);
                const Vector3 direction =
                    distance > 1e-4f ? away / distance : Vector3(agent.heading.z, 0, -agent.heading.x) * side;
                steer += direction * ((reach - distance) / reach * (1 - 0.5f * when / lookAhead));
                order += side;
            }
            // Never more than a brisk step a frame, so that nobody is flung.
            const float most = std::max(agent.speed, 1.f) * 1.5f * deltaTime;
            const float length = glm::length(push);
            pushes[i] = length > most ? push * (most / length) : push;

            if (!looking) continue;
            const float fade = Clamp01(agent.remaining - driftFade);
            if (steer == Vector3(0) || fade <= 0) continue;
            const Vector3 ahead = agent.heading;
            Vector3 sideways = steer - ahead * glm::dot(steer, ahead);
            // Head on, or one right behind the other, they part to either side.
            if (glm::length(sideways) < 1e-4f) {
                sideways = Vector3(ahead.z, 0, -ahead.x) * (order >= 0 ? 1.f : -1.f);
            }
            // However little of the push is sideways, all of it goes into stepping aside.
            const float strength = std::min(glm::length(steer), 1.f);
            drifts[i] = Normalised(sideways) * (strength * 0.5f * agent.speed * agent.avoidance * fade);
        }
    }

    const NavMesh* surfaceMesh = count ? Mesh() : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        NavAgent* agent = agents[i];
        fetchAhead(i);
        if (avoiding) agent->drift = drifts[i];
        Guarded(agent, [&] {
            agent->Walk(deltaTime, drifts[i], pushes[i] != Vector3(0), surfaceMesh);
            if (pushes[i] != Vector3(0)) agent->Nudge(pushes[i], surfaceMesh);
            agent->Place();
        });
    }
}

}  // namespace Engine
