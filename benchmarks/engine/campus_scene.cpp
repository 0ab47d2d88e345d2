/*
 * Builds a fixed campus scene and a crowd of walkers entirely in code. Each prop is composed as a
 * Model from simple shapes, turned into one mesh by Done, and put into the scene by Place, so the
 * many copies of a prop share a mesh. Walkers are put together from the same kind of meshes,
 * coloured by a small set of shared materials. Their lanes, speeds, colours and starting points
 * come from the application's random generator, so an application must exist before BuildCampus is
 * called.
 */
#include "campus_scene.h"

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/walker.h"

namespace Benchmarks {

using namespace Engine;

namespace {

// The text must be a valid colour: the parsed result is dereferenced without a check, so this
// suits only the literals written here.
Colour Hex(const char* text) {
    return *Colour::Parse(text);
}

/// Composes a mesh from shapes, the way a model file does.
class Model {
public:
    // The mesh owns the new shape and the caller gets a reference for setting its other fields.
    // The reference stays good as more shapes are added, because the list holds pointers and not
    // the shapes themselves.
    template <class S>
    S& Add(Vector3 at, const char* colour) {
        auto shape = std::make_unique<S>();
        // Taken before the move below, which leaves the pointer empty.
        S& added = *shape;
        added.position = at;
        added.colour = Hex(colour);
        mesh->shapes.push_back(std::move(shape));
        return added;
    }
    // Size is the full extent and the position is the middle, so a box that stands on the ground
    // sits at half its height: 5 high goes at 2.5.
    Shapes::Box& Box(Vector3 size, Vector3 at, const char* colour, float bevel = 0.06f) {
        auto& box = Add<Shapes::Box>(at, colour);
        box.size = size;
        box.bevel = bevel;
        return box;
    }
    // Called once the shapes have their final fields. A shape changed afterwards needs another
    // Rebuild, as the tree's trunk shows.
    std::shared_ptr<Mesh> Done() {
        mesh->Rebuild();
        return mesh;
    }

private:
    std::shared_ptr<Mesh> mesh = MakeAsset<Mesh>();
};

// Position and yaw, in degrees, are relative to the parent when there is one. Passing a mesh by
// name shares it, so a prop placed many times still has one mesh.
SceneObject& Place(std::shared_ptr<Mesh> mesh, Vector3 at, float yaw = 0, SceneObject* parent = nullptr) {
    SceneObject& object = SceneObject::Create("Prop", parent);
    object.SetLocalPosition(at);
    object.SetLocalRotation(Euler({0, yaw, 0}));
    object.AddComponent<MeshRenderer>().mesh = std::move(mesh);
    return object;
}

// Makes a new material on each call, so callers keep the result and share it.
std::shared_ptr<Material> Tint(const char* colour) {
    auto material = MakeAsset<Material>();
    material->SetColour("colour", Hex(colour));
    return material;
}

}  // namespace

// A count of zero or less builds the campus without people.
void BuildCampus(int walkers) {
    // Light and camera: a warm sun from the left, 40 degrees down and turned 45.
    SceneObject& sun = SceneObject::Create("Sun");
    // The vector points towards the sun and is negated to look down from it. It climbs 1.1 over
    // about 0.84 across, so the light falls at roughly 53 degrees.
    sun.SetRotation(LookRotation(-Vector3(-0.8f, 1.1f, 0.25f)));
    // Keeps the component's default kind, colour and intensity; only the sky light below is set by
    // hand.
    sun.AddComponent<Light>();
    SceneObject& sky = SceneObject::Create("Sky");
    Light& skyLight = sky.AddComponent<Light>();
    skyLight.kind = Light::Kind::Sky;
    skyLight.colour = {0.56f, 0.61f, 0.74f};
    skyLight.groundColour = {0.46f, 0.43f, 0.41f};
    skyLight.intensity = 0.78f;
    SceneObject& eye = SceneObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.SetRotation(Euler({40, 45, 0}));
    // Needs the rotation set first, since Forward depends on it. Stepping back 80 along the view
    // keeps the point (-1, 0, 3) in the middle of the picture, and the far plane of 200 leaves
    // room for the ground behind it.
    eye.SetPosition(Vector3(-1, 0, 3) - eye.Forward() * 80.f);
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = 15;
    camera.farPlane = 200;
    camera.background = Hex("#8CCB5E");

    // Ground, road, paths.
    Model ground;
    // The slab is 1 high at -0.5, which puts its top at 0, the height the props stand on.
    ground.Box({160, 1, 160}, {0, -0.5f, 0}, "#8CCB5E", 0);
    ground.Box({160, 0.1f, 8}, {0, 0.02f, -17}, "#565D6E", 0);
    auto& kerb = ground.Box({160, 0.16f, 0.4f}, {0, 0.06f, -12.8f}, "#D8D2C4", 0.03f);
    // The count includes the first copy: kerbs lie at z -12.8 and -21.2, touching the two edges of
    // the road, which runs from -21 to -13.
    kerb.count = 2;
    kerb.step = {0, 0, -8.4f};
    auto& dash = ground.Box({1.6f, 0.02f, 0.22f}, {-60, 0.08f, -17}, "#FFFDF7", 0);
    // Dashes 1.6 long every 3.2 leave gaps of their own length, from x -60 to 64.8.
    dash.count = 40;
    dash.step = {3.2f, 0, 0};
    ground.Box({160, 0.06f, 2.4f}, {0, 0.03f, -11.4f}, "#EADFC4", 0);
    ground.Box({4, 0.06f, 34}, {0, 0.03f, 7}, "#EADFC4", 0);
    // This square overlaps the path above. Its top is at 0.07 against the path's 0.06, so the two
    // surfaces do not flicker through each other.
    ground.Box({16, 0.06f, 12}, {0, 0.04f, 16}, "#E3D5B4", 0);
    auto& side = ground.Add<Shapes::Ribbon>({}, "#EADFC4");
    side.path = {{-16, 0.03f, 6}, {-6, 0.03f, 6}, {-2, 0.03f, 4}, {2, 0.03f, 4}, {6, 0.03f, 6}, {16, 0.03f, 6}};
    side.width = 2.2f;
    side.thickness = 0.05f;
    auto& pond = ground.Add<Shapes::Extrusion>({-9, 0.0f, -3}, "#5CC4E8");
    pond.outline = {{-3.5f, -2}, {-1, -3.2f}, {2.5f, -2.6f}, {3.6f, 0}, {2, 2.6f}, {-1.5f, 2.8f}, {-3.8f, 1}};
    pond.height = 0.06f;
    // Wider than the pond but lower, 0.04 against 0.06, so only a border shows round the water.
    auto& rim = ground.Add<Shapes::Extrusion>({-9, 0.0f, -3}, "#D8D2C4");
    rim.outline = {{-4, -2.4f}, {-1, -3.7f}, {2.9f, -3}, {4.1f, 0}, {2.3f, 3.1f}, {-1.7f, 3.3f}, {-4.3f, 1.2f}};
    rim.height = 0.04f;
    // Placed at the origin, so the ground's shape positions are also world positions.
    Place(ground.Done(), {});

    // Props.
    Model tree;
    tree.Add<Shapes::Cylinder>({0, 0.7f, 0}, "#8B5A3C").height = 1.4f;
    auto& canopy = tree.Add<Shapes::Sphere>({0, 2.1f, 0}, "#4FA34A");
    canopy.radius = 1.15f;
    canopy.segments = 7;
    auto& top = tree.Add<Shapes::Sphere>({0.2f, 2.95f, 0.1f}, "#62B957");
    top.radius = 0.75f;
    top.segments = 7;
    auto treeMesh = tree.Done();
    // No reference to the trunk was kept, so it is found by its type; the two spheres of the crown
    // fail the cast and are left alone.
    for (auto& shape : treeMesh->shapes) {
        if (auto* trunk = dynamic_cast<Shapes::Cylinder*>(shape.get())) trunk->radius = 0.18f;
    }
    // Done has already built the mesh with the trunk's former radius, so it must be built again.
    treeMesh->Rebuild();

    Model pine;
    pine.Add<Shapes::Cylinder>({0, 0.4f, 0}, "#7A4E33").height = 0.8f;
    auto& cone = pine.Add<Shapes::Cone>({0, 1.5f, 0}, "#3F8E4A");
    cone.radius = 1;
    cone.height = 1.8f;
    cone.sides = 7;
    // Cones at heights 1.5, 2.2 and 2.9. The step of 0.7 is well under their height of 1.8, so
    // they overlap into one crown.
    cone.count = 3;
    cone.step = {0, 0.7f, 0};
    cone.scale = Vector3(1);
    auto pineMesh = pine.Done();

    Model hedge;
    hedge.Box({3, 0.8f, 0.8f}, {0, 0.4f, 0}, "#4A9E46", 0.2f);
    auto hedgeMesh = hedge.Done();

    Model lamp;
    auto& pole = lamp.Add<Shapes::Cylinder>({0, 1.4f, 0}, "#3A4257");
    pole.radius = 0.06f;
    pole.height = 2.8f;
    pole.sides = 6;
    lamp.Box({0.5f, 0.1f, 0.5f}, {0, 0.05f, 0}, "#3A4257", 0.03f);
    auto& bulb = lamp.Add<Shapes::Sphere>({0, 2.9f, 0}, "#FFE9A8");
    bulb.radius = 0.2f;
    bulb.rings = 3;
    bulb.segments = 6;
    auto lampMesh = lamp.Done();

    Model bench;
    bench.Box({1.6f, 0.1f, 0.5f}, {0, 0.45f, 0}, "#C98A4B", 0.03f);
    bench.Box({1.6f, 0.35f, 0.08f}, {0, 0.75f, -0.22f}, "#C98A4B", 0.03f);
    auto& legs = bench.Box({0.08f, 0.45f, 0.45f}, {-0.65f, 0.22f, 0}, "#3A4257", 0.02f);
    // Adds the second leg at x 0.65, opposite the one at -0.65.
    legs.mirror = true;
    auto benchMesh = bench.Done();

    Model fence;
    // A panel is 2 wide and has a post at its left end only; the next panel, 2 further on, brings
    // the post for the right end.
    auto& post = fence.Box({0.16f, 1.1f, 0.16f}, {-1, 0.55f, 0}, "#FFFDF7", 0.03f);
    post.count = 1;
    fence.Box({2, 0.12f, 0.08f}, {0, 0.85f, 0}, "#FFFDF7", 0.02f);
    fence.Box({2, 0.12f, 0.08f}, {0, 0.45f, 0}, "#FFFDF7", 0.02f);
    auto fenceMesh = fence.Done();

    Model booth;
    booth.Box({1.4f, 2.2f, 1.4f}, {0, 1.1f, 0}, "#FFFDF7", 0.08f);
    booth.Box({1.1f, 0.7f, 0.06f}, {0, 1.45f, -0.71f}, "#9FD8F0", 0.02f);
    booth.Box({1.7f, 0.25f, 1.7f}, {0, 2.3f, 0}, "#23304F", 0.06f);
    booth.Box({1.5f, 0.12f, 0.1f}, {0, 0.15f, -0.71f}, "#F0564A", 0.02f);
    auto boothMesh = booth.Done();

    Model barrier;
    barrier.Box({0.3f, 1, 0.3f}, {0, 0.5f, 0}, "#565D6E", 0.05f);
    auto& arm = barrier.Box({2.6f, 0.12f, 0.12f}, {1.4f, 0.9f, 0}, "#F0564A", 0.02f);
    arm.count = 1;
    // Slightly thicker than the arm, 0.13 against 0.12, so the stripe stands 0.005 proud on each
    // side and does not share the arm's faces.
    barrier.Box({0.5f, 0.13f, 0.13f}, {0.9f, 0.9f, 0}, "#FFFDF7", 0.02f).step = {};
    auto barrierMesh = barrier.Done();

    Model headquarters;
    headquarters.Box({10, 5, 7}, {0, 2.5f, 0}, "#F3E3C3", 0.15f);
    headquarters.Box({10.6f, 0.5f, 7.6f}, {0, 5.2f, 0}, "#23304F", 0.1f);
    headquarters.Box({4, 1.2f, 3}, {0, 6, 0}, "#F3E3C3", 0.1f);
    auto& windows = headquarters.Box({1.2f, 1.2f, 0.08f}, {-3.6f, 3.4f, -3.52f}, "#9FD8F0", 0.03f);
    // Panes at x -3.6, -1.2, 1.2 and 3.6. They straddle the front wall at z -3.5 and stick out a
    // little.
    windows.count = 4;
    windows.step = {2.4f, 0, 0};
    auto& lower = headquarters.Box({1.2f, 1.1f, 0.08f}, {-3.6f, 1.3f, -3.52f}, "#9FD8F0", 0.03f);
    lower.count = 2;
    // A step of 7.2 puts the two panes under the outermost windows above, leaving the middle free
    // for the door.
    lower.step = {7.2f, 0, 0};
    headquarters.Box({2, 2.4f, 0.1f}, {0, 1.2f, -3.54f}, "#23304F", 0.04f);
    headquarters.Box({3.2f, 0.2f, 1.6f}, {0, 2.6f, -4.2f}, "#F0564A", 0.05f);
    auto& side_windows = headquarters.Box({0.08f, 1.2f, 1.2f}, {-5.02f, 3.4f, -2}, "#9FD8F0", 0.03f);
    side_windows.count = 3;
    side_windows.step = {0, 0, 2};
    // Three panes on one side wall become six, with the copies at x 5.02.
    side_windows.mirror = true;
    auto headquartersMesh = headquarters.Done();

    Model barracks;
    barracks.Box({14, 3, 5}, {0, 1.5f, 0}, "#D9C6A5", 0.12f);
    auto& roof = barracks.Add<Shapes::Wedge>({0, 3.6f, -1.3f}, "#5E7A4C");
    roof.size = {14.6f, 1.4f, 2.8f};
    // Turned round so that the two wedges slope away from a shared ridge. They reach z 0.1 and
    // -0.1, overlapping by 0.2, which leaves no gap along the top.
    roof.rotation = Euler({0, 180, 0});
    auto& roofBack = barracks.Add<Shapes::Wedge>({0, 3.6f, 1.3f}, "#6F8E5A");
    roofBack.size = {14.6f, 1.4f, 2.8f};
    auto& doors = barracks.Box({1.2f, 2, 0.08f}, {-4.5f, 1, -2.52f}, "#23304F", 0.03f);
    doors.count = 3;
    doors.step = {4.5f, 0, 0};
    auto& slits = barracks.Box({1, 0.8f, 0.08f}, {-6.2f, 2, -2.52f}, "#9FD8F0", 0.02f);
    slits.count = 4;
    slits.step = {4.1f, 0, 0};
    auto barracksMesh = barracks.Done();

    Model shelter;
    shelter.Box({4, 0.15f, 1.8f}, {0, 2.4f, 0}, "#23304F", 0.05f);
    auto& column = shelter.Box({0.12f, 2.4f, 0.12f}, {-1.9f, 1.2f, 0.8f}, "#AEB6C4", 0.02f);
    column.mirror = true;
    shelter.Box({3.8f, 1.6f, 0.06f}, {0, 1.3f, 0.85f}, "#9FD8F0", 0.02f);
    shelter.Box({3, 0.12f, 0.5f}, {0, 0.5f, 0.5f}, "#C98A4B", 0.03f);
    shelter.Box({0.8f, 0.8f, 0.08f}, {2.3f, 2.1f, 0}, "#FFC531", 0.05f);
    auto shelterMesh = shelter.Done();

    Model flag;
    auto& mast = flag.Add<Shapes::Cylinder>({0, 2.5f, 0}, "#D8D2C4");
    mast.radius = 0.07f;
    mast.height = 5;
    mast.sides = 6;
    flag.Box({1.4f, 0.9f, 0.05f}, {0.72f, 4.4f, 0}, "#23304F", 0.02f);
    flag.Box({0.6f, 0.4f, 0.06f}, {0.5f, 4.55f, 0}, "#FFC531", 0.02f);
    auto flagMesh = flag.Done();

    Model fountain;
    auto& basin = fountain.Add<Shapes::Cylinder>({0, 0.25f, 0}, "#D8D2C4");
    basin.radius = 1.2f;
    basin.height = 0.5f;
    basin.sides = 10;
    auto& spout = fountain.Add<Shapes::Cylinder>({0, 0.8f, 0}, "#C9C2B4");
    spout.radius = 0.2f;
    spout.height = 1.1f;
    fountain.Add<Shapes::Torus>({0, 0.5f, 0}, "#C9C2B4").radius = 1.15f;
    auto fountainMesh = fountain.Done();

    Place(headquartersMesh, {-15, 0, 12}, 90);
    Place(barracksMesh, {15, 0, 10}, -90);
    Place(shelterMesh, {-14, 0, -13.6f});
    // Eight booths from x -6.3 to 6.3, each 1.4 wide with 0.4 between them.
    for (int i = 0; i < 8; ++i) Place(boothMesh, {-6.3f + i * 1.8f, 0, -9.6f});
    Place(barrierMesh, {-8, 0, -10.6f});
    for (int i = -30; i < 30; ++i) {
        // Leaves out the panels from x -8 to 8, the opening where the booths stand. The rest of
        // the fence runs from -60 to 60.
        if (i >= -4 && i < 4) continue;
        Place(fenceMesh, {i * 2.f + 1, 0, -10});
    }
    for (int i = 0; i < 3; ++i) Place(flagMesh, {-3 + i * 3.f, 0, 22});
    Place(fountainMesh, {-9, 0, -3});
    const Vector3 trees[] = {{-6, 0, 2},   {6, 0, 2},   {-6, 0, 12}, {6, 0, 12},   {-22, 0, 2},  {22, 0, 1},
                             {-20, 0, -6}, {20, 0, -6}, {-4, 0, 26}, {9, 0, 24},   {-12, 0, 24}, {26, 0, 16},
                             {-26, 0, 14}, {14, 0, -4}, {-3, 0, -6}, {3.5f, 0, -6}};
    // Pines stand to the far right and at the back, broad trees elsewhere: (14, 0, -4) and (-4, 0,
    // 26) get pines, (-22, 0, 2) does not. The yaw taken from x varies the look without a random
    // draw.
    for (const Vector3& at : trees) Place(at.x > 10 || at.z > 20 ? pineMesh : treeMesh, at, at.x * 37);
    for (int i = 0; i < 5; ++i) {
        // The quarter turn lays the 3 long hedge along the path; a spacing of 4 leaves gaps of 1.
        Place(hedgeMesh, {-3, 0, -4 + i * 4.f}, 90);
        Place(hedgeMesh, {3, 0, -4 + i * 4.f}, 90);
        Place(lampMesh, {-2.6f, 0, -6 + i * 5.f});
        Place(lampMesh, {2.6f, 0, -6 + i * 5.f});
    }
    for (int i = 0; i < 3; ++i) {
        Place(benchMesh, {-9 + i * 3.f, 0, 7.4f}, 180);
        Place(benchMesh, {8 + i * 3.f, 0, 7.4f}, 180);
    }

    SceneObject& spray = SceneObject::Create("Fountain spray");
    // The top of the spout: its middle at 0.8 plus half its height of 1.1.
    spray.SetPosition({-9, 1.35f, -3});
    ParticleSystem& water = spray.AddComponent<ParticleSystem>();
    water.rate = 60;
    water.speed = 3.2f;
    water.spread = 14;
    water.gravity = {0, -7, 0};
    // A drop sent straight up at 3.2 against a gravity of 7 is back at its starting height after
    // about 0.91, so it ends as it falls to the spout.
    water.lifetime = 0.9f;
    water.startSize = 0.22f;
    water.endSize = 0.12f;
    water.startColour = {1, 1, 1, 0.9f};
    // The pond's colour at zero opacity, so drops fade out and do not vanish at once.
    water.endColour = Hex("#5CC4E8").WithAlpha(0);

    // People: big heads, swinging limbs, on loops along the paths.
    Model headModel;
    // White shapes leave the colour to the material, so one mesh serves every skin, shirt or hair
    // colour.
    headModel.Box({0.52f, 0.5f, 0.5f}, {}, "#FFFFFF", 0.1f);
    auto& eyes = headModel.Box({0.07f, 0.1f, 0.03f}, {0.11f, 0, 0.25f}, "#23304F", 0);
    eyes.mirror = true;
    auto headMesh = headModel.Done();
    Model hairModel;
    hairModel.Box({0.58f, 0.2f, 0.56f}, {0, 0.2f, -0.03f}, "#FFFFFF", 0.07f);
    hairModel.Box({0.56f, 0.3f, 0.1f}, {0, 0, -0.24f}, "#FFFFFF", 0.04f);
    auto hairMesh = hairModel.Done();
    Model torsoModel;
    torsoModel.Box({0.42f, 0.44f, 0.28f}, {}, "#FFFFFF", 0.07f);
    auto torsoMesh = torsoModel.Done();
    Model armModel;
    // Hangs below the origin, which is therefore the shoulder: rotating the object swings the arm
    // from its top. The legs are built the same way for the hip.
    armModel.Box({0.12f, 0.34f, 0.12f}, {0, -0.16f, 0}, "#FFFFFF", 0);
    auto armMesh = armModel.Done();
    Model handModel;
    // Modelled at the arm's lower end, so the hand can be attached to the arm with no offset and
    // swing with it.
    handModel.Box({0.11f, 0.1f, 0.11f}, {0, -0.36f, 0}, "#FFFFFF", 0);
    auto handMesh = handModel.Done();
    Model legModel;
    legModel.Box({0.15f, 0.32f, 0.16f}, {0, -0.16f, 0}, "#FFFFFF", 0);
    legModel.Box({0.16f, 0.08f, 0.22f}, {0, -0.34f, 0.03f}, "#707080", 0);
    auto legMesh = legModel.Done();

    // These 23 materials are made once and shared by the whole crowd, however many walkers there
    // are.
    std::vector<std::shared_ptr<Material>> skins, shirts, hairs, trousers;
    for (const char* c : {"#F2C29B", "#D9A07A", "#A8714E", "#6E4A33", "#FBD9B8"}) skins.push_back(Tint(c));
    for (const char* c : {"#F0564A", "#2FB457", "#FFC531", "#5CC4E8", "#9B6FD6", "#FF8FB1", "#FFFFFF", "#23304F"}) {
        shirts.push_back(Tint(c));
    }
    for (const char* c : {"#3A2A20", "#1E1B1A", "#C58A3A", "#8A4B2A", "#E8D08A"}) hairs.push_back(Tint(c));
    for (const char* c : {"#3E4A6B", "#565D6E", "#7A5C44", "#23304F", "#2D2D35"}) trousers.push_back(Tint(c));

    const std::vector<std::vector<Vector3>> loops = {
        {{-1, 0, -11}, {-1, 0, 22}, {1, 0, 22}, {1, 0, -11}},
        {{-7, 0, 10}, {7, 0, 10}, {7, 0, 21}, {-7, 0, 21}},
        {{-40, 0, -11.6f}, {40, 0, -11.6f}, {40, 0, -11}, {-40, 0, -11}},
        {{-16, 0, 6}, {-1.5f, 0, 4.5f}, {1.5f, 0, 4.5f}, {16, 0, 6}, {16, 0, 5}, {-16, 0, 5}},
        {{-5, 0, -8}, {-5, 0, 0}, {-13, 0, 1}, {-14, 0, -7}},
        {{-5.5f, 0, 12}, {5.5f, 0, 12}, {5.5f, 0, 19}, {-5.5f, 0, 19}},
    };
    // The order of the draws below decides the crowd. Adding or moving one changes every walker
    // after it for the same seed.
    Random& random = App().GetRandom();
    for (int i = 0; i < walkers; ++i) {
        SceneObject& person = SceneObject::Create("Person");
        Walker& walker = person.AddComponent<Walker>();
        // Walkers take the loops in turn: of 500, the first two loops get 84 and the other four
        // 83.
        const auto& loop = loops[static_cast<std::size_t>(i) % loops.size()];
        // One offset for all points of a walker's path: it keeps the loop's shape while spreading
        // the crowd sideways, so people do not walk in single file.
        const Vector3 lane(random.Range(-0.8f, 0.8f), 0, random.Range(-0.8f, 0.8f));
        for (Vector3 point : loop) walker.path.push_back(point + lane);
        walker.speed = random.Range(0.9f, 1.6f);
        person.AddComponent<BlobShadow>().radius = 0.42f;
        SceneObject& body = SceneObject::Create("Body", &person);
        // Places one body part under its parent, renames it and gives it a material. The pick
        // wraps round the palette, which must not be empty. Parts cast no shadows of their own;
        // the person's blob shadow stands in for them.
        const auto piece = [&](const char* name, std::shared_ptr<Mesh> mesh, Vector3 at, SceneObject& parent,
                               const std::vector<std::shared_ptr<Material>>& palette, int pick) -> SceneObject& {
            SceneObject& object = Place(std::move(mesh), at, 0, &parent);
            object.SetName(name);
            MeshRenderer& renderer = *object.GetComponent<MeshRenderer>();
            renderer.material = palette[static_cast<std::size_t>(pick) % palette.size()];
            renderer.castShadows = false;
            return object;
        };
        // Drawn once per person and reused, so that both legs match, the arms match the torso and
        // the hands match the head.
        const int skin = random.Range(0, 5), shirt = random.Range(0, 8), trouser = random.Range(0, 5);
        walker.body = &body;
        walker.leftLeg = &piece("LegL", legMesh, {-0.1f, 0.42f, 0}, body, trousers, trouser);
        walker.rightLeg = &piece("LegR", legMesh, {0.1f, 0.42f, 0}, body, trousers, trouser);
        piece("Torso", torsoMesh, {0, 0.63f, 0}, body, shirts, shirt);
        // Both arms are kept by reference because the hands hang from them and the walker needs
        // their addresses.
        SceneObject& leftArm = piece("ArmL", armMesh, {-0.28f, 0.8f, 0}, body, shirts, shirt);
        SceneObject& rightArm = piece("ArmR", armMesh, {0.28f, 0.8f, 0}, body, shirts, shirt);
        piece("HandL", handMesh, {}, leftArm, skins, skin);
        piece("HandR", handMesh, {}, rightArm, skins, skin);
        walker.leftArm = &leftArm;
        walker.rightArm = &rightArm;
        SceneObject& head = piece("Head", headMesh, {0, 1.12f, 0}, body, skins, skin);
        piece("Hair", hairMesh, {}, head, hairs, random.Range(0, 5));
        // Spreads the starting points along the path, so the crowd does not set off in a clump. It
        // comes last, when the path and limbs are set.
        walker.SetDistance(random.Range(0.f, 80.f));
    }
}

}  // namespace Benchmarks
