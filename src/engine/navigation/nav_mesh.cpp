#include "engine/navigation/nav_mesh.h"

#include <recastnavigation/DetourCommon.h>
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
    const std::uint64_t version = 2;
    std::uint64_t hash = HashBytes(&version, sizeof version);
    hash = HashBytes(&settings, sizeof settings, hash);
    for (const auto* boxes : {&input.ground, &input.obstacles}) {
        const std::uint64_t count = boxes->size();
        hash = HashBytes(&count, sizeof count, hash);
        hash = HashBytes(boxes->data(), boxes->size() * sizeof(NavBakeInput::Box), hash);
    }
    return hash;
}

// The ground's faces, as Recast rasterises them.
struct Triangles {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<unsigned char> areas;
};

// The surface is baked in square tiles of this many cells a side, one after another, so that the bake's working
// memory is that of one tile, some 15 MB at most, however wide the world.
constexpr int tileCells = 512;

// One tile as Detour packs it.
using Tile = std::vector<unsigned char>;

// Bakes the tile whose bounds, margin included, `config` gives. Returns it with its number of polygons, or nothing
// when nothing in it can be walked.
std::pair<Tile, int> BakeTile(const rcConfig& config, int column, int row, const Triangles& ground,
                              const std::vector<NavBakeInput::Box>& obstacles, const NavBakeSettings& settings) {
    rcContext context(false);
    Heightfield solid(rcAllocHeightfield());
    Check(solid && rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch),
          "making the height field");
    Check(rcRasterizeTriangles(&context, ground.vertices.data(), static_cast<int>(ground.vertices.size() / 3),
                               ground.indices.data(), ground.areas.data(), static_cast<int>(ground.areas.size()),
                               *solid, config.walkableClimb),
          "rasterising");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    Check(compact && rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact),
          "compacting");
    solid.reset();
    if (compact->spanCount == 0) return {};
    // Obstacles are cut out before the edges are eroded, so that agents keep their radius from them too.
    for (const NavBakeInput::Box& box : obstacles) {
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
    Check(rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea),
          "finding regions");

    ContourSet contours(rcAllocContourSet());
    Check(contours && rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours),
          "tracing contours");
    PolyMesh polygons(rcAllocPolyMesh());
    Check(polygons && rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons), "making polygons");
    if (polygons->npolys == 0) return {};
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    Check(detail && rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail),
          "adding heights");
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
    parameters.tileX = column;
    parameters.tileY = row;
    // The polygons' bounds, which leave out the margin.
    rcVcopy(parameters.bmin, polygons->bmin);
    rcVcopy(parameters.bmax, polygons->bmax);
    parameters.cs = config.cs;
    parameters.ch = config.ch;
    parameters.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    Check(dtCreateNavMeshData(&parameters, &data, &size), "packing the surface");
    Tile tile(data, data + size);
    dtFree(data);
    return {std::move(tile), polygons->npolys};
}

