#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "foundation/engine_names.h"

namespace Kelvane::Rendering {

/// A mesh as built: positions, normals, one set of texture coordinates and triangles, three indices each.
struct ProceduralMesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> triangles;
};

/// Simple meshes built in code. Each shape is built around +y, then turned by the shortest rotation that carries +y
/// onto `generationAxis` and moved to `origin`; the sphere is only moved. The engine's meshes get the positions,
/// normals, texture coordinates and triangles, with white vertices, so that a material's colour and texture show
/// as they are.
class MeshHelper {
public:
    static constexpr Vector3 defaultGenerationAxis{0, 1, 0};

    static ProceduralMesh Cuboid(Vector3 size, Vector3 origin, Vector3 generationAxis);
    /// `numSides` around; the caps' texture coordinates follow their vertex numbers.
    static ProceduralMesh Cone(float near, float nearRadius, float far, float farRadius, int numSides, Vector3 origin,
                               Vector3 generationAxis);
    /// Radii from the sine of the whole angle (in radians) times the distances.
    static ProceduralMesh Cone(float near, float far, float fov, int numSides, Vector3 origin, Vector3 generationAxis);
    static ProceduralMesh Torus(Vector3 origin, Vector3 generationAxis);
    static ProceduralMesh Sphere(float radius, Vector3 origin);

    /// Clears the mesh and gives it the shape and the name.
    static void Fill(Mesh& mesh, const ProceduralMesh& shape, std::string name);

    static void GenerateCuboid(Mesh& mesh, Vector3 size, Vector3 origin, Vector3 generationAxis,
                               std::string name = "Cube");
    static std::shared_ptr<Mesh> GenerateCuboid(Vector3 size, Vector3 origin, Vector3 generationAxis,
                                                std::string name = "Cube");
    static void GenerateCone(Mesh& mesh, float near, float nearRadius, float far, float farRadius, int numSides,
                             Vector3 origin, Vector3 generationAxis, std::string name = "Cone");
    static std::shared_ptr<Mesh> GenerateCone(float near, float nearRadius, float far, float farRadius, int numSides,
                                              Vector3 origin, Vector3 generationAxis, std::string name = "Cone");
    static void GenerateCone(Mesh& mesh, float near, float far, float fov, int numSides, Vector3 origin,
                             Vector3 generationAxis, std::string name = "Cylinder");
    static std::shared_ptr<Mesh> GenerateCone(float near, float far, float fov, int numSides, Vector3 origin,
                                              Vector3 generationAxis, std::string name = "Cylinder");
    static void GenerateCylinder(Mesh& mesh, float height, float radius, int nbSides, Vector3 origin,
                                 Vector3 generationAxis, std::string name = "Cylinder");
    static std::shared_ptr<Mesh> GenerateCylinder(float height, float radius, int nbSides, Vector3 origin,
                                                  Vector3 generationAxis, std::string name = "Cylinder");
    static void GenerateFrustum(Mesh& mesh, float near, float far, float fov, Vector3 origin, Vector3 generationAxis,
                                std::string name = "Frustum");
    static std::shared_ptr<Mesh> GenerateFrustum(float near, float far, float fov, Vector3 origin,
                                                 Vector3 generationAxis, std::string name = "Frustum");
    static void GenerateTorus(Mesh& mesh, Vector3 origin, Vector3 generationAxis, std::string name = "Torus");
    static std::shared_ptr<Mesh> GenerateTorus(Vector3 origin, Vector3 generationAxis, std::string name = "Torus");
    static void GenerateSphere(Mesh& mesh, float radius, Vector3 origin, std::string name = "Sphere");
    static std::shared_ptr<Mesh> GenerateSphere(float radius, Vector3 origin, std::string name = "Sphere");
};

}  // namespace Kelvane::Rendering
