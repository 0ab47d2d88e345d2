/*
 * Draws small scenes off screen and judges them by single pixels and by the renderer's counters;
 * other tests cover camera conversions, models, PNG files and virtual cameras. The fixture's
 * camera shows four units on 64 pixels, so until a test moves or changes it, a world x lands at
 * column (x + 2) * 16. A test draws first and then reads several pixels of that one frame, since
 * Pixel looks at the stored copy. The rebuild, merge and redraw counters run on through a test, so
 * an extra move or draw can change a later expected number.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/animation/animator.h"
#include "engine/animation/camera_rig.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_file.h"
#include "engine/render/render_test.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"

namespace Testing {
namespace {

using namespace Engine;

using RendererTest = RenderTest;

// Alpha is left out of the comparison, so two colours that differ in opacity alone count as equal.
bool NearWithin(Colour a, Colour b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The tolerance is about five of the 255 steps of a channel, which leaves room for rounding to
// bytes.
bool Near(Colour a, Colour b) {
    return NearWithin(a, b, 0.02f);
}

/// A quad of the interface, in pixels from the bottom left.
void AddUiRect(UiDrawList& list, Rect rect, Colour colour) {
    // Indices count from the start of the whole list, so a second quad has to begin after the
    // vertices of the first: its corners are 4 to 7.
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    const std::uint32_t packed = colour.Packed();
    for (Vector2 corner :
         {rect.Min(), Vector2(rect.x, rect.y + rect.height), rect.Max(), Vector2(rect.x + rect.width, rect.y)}) {
        list.vertices.push_back({corner, {}, packed});
    }
    // The corners run bottom left, top left, top right, bottom right, so the two triangles share
    // the diagonal from the first corner to the third.
    list.indices.insert(list.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    // This has to follow the insert above: the size then includes the new quad, and taking 6 off
    // gives its first index. For the first quad that is 6 - 6 = 0.
    list.batches.push_back({.firstIndex = static_cast<std::uint32_t>(list.indices.size() - 6), .indexCount = 6});
}

TEST_F(RendererTest, ARedBoxIsRedWhereItStandsAndTheBackgroundShowsElsewhere) {
    AddBox({1, 0, 0}, Vector3(1.5f), {0.9f, 0.1f, 0.1f});
    // x = 1 lies three quarters across; the screen's bottom left is (-2, -2).
    // Its face looks away from the sun, so it is lit by the sky alone.
    const Colour box = PixelAfterDrawing(48, 32);
    EXPECT_GT(box.r, 0.3f);
    EXPECT_GT(box.r, box.g * 3);
    EXPECT_GT(box.r, box.b * 3);
    // The box reaches from x = 0.25 to 1.75 and from y = -0.75 to 0.75, which is columns 36 to 60
    // and rows 20 to 44. This pixel lies left of it, the next one above it.
    EXPECT_PRED2(Near, Pixel(16, 32), background);
    EXPECT_PRED2(Near, Pixel(48, 60), background);
    // The first frame also drew the shadow map; the second draws the box in two calls, its top apart from its other
    // faces, and then the smoothing pass's one triangle.
    renderer.DrawNow();
    EXPECT_EQ(renderer.Stats().drawCalls, 3);
    // This box is added just to ask its mesh for the triangle count. No frame is drawn after it,
    // so it does not enter the statistics it is compared with.
    EXPECT_EQ(renderer.Stats().triangles, AddBox({9, 9, 9}, Vector3(1), {}).mesh->TriangleCount() + 1);
}

TEST_F(RendererTest, ACullingMaskOfNothingDrawsNoWorldButStillTheInterface) {
    AddBox({0, 0, 0}, Vector3(3), {0.9f, 0.1f, 0.1f});
    // The box covers columns and rows 8 to 56, so the middle pixel would be red if the mask let it
    // through. The interface's square ends at column 8, which puts (12, 4) outside it.
    camera.cullingMask = 0;
    AddUiRect(renderer.Ui(), {0, 0, 8, 8}, {0, 1, 0});
    EXPECT_PRED2(Near, PixelAfterDrawing(32, 32), background);
    EXPECT_PRED2(Near, Pixel(4, 4), Colour(0, 1, 0));
    EXPECT_PRED2(Near, Pixel(12, 4), background);
}

TEST_F(RendererTest, ALayerLeftOutOfTheMaskIsNeitherDrawnNorVisible) {
    MeshRenderer& box = AddBox({0, 0, 0}, Vector3(3), {0.9f, 0.1f, 0.1f});
    box.GetObject().SetLayer(3);
    // A layer is one bit of the mask: layer 3 has the value 8. This mask has every other bit set,
    // and the later one has that bit alone.
    camera.cullingMask = ~(1u << 3);
    EXPECT_PRED2(Near, PixelAfterDrawing(32, 32), background);
    EXPECT_FALSE(box.IsVisible());
    camera.cullingMask = 1u << 3;
    EXPECT_FALSE(Near(PixelAfterDrawing(32, 32), background));
    EXPECT_TRUE(box.IsVisible());
}

/// Counts the steps its figure's clip passes.
class StepCounter final : public Component {
public:
    static void Describe(TypeBuilder<StepCounter>& type) {
        // The clip's event names its method by text, so this name has to stay the same as the one
        // given to AddEvent.
        type.Base<Component>().Method("OnStep", &StepCounter::OnStep);
    }
    void OnStep() { ++steps; }
    int steps = 0;
};

TEST_F(RendererTest, FiguresOutOfEveryCameraKeepTheirPoseButPassTheirEventsAndTheInterfaceIsAlwaysPosed) {
    Register<StepCounter>();
    auto clip = MakeAsset<AnimationClip>();
    clip->SetLength(1);
    clip->SetLoops(true);
    // The curve's values lie between 1 and 3, while a new arm stands at 0. A height of 0 therefore
    // means the arm was not posed at all, and one above 1 that it was.
    clip->AddCurve({"Arm", "position.y", Curve::Linear(0, 1, 1, 3)});
    clip->AddEvent({0.5f, "OnStep", std::nullopt});
    auto controller = MakeAsset<AnimatorController>();
    controller->states = {{.name = "Wave", .clip = clip}};
    // Builds a figure whose child has the name the curve looks for, with the counter on the same
    // object as the animator. The two differences between the three figures are place and culling.
    const auto figure = [&](Vector3 at, bool culls) -> SceneObject& {
        SceneObject& root = SceneObject::Create("Figure");
        root.SetPosition(at);
        SceneObject::Create("Arm", &root);
        root.AddComponent<StepCounter>();
        Animator& animator = root.AddComponent<Animator>();
        animator.SetCullsOutOfView(culls);
        animator.SetController(controller);
        return root;
    };
    SceneObject& seen = figure({0, 0, 0}, true);
    SceneObject& away = figure({40, 0, 0}, true);
    SceneObject& panel = figure({40, 0, 0}, false);  // as the interface does: no camera of the world sees it
    // The clip loops every second and its event lies at 0.5, so the steps have to end between 0.5
    // and 1.5 seconds for a count of exactly one. At sixty steps a second, 80 of them end at about
    // 1.33.
    Step(80);
    EXPECT_GT(seen.Child(0).LocalPosition().y, 1.f);
    EXPECT_EQ(away.Child(0).LocalPosition().y, 0.f);
    EXPECT_GT(panel.Child(0).LocalPosition().y, 1.f);
    // The culled figure is counted too: its clip runs on and passes its events though its arm is
    // left alone.
    for (SceneObject* each : {&seen, &away, &panel}) EXPECT_EQ(each->GetComponent<StepCounter>()->steps, 1);
    // Into view, it is posed again.
    away.SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_GT(away.Child(0).LocalPosition().y, 1.f);
}

TEST_F(RendererTest, ReadBackHasTheScreenSizeWithTheBottomRowFirst) {
    // Pixel reckons with rows of 64, so it would read the wrong places in a picture 48 wide. This
    // test indexes the raw pixels instead.
    renderer.SetScreenSize(48, 20);
    AddUiRect(renderer.Ui(), {0, 0, 48, 1}, {1, 1, 1});
    renderer.DrawNow();
    const std::vector<std::uint32_t> read = renderer.ReadPixels();
    ASSERT_EQ(read.size(), 48u * 20u);
    EXPECT_EQ(read.front(), 0xFFFFFFFFu);
    // Entry 48 is the first pixel of the second row, just above the white strip one pixel high.
    // Were the top row first, the strip would be at the end and the check before this one would
    // fail.
    EXPECT_NE(read[48], 0xFFFFFFFFu);
    // The camera's rectangle follows the new screen size although the camera itself was not
    // touched.
    EXPECT_EQ(camera.PixelRect(), (Rect{0, 0, 48, 20}));
}

TEST_F(RendererTest, CamerasDrawInDepthOrderEachInItsViewport) {
    AddBox({0, 0, 0}, Vector3(1), {0.9f, 0.1f, 0.1f});
    SceneObject& object = SceneObject::Create("Overlay");
    object.SetPosition({0, 0, -10});
    Camera& overlay = object.AddComponent<Camera>();
    overlay.depth = 1;
    // The right half of the screen, columns 32 to 63. Pixel (60, 60) is thus covered by both
    // cameras and (4, 60) by the main one alone.
    overlay.viewport = {0.5f, 0, 0.5f, 1};
    overlay.background = {1, 1, 0};
    // With nothing let through the mask, the overlay's own picture is its plain yellow background,
    // which makes it easy to see which camera drew last.
    overlay.cullingMask = 0;
    camera.depth = 2;  // Now the main camera draws last, over the overlay.
    EXPECT_PRED2(Near, PixelAfterDrawing(60, 60), background);
    camera.depth = 0;
    EXPECT_PRED2(Near, PixelAfterDrawing(60, 60), Colour(1, 1, 0));
    EXPECT_PRED2(Near, Pixel(4, 60), background);
    // The overlay has the greater depth here, 1 against 0, so it is not depth that makes a camera
    // the main one.
    EXPECT_EQ(Camera::Main(), &camera);
}

TEST_F(RendererTest, ACameraWithATargetTextureDrawsIntoItAndNotTheScreen) {
    auto target = MakeAsset<Texture>(16, 16);
    // Marked before the first draw; that draw is what gives the texture the handle checked below.
    target->isRenderTarget = true;
    camera.targetTexture = target;
    AddUiRect(renderer.Ui(), {0, 0, 4, 4}, {0, 1, 0});
    // Nothing draws the screen's background now, so only the interface shows there.
    EXPECT_PRED2(Near, PixelAfterDrawing(32, 32), Colour(0, 0, 0));
    EXPECT_NE(target->gpuHandle, 0u);
    // A camera that draws into a texture is not taken as the main one.
    EXPECT_NE(Camera::Main(), &camera);
}

TEST_F(RendererTest, TheSunThrowsAShadowFromStillGeometryAwayFromItself) {
    // Seen from above: a floor, and a tall post that the default sun, from the left, shadows to the right.
    camera.GetObject().SetPosition({0, 10, 0});
    // A quarter turn about x points the camera straight down. World x still runs to the right of
    // the picture, and world z now runs up it.
    camera.GetObject().SetRotation(Euler({90, 0, 0}));
    AddBox({0, -0.5f, 0}, {8, 1, 8}, {0.9f, 0.9f, 0.9f});
    AddBox({0, 1.5f, 0}, {0.4f, 3, 0.4f}, {0.9f, 0.9f, 0.9f});
    // Column 4 is x = -1.75, bare floor far from the post, and serves as the measure of full
    // light.
    const Colour lit = PixelAfterDrawing(4, 32);
    float darkestLeft = 1, darkestRight = 1;
    for (int y = 16; y < 48; ++y) {
        // The post is 0.4 wide and covers about columns 29 to 35. The left scan ends at 27 and the
        // right one starts at 37, so the post's own pixels and edges do not count as shadow.
        for (int x = 4; x < 28; ++x) darkestLeft = std::min(darkestLeft, Pixel(x, y).r);
        for (int x = 37; x < 60; ++x) darkestRight = std::min(darkestRight, Pixel(x, y).r);
    }
    EXPECT_LT(darkestRight, lit.r * 0.7f);
    // The darkest pixel left of the post is as bright as the open floor, so no shadow falls on
    // that side at all.
    EXPECT_NEAR(darkestLeft, lit.r, 0.02f);
    EXPECT_EQ(renderer.ShadowRedraws(), 1);
    EXPECT_EQ(renderer.StaticRebuilds(), 1);
    renderer.DrawNow();
    // Nothing has moved since the first frame, so the second uses the same shadow map and the
    // count stays.
    EXPECT_EQ(renderer.ShadowRedraws(), 1);
}

TEST_F(RendererTest, WhatMovesLeavesTheStaticGeometryAndComesBackOnceStill) {
    MeshRenderer& box = AddBox({0, 0, 0}, Vector3(1), {0.9f, 0.1f, 0.1f});
    AddBox({1, 1, 0}, Vector3(1), {0.9f, 0.1f, 0.1f});
    renderer.DrawNow();
    EXPECT_EQ(renderer.StaticRebuilds(), 1);
    for (int frame = 0; frame < 10; ++frame) {
        // Frame 0 puts the box where it already stands. The first real move is to 0.01 in frame 1.
        box.GetObject().SetPosition({frame * 0.01f, 0, 0});
        renderer.DrawNow();
    }
    // The first draw builds the static geometry and the first move takes the box out of it. The
    // eight moves after that cost no further rebuild, as the box is already apart.
    EXPECT_EQ(renderer.StaticRebuilds(), 2);
    for (int frame = 0; frame < 90; ++frame) renderer.DrawNow();
    // Ninety frames at rest are longer than a piece needs to count as still, so the box has been
    // put back, once.
    EXPECT_EQ(renderer.StaticRebuilds(), 3);
    // One redraw for each rebuild: had the moving box been part of the shadow map, each of its
    // moves would have added one.
    EXPECT_EQ(renderer.ShadowRedraws(), 3);
}

TEST_F(RendererTest, OnlyTheChunksWhosePiecesChangedAreMergedAgain) {
    // Far apart, so in chunks of their own; the floor lies flat and is merged apart from the post on it.
    MeshRenderer& near = AddBox({0, 0, 0}, Vector3(1), {0.9f, 0.1f, 0.1f});
    AddBox({100, 0, 100}, {8, 0.2f, 8}, {0.9f, 0.9f, 0.9f});
    AddBox({100, 1, 100}, {0.4f, 2, 0.4f}, {0.9f, 0.9f, 0.9f});
    renderer.DrawNow();
    // One merge for the near box, one for the flat floor and one for the post on it.
    EXPECT_EQ(renderer.ChunkMerges(), 3);
    for (int frame = 0; frame < 10; ++frame) {
        near.GetObject().SetPosition({frame * 0.01f, 0, 0});
        renderer.DrawNow();
    }
    // Its chunk is left empty, and the others stand.
    EXPECT_EQ(renderer.StaticRebuilds(), 2);
    // Emptying a chunk raises the rebuild count but not the merge count, which is why the two
    // counters part here.
    EXPECT_EQ(renderer.ChunkMerges(), 3);
    for (int frame = 0; frame < 90; ++frame) renderer.DrawNow();
    EXPECT_EQ(renderer.StaticRebuilds(), 3);
    // Just the near box's chunk is merged as it comes to rest; merging the far pair again would
    // give 6.
    EXPECT_EQ(renderer.ChunkMerges(), 4);
    // Taken out and put back in one frame, with its mesh rewritten in between: its chunk is merged again, with the
    // new geometry, though piece, place and mesh are those it had.
    EXPECT_GT(PixelAfterDrawing(32, 32).r, 0.3f);
    near.SetEnabled(false);
    MeshBuilder builder;
    builder.colour = {0.1f, 0.1f, 0.9f};
    // The bevel is 0 here and 0.02 in AddBox, so the shape changes along with the colour.
    builder.BevelledBox(Vector3(1), 0);
    near.mesh->SetGeometry(builder.Take());
    near.SetEnabled(true);
    const Colour rewritten = PixelAfterDrawing(32, 32);
    // The box came to rest at x = 0.09 and spans -0.41 to 0.59, so the middle pixel at x = 0 still
    // falls on it.
    EXPECT_GT(rewritten.b, rewritten.r * 3);
    EXPECT_EQ(renderer.ChunkMerges(), 5);
}

TEST_F(RendererTest, AStillTopIsLitAsItWasWhileItMoved) {
    // From above and aslant, so that a side shows beside the top; the static top is drawn by a program of its own.
    camera.GetObject().SetPosition({0, 10, -3});
    camera.GetObject().SetRotation(Euler({70, 0, 0}));
    MeshRenderer& box = AddBox({0, 0, 0}, {2, 1, 2}, {0.8f, 0.6f, 0.3f});
    for (int frame = 0; frame < 3; ++frame) {
        // The last of the three positions, 0.002, is where the box stays. Both pictures are
        // therefore taken of the same place, and just the way of drawing differs.
        box.GetObject().SetPosition({0, frame * 0.001f, 0});
        renderer.DrawNow();
    }
    // Frame 0 leaves the box in place and merges it at once; frame 1 moves it and takes it out.
    // Without this check the first picture might show the merged box, and the comparison would
    // prove nothing.
    ASSERT_EQ(renderer.StaticRebuilds(), 2) << "it moves";
    const std::vector<std::uint32_t> moving = renderer.ReadPixels();
    for (int frame = 0; frame < 70; ++frame) renderer.DrawNow();
    ASSERT_EQ(renderer.StaticRebuilds(), 3) << "it is merged";
    const std::vector<std::uint32_t> still = renderer.ReadPixels();
    int differing = 0;
    for (std::size_t i = 0; i < still.size(); ++i) {
        // Shifts 0, 8 and 16 cover red, green and blue; alpha at 24 is left out.
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((moving[i] >> shift) & 0xFF),
                      b = static_cast<int>((still[i] >> shift) & 0xFF);
            // One step of 255 may come from rounding alone, as the two pictures are drawn by
            // different programs.
            if (std::abs(a - b) > 1) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // Two empty pictures would also be equal, so the middle pixel has to show something other than
    // the background.
    EXPECT_NE(still[32 * size + 32], background.Packed()) << "the box is in view";
}

/// How many channels of the two pictures differ by more than one step.
int DifferingChannels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            // The casts come before the subtraction because unsigned values would wrap: 3 - 5
            // would become a huge number and not -2.
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 1) {
                ++differing;
            }
        }
    }
    return differing;
}

TEST_F(RendererTest, AStillPieceKeepsItsTintAndAMirroredOneShowsItsOutside) {
    camera.GetObject().SetPosition({0, 10, -3});
    camera.GetObject().SetRotation(Euler({70, 0, 0}));
    MeshRenderer& box = AddBox({0, 0, 0}, {2, 1, 1.5f}, {0.8f, 0.6f, 0.3f});
    box.material = MakeAsset<Material>();
    box.material->SetColour("colour", {0.5f, 1, 0.7f});
    // Moves the box for three frames, takes a picture, lets it rest until it is merged and takes
    // another. It hands back both, the moving one first.
    const auto settle = [&](Vector3 scale) {
        for (int frame = 0; frame < 3; ++frame) {
            box.GetObject().SetPosition({0, frame * 0.001f, 0});
            box.GetObject().SetLocalScale(scale);
            renderer.DrawNow();
        }
        const std::vector<std::uint32_t> moving = renderer.ReadPixels();
        for (int frame = 0; frame < 70; ++frame) renderer.DrawNow();
        return std::pair(moving, renderer.ReadPixels());
    };
    const auto [moving, still] = settle(Vector3(1));
    EXPECT_EQ(DifferingChannels(moving, still), 0) << "the tint is baked into the merged colours";
    // Guards the comparison before it, which two pictures of bare background would pass as well.
    EXPECT_NE(still[32 * size + 32], background.Packed()) << "the box is in view";
    // The box is the same seen in a mirror; merged mirrored, its faces must still face out.
    EXPECT_EQ(DifferingChannels(settle({-1, 1, 1}).second, still), 0);
    // The first settling gives three: merged in frame 0, taken out in frame 1, merged after the
    // rest. The second begins by moving the box from 0.002 back to 0 and flipping its scale, which
    // takes it out at once, and its rest merges it again.
    EXPECT_EQ(renderer.StaticRebuilds(), 5) << "merged at once, taken out twice to move, and merged after each";
}

TEST_F(RendererTest, RenderersOfOneMeshThatMoveAreDrawnInOneCall) {
    MeshRenderer& first = AddBox({0, 0, 0}, Vector3(0.1f), {1, 1, 1});
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 100; ++i) {
        SceneObject& object = SceneObject::Create("Copy");
        // The copies hold the very mesh of the first box, and that sharing is what lets one call
        // draw them.
        object.AddComponent<MeshRenderer>().mesh = first.mesh;
        boxes.push_back(&object);
    }
    renderer.DrawNow();
    for (int frame = 0; frame < 2; ++frame) {
        // Ten columns by ten rows, 0.3 apart, from -1.5 to 1.2; i / 10 is a whole-number division
        // and gives the row. Copy 55 lands at about the origin, where it already stood, so the
        // second round's z of 0.1 makes sure that it has moved too.
        for (int i = 0; i < 100; ++i) boxes[i]->SetPosition({i % 10 * 0.3f - 1.5f, i / 10 * 0.3f - 1.5f, frame * 0.1f});
        renderer.DrawNow();
    }
    // The one still box in its chunk (its top apart), the hundred, and the smoothing pass.
    EXPECT_EQ(renderer.Stats().drawCalls, 4);
    // The first box and its hundred copies count in full although the copies share a call; the one
    // more is the smoothing pass.
    EXPECT_EQ(renderer.Stats().triangles, 101 * first.mesh->TriangleCount() + 1);
}

TEST_F(RendererTest, VisibilityComesFromTheFrustumEvenWhenNothingIsDrawn) {
    // No frame is drawn in this test, so each answer below has to come from the camera and the box
    // as they stand at that moment.
    renderer.Detach();
    MeshRenderer& box = AddBox({0, 0, 0}, Vector3(1), {1, 1, 1});
    EXPECT_TRUE(box.IsVisible());
    box.GetObject().SetPosition({2.4f, 0, 0});  // Half a metre of it still shows.
    EXPECT_TRUE(box.IsVisible());
    // The box reaches 0.5 to each side. At 2.4 its left edge is at 1.9, inside the view's edge at
    // 2; at 2.6 it is at 2.1, outside.
    box.GetObject().SetPosition({2.6f, 0, 0});
    EXPECT_FALSE(box.IsVisible());
    box.GetObject().SetPosition({0, 0, -20});  // Behind the camera.
    EXPECT_FALSE(box.IsVisible());
    box.GetObject().SetPosition({0, 0, 0});
    // The box is back in the middle, so what hides it now is that no enabled camera is left.
    camera.SetEnabled(false);
    EXPECT_FALSE(box.IsVisible());
    camera.SetEnabled(true);
    box.SetEnabled(false);
    EXPECT_FALSE(box.IsVisible());
}

TEST_F(RendererTest, ABlendedMaterialShowsWhatIsBehindIt) {
    // The box is white and the material unlit, so neither the mesh nor the light shifts the red
    // that is blended in.
    AddBox({0, 0, 0}, Vector3(1), {1, 1, 1}).material = [] {
        auto glass = MakeAsset<Material>();
        glass->blend = Blend::Alpha;
        glass->unlit = true;
        glass->SetColour("colour", {1, 0, 0, 0.5f});
        return glass;
    }();
    // Half red over (0.2, 0.4, 0.9) is (0.6, 0.2, 0.45). If the box's back were blended in as
    // well, the result would be about (0.8, 0.1, 0.23) and fall outside the tolerance.
    EXPECT_PRED3(NearWithin, PixelAfterDrawing(32, 32), Lerp(background, Colour(1, 0, 0), 0.5f), 0.03f);
}

TEST_F(RendererTest, ATexturedMeshShowsItsTextureAtItsCoordinatesAlsoOnceItStandsStill) {
    // A square facing the camera, its texture's bottom left at the square's bottom left.
    MeshGeometry square;
    const Vector3 corners[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    const Vector2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The normal points to -z, towards the camera, and the vertex colour is white so that it does
    // not tint the texture.
    for (int i = 0; i < 4; ++i) square.vertices.push_back({corners[i], {0, 0, -1}, 0xFFFFFFFF, uvs[i]});
    square.indices = {0, 1, 2, 0, 2, 3};
    SceneObject& object = SceneObject::Create("Square");
    MeshRenderer& shown = object.AddComponent<MeshRenderer>();
    shown.mesh = MakeAsset<Mesh>(square);
    auto texture = MakeAsset<Texture>(2, 2);
    // Point filtering keeps each of the four texels a plain colour; smoothing between them would
    // mix neighbours at the pixels checked.
    texture->filter = Texture::Filter::Point;
    const Colour red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0};
    texture->SetPixel(0, 0, red);
    texture->SetPixel(1, 0, green);
    texture->SetPixel(0, 1, blue);
    texture->SetPixel(1, 1, yellow);
    // Each quarter of the square, by the pixel at its middle, and the colour that leads there.
    const auto dominant = [&](int x, int y) {
        const Colour c = Pixel(x, y);
        // Yellow is asked for first, by red and green both being present. The checks after it need
        // one channel to be three times each of the others, so shading that dims a colour evenly
        // does not change the answer.
        if (c.r > 0.2f && c.g > 0.2f && c.b < c.r / 3) return yellow;
        if (c.r > c.g * 3 && c.r > c.b * 3) return red;
        if (c.g > c.r * 3 && c.g > c.b * 3) return green;
        if (c.b > c.r * 3 && c.b > c.g * 3) return blue;
        // White is none of the four expected colours, so an unclear pixel fails whichever check it
        // is used in.
        return Colour::White();
    };

    // Still and untextured, it is merged into the static geometry; a texture given then takes it out again.
    for (int frame = 0; frame < 62; ++frame) renderer.DrawNow();
    ASSERT_TRUE(shown.settling.merged);
    // The arguments may be evaluated in either order, which does no harm here because both draw
    // the same unchanged scene.
    EXPECT_PRED2(Near, PixelAfterDrawing(24, 24), PixelAfterDrawing(40, 40));
    auto material = MakeAsset<Material>();
    material->unlit = true;
    material->texture = texture;
    shown.material = material;
    // The square covers columns and rows 16 to 48, so 24 and 40 are the middles of its halves.
    EXPECT_PRED2(Near, PixelAfterDrawing(24, 24), red);
    EXPECT_PRED2(Near, Pixel(40, 24), green);
    EXPECT_PRED2(Near, Pixel(24, 40), blue);
    EXPECT_PRED2(Near, Pixel(40, 40), yellow);
    EXPECT_PRED2(Near, Pixel(8, 32), background);
    // Looked at after a draw, since it is during drawing that the renderer takes a piece out of
    // the static geometry.
    EXPECT_FALSE(shown.settling.merged);

    // Lit, and left still for longer than a renderer takes to be merged, it keeps the texture.
    material->unlit = false;
    for (int frame = 0; frame < 62; ++frame) renderer.DrawNow();
    renderer.DrawNow();
    pixels = renderer.ReadPixels();
    EXPECT_EQ(dominant(24, 24), red);
    EXPECT_EQ(dominant(40, 24), green);
    EXPECT_EQ(dominant(24, 40), blue);
    EXPECT_EQ(dominant(40, 40), yellow);
}

TEST_F(RendererTest, AMaterialIsCopiedOnlyWhenOneRendererChangesIt) {
    auto shared = MakeAsset<Material>();
    shared->SetColour("colour", {0, 1, 0});
    MeshRenderer& left = AddBox({-1, 0, 0}, Vector3(1), {1, 1, 1});
    MeshRenderer& right = AddBox({1, 0, 0}, Vector3(1), {1, 1, 1});
    // Both renderers point at one material, so a change made to it directly would show on both
    // boxes.
    left.material = right.material = shared;
    // GetMaterial gives this renderer a copy of its own before the colour is written.
    // SharedMaterial, used in the checks, tells what a renderer holds without making one.
    right.GetMaterial().SetColour("colour", {1, 0, 0});
    EXPECT_EQ(left.SharedMaterial(), shared.get());
    EXPECT_NE(right.SharedMaterial(), shared.get());
    // Once it has its own material, asking again returns that same one, so the colour set earlier
    // is kept.
    EXPECT_EQ(&right.GetMaterial(), right.SharedMaterial());
    EXPECT_EQ(shared->GetColour("colour"), Colour(0, 1, 0));
    // The first variable is complete before the second is begun, so the right pixel is read from
    // the frame that the left one has just drawn.
    const Colour leftPixel = PixelAfterDrawing(16, 32), rightPixel = Pixel(48, 32);
    EXPECT_GT(leftPixel.g, leftPixel.r);
    EXPECT_GT(rightPixel.r, rightPixel.g);
}

TEST_F(RendererTest, BlobShadowsDarkenTheGroundUnderWhatMovesAndTheFloorsThatStandJustAboveIt) {
    // Each case sets the camera's downward angle, its projection and the height of the floor's
    // top. The walker stays at height 0, so the last three floors stand above its feet.
    struct Case {
        float pitch;
        Camera::Projection projection;
        float floorTop;
    };
    // Paths and mats stand a few centimetres above the ground that people walk on.
    const Case cases[] = {{90, Camera::Projection::Orthographic, 0},
                          {40, Camera::Projection::Orthographic, 0.1f},
                          {40, Camera::Projection::Orthographic, 0.12f},
                          {40, Camera::Projection::Perspective, 0.12f}};
    MeshRenderer& floor = AddBox({}, {8, 1, 8}, {0.9f, 0.9f, 0.9f});
    BlobShadow& blob = SceneObject::Create("Walker").AddComponent<BlobShadow>();
    blob.radius = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " degrees, floor at " << c.floorTop);
        camera.projection = c.projection;
        camera.GetObject().SetRotation(Euler({c.pitch, 0, 0}));
        // Ten units back along its own line of sight, the camera looks at the origin whatever its
        // pitch. The middle pixel therefore shows the ground around the walker in each case.
        camera.GetObject().SetPosition(-camera.GetObject().Forward() * 10.f);
        // The floor is 1 thick and placed by its centre, so half of that comes off: a top at 0.12
        // needs a centre at -0.38.
        floor.GetObject().SetPosition({0, c.floorTop - 0.5f, 0});
        blob.SetEnabled(false);
        // The picture without the blob is taken anew in each case, as angle, projection and floor
        // all change the floor's shade. The pixel at column 60 is x = 1.75 in the orthographic
        // views, beyond the blob's radius of 1.
        const Colour before = PixelAfterDrawing(32, 32), aside = Pixel(60, 32);
        blob.SetEnabled(true);
        EXPECT_LT(PixelAfterDrawing(32, 32).r, before.r - 0.1f);
        EXPECT_PRED2(Near, Pixel(60, 32), aside);
    }
}

TEST_F(RendererTest, EveryBlobShadowInViewIsDrawnByOneCall) {
    AddBox({0, -0.5f, 0}, {8, 1, 8}, {0.9f, 0.9f, 0.9f});
    camera.GetObject().SetPosition({0, 10, 0});
    camera.GetObject().SetRotation(Euler({90, 0, 0}));
    renderer.DrawNow();
    // The first frame also draws the shadow map, which would raise the count taken for comparison,
    // so it is read after a second one.
    renderer.DrawNow();
    const int without = renderer.Stats().drawCalls;
    for (float x : {-1.5f, 0.f, 1.5f})
        SceneObject::Create("Walker").AddComponent<BlobShadow>().GetObject().SetPosition({x, 0, 0});
    renderer.DrawNow();
    EXPECT_EQ(renderer.Stats().drawCalls, without + 1);
}

TEST_F(RendererTest, WithoutAContextItRefusesToDrawOrRead) {
    renderer.Detach();
    EXPECT_THAT([&] { renderer.DrawNow(); }, Fails<InvalidOperationError>("no context"));
    EXPECT_THAT([&] { (void)renderer.ReadPixels(); }, Fails<InvalidOperationError>("no context"));
    // A width of 0 is reported as a bad argument even with no context attached, and the message
    // carries the size that was asked for.
    EXPECT_THAT([&] { renderer.SetScreenSize(0, 10); }, Fails<ArgumentError>("0x10"));
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

using namespace Engine;

using EffectsTest = RenderTest;

TEST_F(EffectsTest, ParticlesAreEmittedLiveTheirLifeAndShowAsSoftSpots) {
    SceneObject& emitter = SceneObject::Create("Sparks");
    ParticleSystem& sparks = emitter.AddComponent<ParticleSystem>();
    // With rate, speed, radius, gravity and spread all at zero, the particles stay at the emitter
    // and end together. The test can then tell exactly how many there are and where.
    sparks.rate = 0;
    sparks.speed = 0;
    sparks.radius = 0;
    sparks.gravity = {};
    sparks.lifetime = 0.5f;
    sparks.lifetimeSpread = 0;
    sparks.startSize = sparks.endSize = 2;
    sparks.startColour = sparks.endColour = {1, 1, 0};
    sparks.maxParticles = 3;
    sparks.Emit(5);
    EXPECT_EQ(sparks.Particles().size(), 3u) << "no more than the most it may hold";
    const Colour centre = PixelAfterDrawing(32, 32);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_GT(centre.g, 0.9f);
    EXPECT_LT(centre.b, 0.3f);
    EXPECT_TRUE(Near(Pixel(4, 4), background)) << "a spot is round, so its square's corners stay clear";
    // A little longer than the lifetime of 0.5 seconds; with a rate of 0 nothing new takes the
    // place of what has ended.
    Wait(0.6);
    EXPECT_TRUE(sparks.Particles().empty());
    // The limit of 3 set above would otherwise hold the count far below the 15 expected.
    sparks.maxParticles = 100;
    sparks.rate = 30;
    // Twice a lifetime, so as many particles end as begin: 30 a second for 0.5 seconds leaves
    // about 15, and the margin of 2 covers where the steps fall.
    Wait(1);
    EXPECT_NEAR(static_cast<double>(sparks.Particles().size()), 15, 2) << "half a second's worth are alive";
}

TEST_F(EffectsTest, ATrailFollowsItsObjectAndForgetsWhatIsOlderThanItsSeconds) {
    SceneObject& hat = SceneObject::Create("Hat");
    Trail& trail = hat.AddComponent<Trail>();
    trail.seconds = 0.25f;
    trail.width = 0.5f;
    trail.startColour = trail.endColour = {1, 0, 1};
    for (int frame = 0; frame < 30; ++frame) {
        // The hat ends at -1.5 + 29 * 0.1 = 1.4, which the newest point, at the back of the list,
        // has to match.
        hat.SetPosition({-1.5f + frame * 0.1f, 0, 0});
        Step();
    }
    ASSERT_GE(trail.Points().size(), 2u);
    // At sixty steps a second, 0.25 seconds hold 15 points; two more are allowed for the ends.
    EXPECT_LE(trail.Points().size(), 17u);
    EXPECT_NEAR(trail.Points().back().position.x, 1.4f, 1e-4f);
    // The oldest point is at the front. Seventeen steps of 0.1 behind the hat is x = -0.3, well
    // after the start at -1.5, so the early points have been dropped.
    EXPECT_GT(trail.Points().front().position.x, 1.4f - 0.1f * 17);
    const Colour behind = PixelAfterDrawing(48, 32);  // Just behind the hat, at x = 1.
    EXPECT_GT(behind.r, 0.7f);
    EXPECT_LT(behind.g, 0.3f);
    EXPECT_TRUE(Near(Pixel(4, 32), background)) << "what is older has faded away";
}

TEST_F(EffectsTest, DebugLinesShowForOneFrame) {
    renderer.DrawLine({-2, 0, 0}, {2, 0, 0}, {1, 1, 1});
    renderer.drawEveryFrame = false;
    Step();
    renderer.DrawLine({-2, 0, 0}, {2, 0, 0}, {1, 1, 1});
    renderer.DrawNow();
    pixels = renderer.ReadPixels();
    int white = 0;
    // The line at y = 0 falls on the border between rows 31 and 32 and may be drawn in either, so
    // a column counts if one of the two is white.
    for (int x = 0; x < size; ++x) white += Pixel(x, 32).r > 0.9f || Pixel(x, 31).r > 0.9f;
    EXPECT_GT(white, size / 2);
    // The line is not asked for again after this step, so it must be gone from the next picture.
    Step();
    EXPECT_PRED2(Near, PixelAfterDrawing(32, 32), background);
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

using namespace Engine;

using CameraTest = RenderTest;

TEST_F(CameraTest, ConversionsRoundTripAndRaysMeetWhatTheyPointAt) {
    // Turned about two axes, so that a mix-up of world and camera axes cannot pass unnoticed.
    camera.GetObject().SetRotation(Euler({30, 45, 0}));
    for (const Camera::Projection projection : {Camera::Projection::Orthographic, Camera::Projection::Perspective}) {
        SCOPED_TRACE(projection == Camera::Projection::Orthographic ? "orthographic" : "perspective");
        camera.projection = projection;
        const Vector3 world(0.7f, -0.4f, 1.3f);
        const Vector3 screen = camera.WorldToScreenPoint(world);
        // The z of a screen point carries its depth, without which there would be no way back to a
        // single point in the world.
        EXPECT_NEAR(glm::distance(camera.ScreenToWorldPoint(screen), world), 0, 1e-4f);
        const Vector3 viewport = camera.WorldToViewportPoint(world);
        EXPECT_NEAR(viewport.x * size, screen.x, 1e-3f);
        // Depth is measured along the camera's forward direction and not as the straight distance
        // to the point.
        EXPECT_NEAR(viewport.z, glm::dot(world - camera.GetObject().Position(), camera.GetObject().Forward()), 1e-4f);
        const Ray ray = camera.ScreenPointToRay(Vector2(screen));
        // The dot product is how far along the ray the point nearest to the target lies, which
        // holds for a direction of length 1. If the ray passes through the target, the two points
        // are the same.
        const Vector3 nearest = ray.PointAt(glm::dot(world - ray.origin, ray.direction));
        EXPECT_NEAR(glm::distance(nearest, world), 0, 1e-3f);
    }
    camera.viewport = {0.5f, 0.25f, 0.5f, 0.5f};
    // The viewport is in fractions of the 64-pixel screen: 0.5 gives 32 and 0.25 gives 16.
    EXPECT_EQ(camera.PixelRect(), (Rect{32, 16, 32, 32}));
    EXPECT_EQ(camera.ViewportToScreenPoint({0, 0, 5}), Vector3(32, 16, 5));
    const Vector3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, 3});
    // The middle of the viewport lies on the line of sight, also when the viewport covers part of
    // the screen. The camera is still in perspective here, from the loop's last round.
    EXPECT_NEAR(glm::distance(centre, camera.GetObject().Position() + camera.GetObject().Forward() * 3.f), 0, 1e-4f);
}

TEST_F(CameraTest, AnOnDemandCameraDrawsOnlyAfterItIsAsked) {
    camera.onDemand = true;
    camera.background = {1, 0, 0};
    // With no camera drawing, the screen is left black and not in the camera's red background.
    EXPECT_PRED2(Near, PixelAfterDrawing(32, 32), Colour(0, 0, 0));
    camera.Render();
    EXPECT_PRED2(Near, PixelAfterDrawing(32, 32), Colour(1, 0, 0));
    // One request is good for one frame: the draw after it shows red, and the next is black again.
    EXPECT_PRED2(Near, PixelAfterDrawing(32, 32), Colour(0, 0, 0));
}

TEST_F(CameraTest, ModelsInContentRepeatRecolourAndMergeIntoOneMesh) {
    AddFile("models/probe_post.yaml", R"(
shapes:
  - !Box { size: [0.2, 1, 0.2], bevel: 0, position: [0, 0.5, 0], colour: alert }
  - !Box { size: [0.4, 0.1, 0.4], bevel: 0, colour: navy }
)");
    // The row names the other model by its path without the ending, as the Load below does, and
    // replaces a colour by its hex value although the post gives it by name.
    AddFile("models/probe_row.yaml", R"(
shapes:
  - !Model { model: models/probe_post, count: 3, step: [2, 0, 0], recolour: { "#F0564A": buy } }
  - !Cylinder { radius: 0.5, height: 0.2, sides: 5, mirror: true, position: [3, 0, 0], colour: coin }
)");
    const auto row = app->GetResources().Load<Mesh>("models/probe_row");
    ASSERT_TRUE(row);
    // Three posts of two boxes each, and two pentagonal drums of five sides and two caps of five triangles.
    EXPECT_EQ(row->TriangleCount(), 3 * 2 * 12 + 2 * (10 + 10));
    // Posts from x = -0.2 to 4.2; the drum at x = 3 and its mirror image at -3 reach half a metre beyond.
    EXPECT_NEAR(glm::distance(row->GetBounds().Min(), Vector3(-3.5f, -0.1f, -0.4755f)), 0, 1e-3f);
    // The post is 1 tall around 0.5, so it reaches 1. The pentagon's reach in z is 0.5 * sin 72° =
    // 0.4755, and the drum's half height of 0.1 is the lowest point.
    EXPECT_NEAR(glm::distance(row->GetBounds().Max(), Vector3(4.2f, 1, 0.4755f)), 0, 1e-3f);
    std::set<std::uint32_t> colours;
    for (const MeshVertex& vertex : row->Geometry().vertices) colours.insert(vertex.colour);
    // Exactly three colours may remain. One post left without its recolouring would add a fourth.
    EXPECT_EQ(colours, (std::set<std::uint32_t>{Colour::Parse("#2FB457")->Packed(), Colour::Parse("#23304F")->Packed(),
                                                Colour::Parse("#FFC531")->Packed()}));

    SceneObject& built = Build("name: Row\nmodel: models/probe_row\n");
    ASSERT_NE(built.GetComponent<MeshRenderer>(), nullptr);
    // The object gets the very mesh that was loaded above, not a second one built from the same
    // file.
    EXPECT_EQ(built.GetComponent<MeshRenderer>()->mesh, row);
}

TEST(PngFileTest, WritingAndReadingKeepsPixelsAndTheirRows) {
    TemporaryFolder folder;
    // The six values all differ and are not symmetrical, so swapped channels or rows would show.
    // Two are not fully opaque, which also tests that alpha is kept.
    const std::vector<std::uint32_t> pixels = {0xFF0000FF, 0xFF00FF00, 0x80FF0000, 0x00000000, 0xFFFFFFFF, 0xFF123456};
    WritePng(folder.Path() / "small.png", 3, 2, pixels);
    std::ifstream file(folder.Path() / "small.png", std::ios::binary);
    // The extra brackets around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int width = 0, height = 0;
    EXPECT_EQ(ReadPng(bytes, width, height), pixels);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The six pixels do not fit a picture of 2 by 2, and a wrong count is refused.
    EXPECT_THAT([&] { WritePng(folder.Path() / "wrong.png", 2, 2, pixels); }, Fails<ArgumentError>("needs 4 pixels"));
    EXPECT_THAT([&] { ReadPng("not a picture", width, height); }, Fails<FormatError>("Not a PNG"));

    // An empty image-data chunk, even before the first that holds data, changes nothing.
    const std::string empty("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);
    // The signature takes 8 bytes. The header chunk follows with 13 bytes of data and 12 for its
    // length, type and checksum, so the next chunk starts at byte 33.
    const std::size_t afterHeader = 8 + 12 + 13;
    const std::string padded = bytes.substr(0, afterHeader) + empty + empty + bytes.substr(afterHeader);
    EXPECT_EQ(ReadPng(padded, width, height), pixels);
    // Cut off after the first empty chunk, 12 bytes long, the file has a header and well-formed
    // chunks but no picture data.
    EXPECT_THAT([&] { ReadPng(padded.substr(0, afterHeader + 12), width, height); }, Fails<FormatError>("Not a PNG"));
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

using namespace Engine;

using CameraBrainTest = RenderTest;

TEST_F(CameraBrainTest, ACameraTakesTheLensOfTheLiveVirtualCamera) {
    camera.GetObject().AddComponent<CameraBrain>();
    SceneObject& shot = SceneObject::Create("Close up");
    VirtualCamera& virtualCamera = shot.AddComponent<VirtualCamera>();
    // The lens differs from the camera's own in projection too, so the checks after the step can
    // tell that it was copied over.
    virtualCamera.Lens() = {
        .orthographic = false, .orthographicSize = 3, .fieldOfView = 25, .nearClip = 1, .farClip = 90};
    Step();
    EXPECT_EQ(camera.projection, Camera::Projection::Perspective);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 25);
    EXPECT_FLOAT_EQ(camera.farPlane, 90);
    shot.SetActive(false);
    // Not the 25 of the lens, so a lens still being applied after its object was switched off
    // would show.
    camera.fieldOfView = 50;
    Step();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 50) << "without a live virtual camera it keeps its own";
}

TEST_F(RendererTest, ARewrittenMeshIsDrawnAnewAndADisabledRendererNotAtAll) {
    MeshRenderer& box = AddBox({0, 0, 0}, Vector3(3), {0.9f, 0.1f, 0.1f});
    EXPECT_GT(PixelAfterDrawing(32, 32).r, 0.3f);
    MeshBuilder builder;
    builder.colour = {0.1f, 0.1f, 0.9f};
    builder.BevelledBox(Vector3(3), 0);
    // The renderer keeps the same mesh object while its contents change, so the new picture
    // depends on the change being noticed and not on a new mesh being assigned.
    box.mesh->SetGeometry(builder.Take());
    const Colour rewritten = PixelAfterDrawing(32, 32);
    EXPECT_GT(rewritten.b, rewritten.r * 3);
    // Nothing else is in the scene, so with the box gone its place has to show the background
    // again, with nothing left over from the static geometry.
    box.SetEnabled(false);
    EXPECT_PRED2(Near, PixelAfterDrawing(32, 32), background);
}

}  // namespace
}  // namespace Testing
