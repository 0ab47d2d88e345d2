#include "engine/navigation/nav_mesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cfloat>
#include <cstring>
#include <fstream>

#include "engine/core/errors.h"

namespace Engine {

namespace {

constexpr int maximumPathPolygons = 2048;
constexpr int maximumCorners = 256;
constexpr unsigned short walkableFlag = 1;

template <class T, void (*Free)(T*)>
struct Freed {
    void operator()(T* pointer) const { Free(pointer); }
};

using Heightfield = std::unique_ptr<rcHeightfield, Freed<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freed<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freed<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freed<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freed<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

void Check(bool succeeded, const char* step) {
    if (!succeeded)
        throw InvalidOperationError(fmt::format("The walkable surface could not be baked: {} failed", step));
}

// The faces of a box as corner indices, in the order of `BoxCollider::WorldCorners`, with the local normal of each.
struct Face {
    std::array<int, 4> corners;
    Vector3 normal;
};
constexpr std::array<Face, 6> boxFaces = {{
    {{0, 2, 6, 4}, {-1, 0, 0}},
    {{1, 5, 7, 3}, {1, 0, 0}},
    {{0, 4, 5, 1}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},
    {{0, 1, 3, 2}, {0, 0, -1}},
    {{4, 6, 7, 5}, {0, 0, 1}},
}};

// The convex hull of the corners seen from above, for marking where an obstacle stands.
std::vector<float> Footprint(const NavBakeInput::Box& box) {
    std::vector<Vector2> points;
    for (const Vector3& corner : box) points.emplace_back(corner.x, corner.z);
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> hull(points.size() * 2);
    std::size_t count = 0;
    for (const Vector2& point : points) {
        while (count >= 2 && cross(hull[count - 2], hull[count - 1], point) <= 0) --count;
        hull[count++] = point;
    }
    for (std::size_t i = points.size() - 1, lower = count + 1; i-- > 0;) {
        while (count >= lower && cross(hull[count - 2], hull[count - 1], points[i]) <= 0) --count;
        hull[count++] = points[i];
    }
    hull.resize(count > 1 ? count - 1 : count);
    std::vector<float> vertices;
    for (const Vector2& point : hull) vertices.insert(vertices.end(), {point.x, 0.f, point.y});
    return vertices;
}

const float* Data(const Vector3& vector) {
    return &vector.x;
}

// FNV-1a over bytes: enough to tell one bake's input from another's, and a damaged file from a sound one.
std::uint64_t HashBytes(const void* bytes, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* each = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ each[i]) * 1099511628211ull;
    return hash;
}

std::uint64_t HashInput(const NavBakeInput& input, const NavBakeSettings& settings) {
    // Bump the first number whenever the bake itself changes.
    const std::uint64_t version = 1;
    std::uint64_t hash = HashBytes(&version, sizeof version);
    hash = HashBytes(&settings, sizeof settings, hash);
    for (const auto* boxes : {&input.ground, &input.obstacles}) {
        const std::uint64_t count = boxes->size();
        hash = HashBytes(&count, sizeof count, hash);
        hash = HashBytes(boxes->data(), boxes->size() * sizeof(NavBakeInput::Box), hash);
    }
    return hash;
}

// A cache file: this header, then the packed surface.
struct CacheHeader {
    char magic[8] = {'K', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
    std::uint64_t input = 0;
    std::uint64_t size = 0;
    std::uint64_t check = 0;
};

}  // namespace

struct NavMesh::State {
    ~State() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    std::vector<unsigned char> packed;  ///< As baked, for the cache.
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    mutable std::vector<dtPolyRef> polygons = std::vector<dtPolyRef>(maximumPathPolygons);
    mutable std::vector<float> corners = std::vector<float>(maximumCorners * 3);
};

NavMesh::NavMesh(std::unique_ptr<State> state) : state(std::move(state)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Bake(const NavBakeInput& input, const NavBakeSettings& settings) {
    if (input.ground.empty()) throw InvalidOperationError("The walkable surface could not be baked: it has no ground");
    rcContext context(false);

    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    const float walkableNormal = std::cos(settings.maximumSlope * degreesToRadians);
    for (const NavBakeInput::Box& box : input.ground) {
        const int first = static_cast<int>(vertices.size() / 3);
        // A hair lower, so that a top lying exactly on a cell boundary is not rounded up into the next cell.
        for (const Vector3& corner : box) {
            vertices.insert(vertices.end(), {corner.x, corner.y - settings.cellHeight * 0.01f, corner.z});
        }
        for (const Face& face : boxFaces) {
            // The face's normal in the world, from its edges, whichever way the box is turned or mirrored.
            const Vector3 a = box[face.corners[0]], b = box[face.corners[1]], c = box[face.corners[2]];
            Vector3 normal = Normalised(glm::cross(b - a, c - a));
            const Vector3 centre = (box[0] + box[7]) * 0.5f;
            if (glm::dot(normal, a - centre) < 0) normal = -normal;
            const unsigned char area = normal.y >= walkableNormal ? RC_WALKABLE_AREA : RC_NULL_AREA;
            for (const std::array<int, 3>& corner : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
                for (int index : corner) triangles.push_back(first + face.corners[index]);
                areas.push_back(area);
            }
        }
    }

    float low[3], high[3];
    rcCalcBounds(vertices.data(), static_cast<int>(vertices.size() / 3), low, high);
    // Heights fall on whole cells, so a flat floor bakes at exactly its own height.
    low[1] = std::floor(low[1] / settings.cellHeight) * settings.cellHeight - settings.cellHeight;
    high[1] += settings.agentHeight;
    for (int axis : {0, 2}) {
        low[axis] -= settings.cellSize;
        high[axis] += settings.cellSize;
    }

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maximumSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maximumClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12 / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6;
    config.detailSampleMaxError = config.ch;
    rcVcopy(config.bmin, low);
    rcVcopy(config.bmax, high);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    Heightfield solid(rcAllocHeightfield());
    Check(solid && rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch),
          "making the height field");
    Check(rcRasterizeTriangles(&context, vertices.data(), static_cast<int>(vertices.size() / 3), triangles.data(),
                               areas.data(), static_cast<int>(areas.size()), *solid, config.walkableClimb),
          "rasterising");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    Check(compact && rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact),
          "compacting");
    solid.reset();
    // Obstacles are cut out before the edges are eroded, so that agents keep their radius from them too.
    for (const NavBakeInput::Box& box : input.obstacles) {
        float bottom = box[0].y, top = box[0].y;
        for (const Vector3& corner : box) {
            bottom = std::min(bottom, corner.y);
            top = std::max(top, corner.y);
        }
        const std::vector<float> footprint = Footprint(box);
        if (footprint.size() < 9) continue;
        rcMarkConvexPolyArea(&context, footprint.data(), static_cast<int>(footprint.size() / 3),
                             bottom - settings.maximumClimb, top, RC_NULL_AREA, *compact);
    }
    Check(rcErodeWalkableArea(&context, config.walkableRadius, *compact), "eroding");
    Check(rcBuildDistanceField(&context, *compact), "measuring distances");
    Check(rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea), "finding regions");

    ContourSet contours(rcAllocContourSet());
    Check(contours && rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours),
          "tracing contours");
    PolyMesh polygons(rcAllocPolyMesh());
    Check(polygons && rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons), "making polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    Check(detail && rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail),
          "adding heights");
    if (polygons->npolys == 0)
        throw InvalidOperationError("The walkable surface could not be baked: nothing is walkable");
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? walkableFlag : 0;
    }

    dtNavMeshCreateParams parameters{};
    parameters.verts = polygons->verts;
    parameters.vertCount = polygons->nverts;
    parameters.polys = polygons->polys;
    parameters.polyAreas = polygons->areas;
    parameters.polyFlags = polygons->flags;
    parameters.polyCount = polygons->npolys;
    parameters.nvp = polygons->nvp;
    parameters.detailMeshes = detail->meshes;
    parameters.detailVerts = detail->verts;
    parameters.detailVertsCount = detail->nverts;
    parameters.detailTris = detail->tris;
    parameters.detailTriCount = detail->ntris;
    parameters.walkableHeight = settings.agentHeight;
    parameters.walkableRadius = settings.agentRadius;
    parameters.walkableClimb = settings.maximumClimb;
    rcVcopy(parameters.bmin, polygons->bmin);
    rcVcopy(parameters.bmax, polygons->bmax);
    parameters.cs = config.cs;
    parameters.ch = config.ch;
    parameters.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    Check(dtCreateNavMeshData(&parameters, &data, &size), "packing the surface");
    std::vector<unsigned char> packed(data, data + size);
    dtFree(data);
    auto mesh = Load(std::move(packed));
    Check(mesh != nullptr, "loading the surface");
    return mesh;
}