// A packed surface: the mesh's parameters, the number of tiles, then each tile's size and bytes.
std::vector<unsigned char> Pack(const dtNavMeshParams& parameters, const std::vector<Tile>& tiles) {
    std::vector<unsigned char> packed;
    const auto append = [&](const void* bytes, std::size_t size) {
        const auto* each = static_cast<const unsigned char*>(bytes);
        packed.insert(packed.end(), each, each + size);
    };
    append(&parameters, sizeof parameters);
    const auto count = static_cast<std::uint32_t>(tiles.size());
    append(&count, sizeof count);
    for (const Tile& tile : tiles) {
        const auto size = static_cast<std::uint32_t>(tile.size());
        append(&size, sizeof size);
        append(tile.data(), tile.size());
    }
    return packed;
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

    Triangles ground;
    const float walkableNormal = std::cos(settings.maximumSlope * degreesToRadians);
    for (const NavBakeInput::Box& box : input.ground) {
        const int first = static_cast<int>(ground.vertices.size() / 3);
        // A hair lower, so that a top lying exactly on a cell boundary is not rounded up into the next cell.
        for (const Vector3& corner : box) {
            ground.vertices.insert(ground.vertices.end(), {corner.x, corner.y - settings.cellHeight * 0.01f, corner.z});
        }
        for (const Face& face : boxFaces) {
            // The face's normal in the world, from its edges, whichever way the box is turned or mirrored.
            const Vector3 a = box[face.corners[0]], b = box[face.corners[1]], c = box[face.corners[2]];
            Vector3 normal = Normalised(glm::cross(b - a, c - a));
            const Vector3 centre = (box[0] + box[7]) * 0.5f;
            if (glm::dot(normal, a - centre) < 0) normal = -normal;
            const unsigned char area = normal.y >= walkableNormal ? RC_WALKABLE_AREA : RC_NULL_AREA;
            for (const std::array<int, 3>& corner : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
                for (int index : corner) ground.indices.push_back(first + face.corners[index]);
                ground.areas.push_back(area);
            }
        }
    }

    float low[3], high[3];
    rcCalcBounds(ground.vertices.data(), static_cast<int>(ground.vertices.size() / 3), low, high);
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
    // Each tile reads a margin of its neighbours' cells, so that its edges are eroded and filtered as if the
    // surface were baked whole.
    config.tileSize = tileCells;
    config.borderSize = config.walkableRadius + 3;
    config.width = config.height = config.tileSize + config.borderSize * 2;
    int columns = 0, rows = 0;
    rcCalcGridSize(low, high, config.cs, &columns, &rows);
    columns = (columns + tileCells - 1) / tileCells;
    rows = (rows + tileCells - 1) / tileCells;

    const float tileWidth = static_cast<float>(tileCells) * config.cs;
    std::vector<Tile> tiles;
    int mostPolygons = 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float margin = static_cast<float>(config.borderSize) * config.cs;
            rcVcopy(config.bmin, low);
            rcVcopy(config.bmax, high);
            config.bmin[0] = low[0] + static_cast<float>(column) * tileWidth - margin;
            config.bmin[2] = low[2] + static_cast<float>(row) * tileWidth - margin;
            config.bmax[0] = low[0] + static_cast<float>(column + 1) * tileWidth + margin;
            config.bmax[2] = low[2] + static_cast<float>(row + 1) * tileWidth + margin;
            auto [tile, polygonCount] = BakeTile(config, column, row, ground, input.obstacles, settings);
            if (tile.empty()) continue;
            tiles.push_back(std::move(tile));
            mostPolygons = std::max(mostPolygons, polygonCount);
        }
    }
    if (tiles.empty()) throw InvalidOperationError("The walkable surface could not be baked: nothing is walkable");

    dtNavMeshParams parameters{};
    rcVcopy(parameters.orig, low);
    parameters.tileWidth = parameters.tileHeight = tileWidth;
    parameters.maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(columns * rows)));
    parameters.maxPolys = static_cast<int>(dtNextPow2(static_cast<unsigned>(mostPolygons)));
    auto mesh = Load(Pack(parameters, tiles));
    Check(mesh != nullptr, "loading the surface");
    return mesh;
}

std::unique_ptr<NavMesh> NavMesh::Load(std::vector<unsigned char> packed) {
    auto state = std::make_unique<State>();
    state->packed = std::move(packed);
    const std::vector<unsigned char>& bytes = state->packed;
    std::size_t at = 0;
    const auto read = [&](void* into, std::size_t size) {
        if (bytes.size() - at < size) return false;
        std::memcpy(into, bytes.data() + at, size);
        at += size;
        return true;
    };
    dtNavMeshParams parameters;
    std::uint32_t count = 0;
    if (!read(&parameters, sizeof parameters) || !read(&count, sizeof count) || count == 0) return nullptr;
    state->mesh = dtAllocNavMesh();
    if (!state->mesh || dtStatusFailed(state->mesh->init(&parameters))) return nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t size = 0;
        if (!read(&size, sizeof size) || size < sizeof(dtMeshHeader) || bytes.size() - at < size) return nullptr;
        // Detour frees tile data it owns with its own allocator, so each tile gets a copy of its own.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) return nullptr;
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        if (dtStatusFailed(state->mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return nullptr;
        }
    }
    if (at != bytes.size()) return nullptr;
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
    FindRoute(start, end, route);
    return route;
}

