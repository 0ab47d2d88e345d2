/*
 * Checks the vertices, triangles and texture coordinates that MeshHelper generates, then the
 * projector that is built on such shapes. Raw shapes are compared with counts and positions worked
 * out from their segments. The finished engine meshes are then checked against the same numbers.
 * The projector test follows how its scale changes with its shape and size.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "media/render/mesh_helper.h"
#include "media/render/mesh_projector.h"
#include "media_test.h"

namespace Kelvane::Testing {
namespace {

using Rendering::MeshHelper;
using Rendering::MeshProjector;

// Compares by distance, so the tolerance covers the three axes together, and prints the actual
// point on failure.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-5) << actual.x << ", " << actual.y << ", " << actual.z;
}

class MeshHelperTest : public MediaTest {};

TEST_F(MeshHelperTest, ShapesHaveTheirVerticesAndTriangles) {
    const auto cuboid = MeshHelper::Cuboid(Vector3(2, 4, 6), Vector3(0), MeshHelper::defaultGenerationAxis);
    // Six faces with four vertices of their own, as corners are not shared between faces; two
    // triangles a face give 6 * 2 * 3 = 36 indices.
    ASSERT_EQ(cuboid.positions.size(), 24u);
    ExpectNear(cuboid.positions[0], Vector3(-1, -2, 3));
    ExpectNear(cuboid.positions[20], Vector3(-1, 2, -3));
    ASSERT_EQ(cuboid.triangles.size(), 36u);
    // The first face is split along the edge from vertex 1 to vertex 3. The order within a
    // triangle sets which way it faces, so it is compared exactly.
    EXPECT_EQ(std::vector<std::uint32_t>(cuboid.triangles.begin(), cuboid.triangles.begin() + 6),
              (std::vector<std::uint32_t>{3, 1, 0, 3, 2, 1}));

    const auto cone = MeshHelper::Cone(0, 1, 2, 1, 4, Vector3(0), MeshHelper::defaultGenerationAxis);
    // Two caps of a centre and 4 rim vertices make 10, and the side adds 5 pairs, 10 more.
    // Triangles: 4 for each cap and 2 for each of the 4 sides, 16.
    ASSERT_EQ(cone.positions.size(), 20u);
    EXPECT_EQ(cone.triangles.size(), 16u * 3);
    ExpectNear(cone.positions[1], Vector3(0, 0, 1));
    ExpectNear(cone.positions[4], Vector3(1, 0, 0));
    // The last pair of the side repeats the first one's positions, closing the ring with vertices
    // that can carry other texture coordinates.
    EXPECT_EQ(cone.positions[18], cone.positions[10]);
    EXPECT_EQ(cone.positions[19], cone.positions[11]);

    // Turned to look along +z, it reaches from the origin to z = 1.
    const auto forward = MeshHelper::Cone(0, 0, 1, 1, 8, Vector3(0), Vector3(0, 0, 1));
    // Starting far beyond any vertex lets the first one replace both. A shape turned the wrong way
    // would span -1 to 0 instead.
    float nearest = 1e9f, furthest = -1e9f;
    for (const Vector3& position : forward.positions) {
        nearest = std::min(nearest, position.z);
        furthest = std::max(furthest, position.z);
    }
    EXPECT_NEAR(nearest, 0, 1e-6);
    EXPECT_NEAR(furthest, 1, 1e-6);

    const auto torus = MeshHelper::Torus(Vector3(0), MeshHelper::defaultGenerationAxis);
    // 25 rings of 19 vertices, one more than the 24 and 18 segments because both seams are
    // doubled: 25 * 19 = 475 and 24 * 18 * 2 = 864.
    EXPECT_EQ(torus.positions.size(), 475u);
    EXPECT_EQ(torus.triangles.size(), 864u * 3);
    ExpectNear(torus.positions[0], Vector3(1, 0.3f, 0));

    const auto sphere = MeshHelper::Sphere(2, Vector3(0));
    // Two poles and 16 rows of 25: 2 + 400 = 402. The poles take 24 triangles each and the 15
    // bands between rows 48 each: 48 + 720 = 768.
    EXPECT_EQ(sphere.positions.size(), 402u);
    EXPECT_EQ(sphere.triangles.size(), 768u * 3);
    ExpectNear(sphere.positions[0], Vector3(0, 2, 0));
    // The normal keeps length 1 although the radius is 2.
    ExpectNear(sphere.normals[0], Vector3(0, 1, 0));

    // Every triangle names a vertex that exists.
    for (const auto* shape : {&cuboid, &cone, &torus, &sphere}) {
        for (std::uint32_t index : shape->triangles) EXPECT_LT(index, shape->positions.size());
    }
    auto mesh = MeshHelper::GenerateSphere(2, Vector3(1, 0, 0));
    EXPECT_EQ(mesh->Name(), "Sphere");
    EXPECT_EQ(mesh->TriangleCount(), 768);
    ExpectNear(mesh->GetBounds().centre, Vector3(1, 0, 0));
}

TEST_F(MeshHelperTest, TextureCoordinatesFollowEachShapeAndReachTheEngineMesh) {
    const auto near = [](Vector2 actual, Vector2 expected) { return glm::distance(actual, expected) < 1e-5f; };
    const auto cuboid = MeshHelper::Cuboid(Vector3(1), Vector3(0), MeshHelper::defaultGenerationAxis);
    for (std::size_t face = 0; face < 6; ++face) {
        EXPECT_EQ(std::vector<Vector2>(cuboid.uvs.begin() + 4 * face, cuboid.uvs.begin() + 4 * face + 4),
                  (std::vector<Vector2>{{1, 1}, {0, 1}, {0, 0}, {1, 0}}));
    }

    // Four sides: the caps' coordinates come from the vertex numbers, so the far cap's are turned a step against
    // its positions; the side runs from 0 to 1 round the seam.
    const auto cone = MeshHelper::Cone(0, 1, 2, 1, 4, Vector3(0), MeshHelper::defaultGenerationAxis);
    ASSERT_EQ(cone.uvs.size(), 20u);
    EXPECT_PRED2(near, cone.uvs[0], Vector2(0.5f, 0.5f));
    EXPECT_PRED2(near, cone.uvs[1], Vector2(0.5f, 1));
    EXPECT_PRED2(near, cone.uvs[5], Vector2(0.5f, 0.5f));
    ExpectNear(cone.positions[6], Vector3(0, 2, 1));
    // Vertex 6 sits above vertex 1 but is numbered 5 later. Five quarter turns leave one quarter,
    // so (0.5, 1) becomes (0, 0.5).
    EXPECT_PRED2(near, cone.uvs[6], Vector2(0, 0.5f));
    // Side vertices come in pairs from number 10, so 12 and 13 are the second pair, at 1 / 4 of
    // the way round.
    EXPECT_PRED2(near, cone.uvs[12], Vector2(0.25f, 1));
    EXPECT_PRED2(near, cone.uvs[13], Vector2(0.25f, 0));
    EXPECT_PRED2(near, cone.uvs[18], Vector2(1, 1));
    EXPECT_PRED2(near, cone.uvs[19], Vector2(1, 0));

    const auto torus = MeshHelper::Torus(Vector3(0), MeshHelper::defaultGenerationAxis);
    // Vertex 3 of ring 2, with 19 vertices to a ring.
    EXPECT_PRED2(near, torus.uvs[3 + 19 * 2], Vector2(2.f / 24, 3.f / 18));
    EXPECT_PRED2(near, torus.uvs[474], Vector2(1, 1));

    const auto sphere = MeshHelper::Sphere(1, Vector3(0));
    EXPECT_PRED2(near, sphere.uvs[0], Vector2(0, 1));
    EXPECT_PRED2(near, sphere.uvs[401], Vector2(0, 0));
    // After the pole, row 2 and column 6. The 16 rows and two poles leave 17 steps from top to
    // bottom, and row 2 is the third step down.
    EXPECT_PRED2(near, sphere.uvs[1 + 25 * 2 + 6], Vector2(6.f / 24, 1 - 3.f / 17));

    auto mesh = MeshHelper::GenerateCone(0, 1, 2, 1, 4, Vector3(0), MeshHelper::defaultGenerationAxis);
    const auto& vertices = mesh->Geometry().vertices;
    // Stops here on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(vertices.size(), cone.uvs.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(vertices[i].uv, cone.uvs[i]) << i;
        EXPECT_EQ(vertices[i].colour, Colour::White().Packed());
    }
}

TEST_F(MeshHelperTest, AProjectorIsSizedByItsShape) {
    SceneObject& object = Build(
        "name: Projector\ncomponents: { MeshProjector: { projectionType: PerspectiveFrustum, height: 10, "
        "perspectiveFov: 30 } }\n");
    auto& projector = *object.GetComponent<MeshProjector>();
    ExpectNear(object.LocalScale(), Vector3(5, 5, 10));
    EXPECT_EQ(object.GetComponent<MeshRenderer>()->mesh->Name(), "Projector Perspective Frustum");
    // The description lists only a MeshProjector, so the renderer read here came with it.
    const MeshRenderer& renderer = *object.GetComponent<MeshRenderer>();
    EXPECT_FALSE(renderer.castShadows || renderer.receiveShadows || renderer.useLightProbes ||
                 renderer.useReflectionProbes || renderer.motionVectors);

    projector.projectionType = MeshProjector::ProjectionType::OrthographicCuboid;
    projector.SetOrthographicSize(0.5f);  // Unchanged: nothing happens.
    // The new projection type is a plain field and takes effect at the next resize. Had the equal
    // size been applied, the scale would be 2 * 0.5 = 1 in x and y.
    ExpectNear(object.LocalScale(), Vector3(5, 5, 10));
    projector.SetOrthographicSize(2);
    // Width and height are twice the orthographic size, 2 * 2 = 4, while z keeps the height of 10.
    ExpectNear(object.LocalScale(), Vector3(4, 4, 10));

    // A number that names no projection type must be refused with the value in the message.
    projector.projectionType = static_cast<MeshProjector::ProjectionType>(9);
    Mesh mesh;
    EXPECT_THAT([&] { projector.BuildMesh(mesh); }, ::Testing::Fails<OutOfRangeError>("Unexpected projectionType=9"));
}

}  // namespace
}  // namespace Kelvane::Testing