std::unique_ptr<NavMesh> NavMesh::Load(std::vector<unsigned char> packed) {
    if (packed.empty()) return nullptr;
    auto state = std::make_unique<State>();
    state->packed = std::move(packed);
    // Detour frees tile data it owns with its own allocator, so it gets a copy of its own.
    auto* data = static_cast<unsigned char*>(dtAlloc(state->packed.size(), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, state->packed.data(), state->packed.size());
    state->mesh = dtAllocNavMesh();
    if (!state->mesh ||
        dtStatusFailed(state->mesh->init(data, static_cast<int>(state->packed.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    state->query = dtAllocNavMeshQuery();
    if (!state->query || dtStatusFailed(state->query->init(state->mesh, 4096))) return nullptr;
    state->filter.setIncludeFlags(walkableFlag);
    state->filter.setExcludeFlags(0);
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(state)));
}

std::unique_ptr<NavMesh> NavMesh::Bake(const NavBakeInput& input, const NavBakeSettings& settings,
                                       const std::filesystem::path& folder) {
    const std::uint64_t key = HashInput(input, settings);
    const std::filesystem::path file = folder / fmt::format("navigation-{:016x}.bin", key);
    if (std::ifstream in{file, std::ios::binary}) {
        CacheHeader header, expected;
        std::vector<unsigned char> packed;
        // The sizes are checked before anything is read into memory, and the contents before Detour sees them.
        if (in.read(reinterpret_cast<char*>(&header), sizeof header) &&
            std::memcmp(header.magic, expected.magic, sizeof header.magic) == 0 && header.input == key &&
            header.size > 0 && header.size <= 256u << 20) {
            packed.resize(header.size);
            if (in.read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(packed.size())) &&
                HashBytes(packed.data(), packed.size()) == header.check) {
                if (auto mesh = Load(std::move(packed))) return mesh;
            }
        }
    }

    auto mesh = Bake(input, settings);
    CacheHeader header;
    header.input = key;
    header.size = mesh->state->packed.size();
    header.check = HashBytes(mesh->state->packed.data(), mesh->state->packed.size());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Written aside and then moved into place, so that a reader never sees half a file.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out{partial, std::ios::binary | std::ios::trunc};
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(mesh->state->packed.data()),
                  static_cast<std::streamsize>(mesh->state->packed.size()));
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        Log::Warning(fmt::format("The walkable surface could not be kept in {}", file.string()));
    }
    return mesh;
}

