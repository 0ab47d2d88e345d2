/*
 * Builds cuboids, cones, tori and spheres as lists of positions, normals, texture coordinates and
 * triangle indices, and turns them into meshes. Apart from the sphere, shapes are built around the
 * default axis at the zero point, and Place then turns and moves them. Cylinders and frustums are
 * cones with particular arguments. The Generate methods come in pairs: one refills a mesh the
 * caller has, the other returns a new one.
 */
#include "media/render/mesh_helper.h"

#include <cmath>
#include <numbers>

#include "engine/core/errors.h"

namespace Kelvane::Rendering {

namespace {

constexpr float tau = 2 * std::numbers::pi_v<float>;

// Turns the shape from the default axis to the requested one, then moves it. The axis may have any
// length except 0, since it is normalised here. Normals are directions, so they are turned but not
// moved.
void Place(ProceduralMesh& shape, Vector3 origin, Vector3 generationAxis) {
    const Quaternion turn = FromToRotation(MeshHelper::defaultGenerationAxis, glm::normalize(generationAxis));
    for (Vector3& position : shape.positions) position = turn * position + origin;
    for (Vector3& normal : shape.normals) normal = turn * normal;
}

std::shared_ptr<Mesh> Made(const ProceduralMesh& shape, std::string name) {
    auto mesh = MakeAsset<Mesh>();
    MeshHelper::Fill(*mesh, shape, std::move(name));
    return mesh;
}

}  // namespace

// Each face has four vertices of its own, 24 in all, although the box has only 8 corners. Shared
// corners could hold only one normal and one texture coordinate, and the faces would lose their
// hard edges.
ProceduralMesh MeshHelper::Cuboid(Vector3 size, Vector3 origin, Vector3 generationAxis) {
    const Vector3 h = size * 0.5f;
    const Vector3 p[] = {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z},
                         {-h.x, h.y, h.z},  {h.x, h.y, h.z},  {h.x, h.y, -h.z},  {-h.x, h.y, -h.z}};
    struct Face {
        int corners[4];
        Vector3 normal;
    };
    const Face faces[] = {{{0, 1, 2, 3}, {0, -1, 0}}, {{7, 4, 0, 3}, {-1, 0, 0}}, {{4, 5, 1, 0}, {0, 0, 1}},
                          {{6, 7, 3, 2}, {0, 0, -1}}, {{5, 6, 2, 1}, {1, 0, 0}},  {{7, 6, 5, 4}, {0, 1, 0}}};
    const Vector2 uvs[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    ProceduralMesh shape;
    for (const Face& face : faces) {
        // Index of the face's first vertex, taken before its four are added: 0 for the first face,
        // 4 for the second.
        const auto b = static_cast<std::uint32_t>(shape.positions.size());
        for (int i = 0; i < 4; ++i) {
            shape.positions.push_back(p[face.corners[i]]);
            shape.normals.push_back(face.normal);
            shape.uvs.push_back(uvs[i]);
        }
        // Two triangles that share the diagonal from vertex 3 to vertex 1, wound the same way
        // round.
        shape.triangles.insert(shape.triangles.end(), {b + 3, b + 1, b, b + 3, b + 2, b + 1});
    }
    Place(shape, origin, generationAxis);
    return shape;
}

// Vertices come in three blocks: near cap, far cap, side. Each cap is a centre followed by its
// ring, so with 4 sides the near cap takes 0 to 4 and the far cap 5 to 9. The side starts at 10
// and needs 10 more, 20 in all. The index arithmetic below depends on this order.
ProceduralMesh MeshHelper::Cone(float near, float nearRadius, float far, float farRadius, int numSides, Vector3 origin,
                                Vector3 generationAxis) {
    // Checked before the cast to unsigned, where a negative count would become a huge one.
    if (numSides < 3) throw OutOfRangeError(fmt::format("A cone needs at least 3 sides, not {}", numSides));
    const auto n = static_cast<std::uint32_t>(numSides);
    const auto angle = [&](std::uint32_t k) { return tau * static_cast<float>(k) / static_cast<float>(n); };
    const auto ringUv = [&](std::uint32_t j) {
        return Vector2(0.5f + 0.5f * std::cos(angle(j)), 0.5f + 0.5f * std::sin(angle(j)));
    };
    ProceduralMesh shape;
    const auto add = [&](Vector3 position, Vector3 normal, Vector2 uv) {
        shape.positions.push_back(position);
        shape.normals.push_back(normal);
        shape.uvs.push_back(uv);
    };
    add({0, near, 0}, {0, -1, 0}, {0.5f, 0.5f});
    for (std::uint32_t k = 1; k <= n; ++k) {
        add({nearRadius * std::cos(angle(k)), near, nearRadius * std::sin(angle(k))}, {0, -1, 0}, ringUv(k));
    }
    add({0, far, 0}, {0, 1, 0}, {0.5f, 0.5f});
    for (std::uint32_t k = 1; k <= n; ++k) {
        add({farRadius * std::cos(angle(k)), far, farRadius * std::sin(angle(k))}, {0, 1, 0}, ringUv(n + 1 + k));
    }
    // The side repeats the ring positions with outward normals, as the caps' vertices already
    // carry normals along the axis. Each step adds a far vertex and then a near one.
    for (std::uint32_t k = 0; k < n; ++k) {
        const Vector3 out(std::cos(angle(k)), 0, std::sin(angle(k)));
        const float u = static_cast<float>(k) / static_cast<float>(n);
        add({farRadius * out.x, far, farRadius * out.z}, out, {u, 1});
        add({nearRadius * out.x, near, nearRadius * out.z}, out, {u, 0});
    }
    // The first side pair again, with u at 1. Without it the last of 4 quads would run from u 0.75
    // back to 0 and squeeze the whole texture in reverse. The arguments are passed by value, so
    // the vectors may grow while add runs.
    add(shape.positions[2 * n + 2], shape.normals[2 * n + 2], {1, 1});
    add(shape.positions[2 * n + 3], shape.normals[2 * n + 3], {1, 0});

    auto& t = shape.triangles;
    for (std::uint32_t k = 1; k < n; ++k) t.insert(t.end(), {0, k, k + 1});
    // Closes the fan from the last ring vertex back to the first.
    t.insert(t.end(), {0, n, 1});
    // The far cap faces the other way, so its triangles list the ring in the opposite order.
    for (std::uint32_t k = n + 2; k <= 2 * n; ++k) t.insert(t.end(), {k + 1, k, n + 1});
    t.insert(t.end(), {n + 2, 2 * n + 1, n + 1});
    for (std::uint32_t k = 0; k < n; ++k) {
        // First vertex of quad k: s and s + 1 are its far and near vertices, s + 2 and s + 3 those
        // of the next step. With 4 sides the last quad starts at 16 and ends on the seam pair, 18
        // and 19.
        const std::uint32_t s = 2 * n + 2 + 2 * k;
        t.insert(t.end(), {s + 2, s + 1, s, s + 2, s + 3, s + 1});
    }
    Place(shape, origin, generationAxis);
    return shape;
}

ProceduralMesh MeshHelper::Cone(float near, float far, float fov, int numSides, Vector3 origin,
                                Vector3 generationAxis) {
    // The angle is in radians, as it goes straight to std::sin. Both radii are the same fraction
    // of their distances, so a near distance of 0 gives a near radius of 0.
    const float spread = std::sin(fov);
    return Cone(near, spread * near, far, spread * far, numSides, origin, generationAxis);
}

// A grid of 25 by 19 vertices, 475 in all, for 24 by 18 quads. The last row and column lie on the
// first ones but carry texture coordinates of 1, so the texture closes without running backwards.
ProceduralMesh MeshHelper::Torus(Vector3 origin, Vector3 generationAxis) {
    constexpr int segments = 24, steps = 18;
    constexpr float ring = 1, tube = 0.3f;
    ProceduralMesh shape;
    for (int s = 0; s <= segments; ++s) {
        // The angle is set to exactly 0 at the seam; a rounded full turn might leave a hair-thin
        // gap.
        const float t1 = s == segments ? 0 : tau * static_cast<float>(s) / segments;
        const Vector3 r1(std::cos(t1), 0, std::sin(t1));
        for (int d = 0; d <= steps; ++d) {
            const float t2 = d == steps ? 0 : tau * static_cast<float>(d) / steps;
            // The tube's circle in the plane of r1 and y.
            const Vector3 position = r1 * ring + r1 * (tube * std::sin(t2)) + Vector3(0, tube * std::cos(t2), 0);
            shape.positions.push_back(position);
            // The normal points from the centre of the tube, not of the torus, to the vertex.
            shape.normals.push_back(glm::normalize(position - r1 * ring));
            shape.uvs.emplace_back(static_cast<float>(s) / segments, static_cast<float>(d) / steps);
        }
    }
    for (std::uint32_t s = 0; s < segments; ++s) {
        for (std::uint32_t d = 0; d < steps; ++d) {
            // The same place on this segment and on the next, one column of steps + 1 vertices
            // further. For s = 1 and d = 2 these are 21 and 40.
            const std::uint32_t c = d + (steps + 1) * s, m = d + (steps + 1) * (s + 1);
            shape.triangles.insert(shape.triangles.end(), {c, m, m + 1, c, m + 1, c + 1});
        }
    }
    Place(shape, origin, generationAxis);
    return shape;
}

// One vertex at each pole and 16 rings of 25 between them, 402 in all. A sphere looks the same
// along every axis, so there is none to pass, and the origin is added directly.
ProceduralMesh MeshHelper::Sphere(float radius, Vector3 origin) {
    constexpr int meridians = 24, rings = 16;
    const float pi = std::numbers::pi_v<float>;
    ProceduralMesh shape;
    const auto add = [&](Vector3 direction, Vector2 uv) {
        shape.positions.push_back(direction * radius + origin);
        shape.normals.push_back(glm::normalize(direction));
        shape.uvs.push_back(uv);
    };
    add({0, 1, 0}, {0, 1});
    for (int i = 0; i < rings; ++i) {
        // Divided by rings + 1 so that no ring falls on a pole: the angles run from 1/17 to 16/17
        // of a half turn.
        const float phi = pi * static_cast<float>(i + 1) / (rings + 1);
        for (int j = 0; j <= meridians; ++j) {
            const float theta = j == meridians ? 0 : tau * static_cast<float>(j) / meridians;
            add({std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)},
                {static_cast<float>(j) / meridians, 1 - static_cast<float>(i + 1) / (rings + 1)});
        }
    }
    add({0, -1, 0}, {0, 0});
    auto& t = shape.triangles;
    // Ring i starts at 1 + row * i, after the top pole at 0. The bottom pole is therefore 25 * 16
    // + 1 = 401.
    constexpr std::uint32_t row = meridians + 1, last = row * rings + 1;
    for (std::uint32_t j = 0; j < meridians; ++j) t.insert(t.end(), {j + 2, j + 1, 0});
    // Sixteen rings have 15 bands between them. The caps at the poles are single triangles and are
    // added separately.
    for (std::uint32_t i = 0; i + 1 < rings; ++i) {
        for (std::uint32_t j = 0; j < meridians; ++j) {
            const std::uint32_t c = 1 + row * i + j, m = c + row;
            t.insert(t.end(), {c, c + 1, m + 1, c, m + 1, m});
        }
    }
    // Counts backwards through the last ring, which runs from 376 to 400, so that the cap is wound
    // to face outwards like the rest.
    for (std::uint32_t j = 0; j < meridians; ++j) t.insert(t.end(), {last, last - 2 - j, last - 1 - j});
    return shape;
}