void NavMesh::FindRoute(const NavPoint& start, const NavPoint& end, NavRoute& route) const {
    route.corners.clear();
    route.complete = false;
    int polygonCount = 0;
    const auto startRef = static_cast<dtPolyRef>(start.polygon), endRef = static_cast<dtPolyRef>(end.polygon);
    // Where the straight way is clear it is the shortest. The search over polygons measures a way between the middles
    // of the edges it crosses, which over long, thin polygons can make a way round through other gaps look shorter.
    float hit = 0;
    Vector3 normal;
    if (dtStatusFailed(state->query->raycast(startRef, Data(start.position), Data(end.position), &state->filter, &hit,
                                             &normal.x, state->polygons.data(), &polygonCount, maximumPathPolygons)) ||
        hit != FLT_MAX || polygonCount == 0 || state->polygons[polygonCount - 1] != endRef) {
        polygonCount = 0;
        if (dtStatusFailed(state->query->findPath(startRef, endRef, Data(start.position), Data(end.position),
                                                  &state->filter, state->polygons.data(), &polygonCount,
                                                  maximumPathPolygons)) ||
            polygonCount == 0) {
            return;
        }
    }
    route.complete = state->polygons[polygonCount - 1] == endRef;
    Vector3 goal = end.position;
    if (!route.complete) {
        // Stop at the point of the last polygon reached that lies nearest the end.
        const dtPolyRef last = state->polygons[polygonCount - 1];
        state->query->closestPointOnPoly(last, Data(end.position), &goal.x, nullptr);
        // That polygon is the one whose way in lies nearest the end, which need not hold the nearest point. The way
        // goes on to the polygon that comes nearest of those reached from here within twice that distance of the
        // end, so that it can go round a corner on the way.
        constexpr int most = 256;
        std::array<dtPolyRef, most> around, parents;
        int aroundCount = 0;
        state->query->findPolysAroundCircle(last, Data(end.position), 2 * glm::distance(goal, end.position),
                                            &state->filter, around.data(), parents.data(), nullptr, &aroundCount, most);
        int nearest = -1;
        float nearestDistance = glm::distance(goal, end.position);
        for (int i = 0; i < aroundCount; ++i) {
            Vector3 point;
            if (dtStatusFailed(state->query->closestPointOnPoly(around[i], Data(end.position), &point.x, nullptr)))
                continue;
            if (const float distance = glm::distance(point, end.position); distance < nearestDistance - 1e-3f) {
                nearest = i;
                nearestDistance = distance;
                goal = point;
            }
        }
        // The polygons from the last one reached on to the nearest, found back through each one's parent.
        std::vector<dtPolyRef> onward;
        for (int i = nearest; i >= 0 && i < aroundCount && around[i] != last;) {
            onward.push_back(around[i]);
            i = static_cast<int>(std::find(around.begin(), around.begin() + aroundCount, parents[i]) - around.begin());
        }
        for (auto each = onward.rbegin(); each != onward.rend(); ++each) {
            // A polygon the way already went through cuts it back to there.
            const auto* begin = state->polygons.data();
            if (const auto* found = std::find(begin, begin + polygonCount, *each); found != begin + polygonCount) {
                polygonCount = static_cast<int>(found - begin) + 1;
            } else if (polygonCount < maximumPathPolygons) {
                state->polygons[polygonCount++] = *each;
            }
        }
        if (state->polygons[polygonCount - 1] != (nearest >= 0 ? around[nearest] : last)) {
            state->query->closestPointOnPoly(state->polygons[polygonCount - 1], Data(end.position), &goal.x, nullptr);
        }
    }
    int cornerCount = 0;
    if (dtStatusFailed(state->query->findStraightPath(Data(start.position), Data(goal), state->polygons.data(),
                                                      polygonCount, state->corners.data(), nullptr, nullptr,
                                                      &cornerCount, maximumCorners))) {
        route.complete = false;
        return;
    }
    route.corners.reserve(cornerCount);
    for (int i = 0; i < cornerCount; ++i) {
        route.corners.emplace_back(state->corners[i * 3], state->corners[i * 3 + 1], state->corners[i * 3 + 2]);
    }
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
    const auto* mesh = static_cast<const dtNavMesh*>(state->mesh);
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

}  // namespace Engine
