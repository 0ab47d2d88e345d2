/*
 * Tests ray casts against box colliders and the motion of a rigid body, using boxes whose faces
 * lie at easily computed places. The ray tests query the physics service directly, while the body
 * test advances the engine step by step and watches the object's position.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

class PhysicsTest : public Testing::EngineTest {
protected:
    BoxCollider& AddBox(std::string name, Vector3 at, Vector3 size, int layer = 0) {
        SceneObject& object = SceneObject::Create(std::move(name));
        object.SetPosition(at);
        object.SetLayer(layer);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    Physics& World() { return app->Service<Physics>(); }
};

TEST_F(PhysicsTest, ARayHitsTheNearestColliderOnItsLayersThatIsOn) {
    BoxCollider& far = AddBox("Far", {0, 0, 10}, Vector3(2));
    BoxCollider& near = AddBox("Near", {0, 0, 5}, Vector3(2), 3);
    BoxCollider& nearest = AddBox("Nearest", {0, 0, 2}, Vector3(1));
    // The direction has length 2 on purpose: hit distances must come out in world units, not in
    // multiples of the direction. The nearest box's front face is at z = 2 - 0.5 = 1.5, which is
    // 6.5 from the start at -5.
    const Ray ray{{0, 0, -5}, {0, 0, 2}};

    // A null expected collider means the ray must hit nothing, and the distance is then not looked
    // at.
    struct Case {
        const char* what;
        std::function<void()> change;
        LayerMask layers;
        BoxCollider* expected;
        float distance;
    };
    // The order matters, because changes are not undone between cases. The nearest box stays off
    // from the second case on, so masking out layer 3 leaves the far box, with its face at z = 9
    // and so 14 away.
    const std::vector<Case> cases = {
        {"all on", [] {}, allLayers, &nearest, 6.5f},
        {"nearest switched off", [&] { nearest.SetEnabled(false); }, allLayers, &near, 9},
        {"near's layer masked out", [] {}, ~(LayerMask(1) << 3), &far, 14},
        {"near's object inactive", [&] { near.GetObject().SetActive(false); }, allLayers, &far, 14},
        {"far destroyed", [&] { DestroyImmediate(far.GetObject()); }, allLayers, nullptr, 0},
    };
    for (const Case& each : cases) {
        each.change();
        const auto hit = World().Raycast(ray, 100, each.layers);
        if (!each.expected) {
            EXPECT_FALSE(hit) << each.what;
            continue;
        }
        // Must be an ASSERT, since the lines below dereference the hit.
        ASSERT_TRUE(hit) << each.what;
        EXPECT_EQ(hit->collider, each.expected) << each.what;
        EXPECT_NEAR(hit->distance, each.distance, 1e-4f) << each.what;
        EXPECT_NEAR(glm::distance(hit->normal, Vector3(0, 0, -1)), 0, 1e-4f) << each.what;
    }
    EXPECT_FALSE(World().Raycast({{0, 0, -5}, {0, 0, 1}}, 6, allLayers)) << "out of reach";
}

TEST_F(PhysicsTest, TurnedAndScaledBoxesAreHitOnTheirOwnFaces) {
    BoxCollider& box = AddBox("Box", {0, 0, 0}, {2, 2, 2});
    box.SetCentre({0, 1, 0});
    box.GetObject().SetRotation(Euler({0, 45, 0}));
    // The scale acts on the box's own x axis, so its half size there becomes 2 while y and z keep
    // 1.
    box.GetObject().SetLocalScale({2, 1, 1});
    // Straight down onto the top, which the centre lifts to height 2.
    auto hit = World().Raycast({{0, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->normal, Axis::up), 0, 1e-4f);
    // Along the long axis, turned by 45 degrees, the face lies 2 from the centre.
    const Vector3 along = box.GetObject().Right();
    hit = World().Raycast({Vector3(0, 1, 0) + along * 10.f, -along});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->normal, along), 0, 1e-4f);
    EXPECT_TRUE(box.Contains({0, 1.9f, 0}));
    EXPECT_FALSE(box.Contains({0, 2.1f, 0}));
    const Bounds bounds = box.WorldBounds();
    EXPECT_NEAR(bounds.Max().y, 2, 1e-4f);
    // World bounds are aligned to the world axes. At 45 degrees the half sizes 2 and 1 each add
    // their share times cos 45, giving 3 / sqrt(2), about 2.12.
    EXPECT_NEAR(bounds.Max().x, (2 + 1) / std::sqrt(2.f), 1e-4f);
    // A ray that starts inside meets the box at once.
    hit = World().Raycast({{0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->distance, 0);
}

TEST_F(PhysicsTest, AThrownBodyFliesComesDownAndRestsOnTheGround) {
    // Centred at -0.5 and 1 thick, so the top surface is at height 0.
    AddBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
    SceneObject& grenade = SceneObject::Create("Grenade");
    grenade.SetPosition({0, 1.5f, 0});
    grenade.AddComponent<BoxCollider>().SetSize(Vector3(0.2f));
    RigidBody& body = grenade.AddComponent<RigidBody>();
    body.SetKinematic(true);
    Step(30);
    EXPECT_EQ(grenade.Position(), Vector3(0, 1.5f, 0)) << "held in the hand";
    body.AddForce({0, 0, 4}, RigidBody::ForceMode::VelocityChange);
    EXPECT_EQ(body.Velocity(), Vector3(0)) << "a kinematic body takes no push";

    body.SetKinematic(false);
    body.AddForce({0, 3, 4}, RigidBody::ForceMode::VelocityChange);
    // An exact match also shows that the push given while kinematic was dropped and not saved up;
    // otherwise z would be 8.
    EXPECT_EQ(body.Velocity(), Vector3(0, 3, 4));
    float highest = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition doubles as a probe, recording the peak of the flight while it waits
            // for sleep.
            highest = std::max(highest, grenade.Position().y);
            return body.IsSleeping();
        },
        10));
    EXPECT_GT(highest, 1.8f);
    EXPECT_NEAR(grenade.Position().y, 0.1f, 0.01f) << "its underside lies on the ground";
    EXPECT_GT(grenade.Position().z, 3);
    const Vector3 rest = grenade.Position();
    Step(60);
    // Compared exactly, since a sleeping body must not drift at all.
    EXPECT_EQ(grenade.Position(), rest);
}

}  // namespace