// Replaces the mesh's name and geometry. The shape has to hold one normal and one texture
// coordinate for each position, because all three lists are read with the same index. Each vertex
// is coloured white.
void MeshHelper::Fill(Mesh& mesh, const ProceduralMesh& shape, std::string name) {
    MeshGeometry geometry;
    geometry.vertices.reserve(shape.positions.size());
    for (std::size_t i = 0; i < shape.positions.size(); ++i) {
        geometry.vertices.push_back({shape.positions[i], shape.normals[i], Colour::White().Packed(), shape.uvs[i]});
    }
    geometry.indices = shape.triangles;
    mesh.SetName(std::move(name));
    mesh.SetGeometry(std::move(geometry));
}

void MeshHelper::GenerateCuboid(Mesh& mesh, Vector3 size, Vector3 origin, Vector3 generationAxis, std::string name) {
    Fill(mesh, Cuboid(size, origin, generationAxis), std::move(name));
}
std::shared_ptr<Mesh> MeshHelper::GenerateCuboid(Vector3 size, Vector3 origin, Vector3 generationAxis,
                                                 std::string name) {
    return Made(Cuboid(size, origin, generationAxis), std::move(name));
}
void MeshHelper::GenerateCone(Mesh& mesh, float near, float nearRadius, float far, float farRadius, int numSides,
                              Vector3 origin, Vector3 generationAxis, std::string name) {
    Fill(mesh, Cone(near, nearRadius, far, farRadius, numSides, origin, generationAxis), std::move(name));
}
std::shared_ptr<Mesh> MeshHelper::GenerateCone(float near, float nearRadius, float far, float farRadius, int numSides,
                                               Vector3 origin, Vector3 generationAxis, std::string name) {
    return Made(Cone(near, nearRadius, far, farRadius, numSides, origin, generationAxis), std::move(name));
}
void MeshHelper::GenerateCone(Mesh& mesh, float near, float far, float fov, int numSides, Vector3 origin,
                              Vector3 generationAxis, std::string name) {
    Fill(mesh, Cone(near, far, fov, numSides, origin, generationAxis), std::move(name));
}
std::shared_ptr<Mesh> MeshHelper::GenerateCone(float near, float far, float fov, int numSides, Vector3 origin,
                                               Vector3 generationAxis, std::string name) {
    return Made(Cone(near, far, fov, numSides, origin, generationAxis), std::move(name));
}
// A cone with equal radii that runs from 0 to the height, so the origin is the centre of the base
// and not the middle of the cylinder.
void MeshHelper::GenerateCylinder(Mesh& mesh, float height, float radius, int nbSides, Vector3 origin,
                                  Vector3 generationAxis, std::string name) {
    Fill(mesh, Cone(0, radius, height, radius, nbSides, origin, generationAxis), std::move(name));
}
std::shared_ptr<Mesh> MeshHelper::GenerateCylinder(float height, float radius, int nbSides, Vector3 origin,
                                                   Vector3 generationAxis, std::string name) {
    return Made(Cone(0, radius, height, radius, nbSides, origin, generationAxis), std::move(name));
}
// A cone with four sides. Its radius reaches to the corners, and the first one lies on the x axis
// before the shape is turned, so the square section stands on its corner relative to x and z.
void MeshHelper::GenerateFrustum(Mesh& mesh, float near, float far, float fov, Vector3 origin, Vector3 generationAxis,
                                 std::string name) {
    Fill(mesh, Cone(near, far, fov, 4, origin, generationAxis), std::move(name));
}
std::shared_ptr<Mesh> MeshHelper::GenerateFrustum(float near, float far, float fov, Vector3 origin,
                                                  Vector3 generationAxis, std::string name) {
    return Made(Cone(near, far, fov, 4, origin, generationAxis), std::move(name));
}
void MeshHelper::GenerateTorus(Mesh& mesh, Vector3 origin, Vector3 generationAxis, std::string name) {
    Fill(mesh, Torus(origin, generationAxis), std::move(name));
}
std::shared_ptr<Mesh> MeshHelper::GenerateTorus(Vector3 origin, Vector3 generationAxis, std::string name) {
    return Made(Torus(origin, generationAxis), std::move(name));
}
// Takes no generation axis, unlike the other shapes.
void MeshHelper::GenerateSphere(Mesh& mesh, float radius, Vector3 origin, std::string name) {
    Fill(mesh, Sphere(radius, origin), std::move(name));
}
std::shared_ptr<Mesh> MeshHelper::GenerateSphere(float radius, Vector3 origin, std::string name) {
    return Made(Sphere(radius, origin), std::move(name));
}

}  // namespace Kelvane::Rendering