std::optional<NavPoint> NavMesh::Nearest(Vector3 point, Vector3 reach) const {
    dtPolyRef polygon = 0;
    Vector3 nearest;
    if (dtStatusFailed(state->query->findNearestPoly(Data(point), Data(reach), &state->filter, &polygon, &nearest.x)) ||
        !polygon) {
        return std::nullopt;
    }
    return NavPoint{nearest, polygon};
}

std::optional<NavPoint> NavMesh::Sample(Vector3 point, float distance) const {
    auto found = Nearest(point, Vector3(distance));
    if (!found || glm::distance(found->position, point) > distance) return std::nullopt;
    return found;
}

NavRoute NavMesh::FindRoute(const NavPoint& start, const NavPoint& end) const {
    NavRoute route;
    int polygonCount = 0;
    const auto startRef = static_cast<dtPolyRef>(start.polygon), endRef = static_cast<dtPolyRef>(end.polygon);
    if (dtStatusFailed(state->query->findPath(startRef, endRef, Data(start.position), Data(end.position),
                                              &state->filter, state->polygons.data(), &polygonCount,
                                              maximumPathPolygons)) ||
        polygonCount == 0) {
        return route;
    }
    route.complete = state->polygons[polygonCount - 1] == endRef;
    Vector3 goal = end.position;
    if (!route.complete) {
        // Stop at the point of the last polygon reached that lies nearest the end.
        state->query->closestPointOnPoly(state->polygons[polygonCount - 1], Data(end.position), &goal.x, nullptr);
    }
    int cornerCount = 0;
    if (dtStatusFailed(state->query->findStraightPath(Data(start.position), Data(goal), state->polygons.data(),
                                                      polygonCount, state->corners.data(), nullptr, nullptr,
                                                      &cornerCount, maximumCorners))) {
        route.complete = false;
        return route;
    }
    route.corners.reserve(cornerCount);
    for (int i = 0; i < cornerCount; ++i) {
        route.corners.emplace_back(state->corners[i * 3], state->corners[i * 3 + 1], state->corners[i * 3 + 2]);
    }
    return route;
}

NavPoint NavMesh::MoveAlong(const NavPoint& from, Vector3 to) const {
    std::array<dtPolyRef, 16> visited;
    int visitedCount = 0;
    NavPoint result = from;
    if (dtStatusFailed(state->query->moveAlongSurface(static_cast<dtPolyRef>(from.polygon), Data(from.position),
                                                      Data(to), &state->filter, &result.position.x, visited.data(),
                                                      &visitedCount, static_cast<int>(visited.size()))) ||
        visitedCount == 0) {
        return from;
    }
    // Heights stay those of the way asked for, which runs between points of the surface.
    result.polygon = visited[visitedCount - 1];
    result.position.y = to.y;
    return result;
}

bool NavMesh::IsClear(const NavPoint& from, Vector3 to) const {
    float hit = 0;
    Vector3 normal;
    int visited = 0;
    if (dtStatusFailed(state->query->raycast(static_cast<dtPolyRef>(from.polygon), Data(from.position), Data(to),
                                             &state->filter, &hit, &normal.x, state->polygons.data(), &visited,
                                             maximumPathPolygons))) {
        return false;
    }
    return hit == FLT_MAX;
}

int NavMesh::PolygonCount() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(state->mesh)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

}  // namespace Engine
