/*
 * Checks the rendering helpers one by one: cameras fitted to a model or to a screen shape, rigs
 * and projectors counted by the render manager, a spherical camera rig, lightmap slots and GUI
 * messages. Most tests describe a small object tree in text, build it and read back what its
 * components did on waking. Where an effect is deferred, such as the removal of an object, the
 * test steps a frame before looking.
 */
#include <gtest/gtest.h>

#include "engine/canvas/immediate_gui.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "media/render/gui_helper.h"
#include "media/render/render_to_texture.h"
#include "media/render/spherical_camera_control.h"
#include "media_test.h"

namespace Kelvane::Testing {
namespace {

using namespace Rendering;
using ::Testing::Fails;

class RenderUtilitiesTest : public MediaTest {};

TEST_F(RenderUtilitiesTest, ACreatorFitsItsCameraToTheTemplate) {
    SceneObject& rig = Build(R"(name: Rig
components: { RenderToTextureCreator: { orthographicCamera: Lens, prefab: Model, targetTexture: { isRenderTarget: true } } }
children:
  - { name: Lens, components: { Camera: { projection: Perspective } } }
  - name: Model
    active: false
    components: { MeshRenderer: { mesh: { shapes: [!Box { size: [2, 1, 4], bevel: 0 }] } } }
)");
    Camera& camera = *rig.GetComponentInChildren<Camera>();
    EXPECT_EQ(camera.projection, Camera::Projection::Orthographic);
    // Half of the model's width of 2, which is larger than its height of 1.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 1);
    // The model is 4 deep and centred at 2.1, so it spans 0.1 to 4.1 and the far plane ends at its
    // back.
    EXPECT_FLOAT_EQ(camera.farPlane, 4.1f);
    EXPECT_EQ(camera.targetTexture, rig.GetComponent<RenderToTextureCreator>()->targetTexture);
    ASSERT_EQ(camera.GetObject().Children().size(), 1u);
    EXPECT_NEAR(camera.GetObject().Children()[0]->LocalPosition().z, 2.1f, 1e-5);

    // The failure of its waking is reported as it wakes.
    Build("name: Empty\ncomponents: { RenderToTextureCreator: { orthographicCamera: ~ } }\n");
    EXPECT_GE(::Testing::TakeErrors("must have a prefab with at least 1 renderer"), 1);
}

TEST_F(RenderUtilitiesTest, TheManagerCountsRigsAndProjectors) {
    AddFile("rigs/film.yaml", R"(name: Film
components: { RenderToTextureCreator: { orthographicCamera: Lens, prefab: Model } }
children:
  - { name: Lens, components: { Camera: {} } }
  - { name: Model, active: false, components: { MeshRenderer: { mesh: { shapes: [!Box {}] } } } }
)");
    RenderManager* manager = nullptr;
    // The callback runs while the scene starts and fills in the pointer, so the manager can be
    // used only after this call.
    StartSceneWithAssets(
        "Render", "", [&](SceneInitialiser& initialiser) { manager = &initialiser.AcquireManager<RenderManager>(); });
    auto* creator = app->GetResources().Load<RenderToTextureCreator>("rigs/film").Get();
    ASSERT_TRUE(creator);
    auto key = std::make_shared<RenderToTextureUniqueId>(*creator, "shop");
    manager->AcquireRenderToTexture(key);
    SceneObject* rig = manager->RigOf(key);
    ASSERT_TRUE(rig);
    // A second request for the same key raises the count and hands back the same rig, so it takes
    // two releases to let it go.
    manager->AcquireRenderToTexture(key);
    EXPECT_EQ(manager->RigOf(key), rig);
    // This reference turns empty when the object is destroyed, which the raw pointer cannot show.
    Ref<SceneObject> kept = rig;
    manager->ReleaseRenderToTexture(key);
    manager->ReleaseRenderToTexture(key);
    // The rig goes with the next frame, not within the release.
    Step();
    EXPECT_FALSE(kept);
    // The count is already zero, so a further release is an error that names the key.
    EXPECT_THAT([&] { manager->ReleaseRenderToTexture(key); }, Fails<InvalidOperationError>("id='shop'"));

    SceneObject& first = Build("name: A\ncomponents: { MeshProjector: {} }\n");
    SceneObject& second = Build("name: B\ncomponents: { MeshProjector: {} }\n");
    // Null is accepted but not counted.
    manager->RegisterMeshProjector(nullptr);
    EXPECT_FALSE(manager->DepthTextureRequested());
    manager->RegisterMeshProjector(first.GetComponent<MeshProjector>());
    manager->RegisterMeshProjector(second.GetComponent<MeshProjector>());
    EXPECT_TRUE(manager->DepthTextureRequested());
    manager->UnregisterMeshProjector(first.GetComponent<MeshProjector>());
    // One projector is still registered; the depth texture is wanted until the last one leaves.
    EXPECT_TRUE(manager->DepthTextureRequested());
    manager->UnregisterMeshProjector(second.GetComponent<MeshProjector>());
    EXPECT_FALSE(manager->DepthTextureRequested());
    EXPECT_THAT([&] { manager->UnregisterMeshProjector(first.GetComponent<MeshProjector>()); },
                Fails<InvalidOperationError>("meshProjector=A"));
}

TEST_F(RenderUtilitiesTest, TheHorizontalViewStaysWhateverTheShape) {
    struct Case {
        int width, height;
        float verticalAngle, orthographicSize;
    };
    // The width is fixed and the height follows the shape. For 1080 by 1920 the factor is 1.778: 2
    // * atan(tan(22.5) * 1.778) = 72.73 degrees, and 5 * 1.778 = 8.89. A square leaves 45 and 5 as
    // they are.
    for (const Case& each : {Case{1080, 1920, 72.73f, 8.89f}, Case{500, 500, 45, 5}}) {
        // Doubled braces are how the formatter writes single ones.
        SceneObject& object =
            Build(fmt::format("name: View\ncomponents:\n  Camera: {{ targetTexture: {{ isRenderTarget: true }} }}\n  "
                              "HorizontalFov: {{}}\n"
                              "  HorizontalSize: {{}}\n"));
        Camera& camera = *object.GetComponent<Camera>();
        camera.targetTexture->Resize(each.width, each.height);
        // Refreshed by hand because the target changed size after the components woke.
        object.GetComponent<HorizontalFov>()->Refresh();
        object.GetComponent<HorizontalSize>()->Refresh();
        EXPECT_NEAR(camera.fieldOfView, each.verticalAngle, 0.01) << each.width;
        EXPECT_NEAR(camera.orthographicSize, each.orthographicSize, 0.01) << each.width;
    }
}

}  // namespace
}  // namespace Kelvane::Testing

namespace Kelvane::Testing {
namespace {

// The unnamed namespace is reopened in the same source, so the fixture and the using lines above
// still apply.
TEST_F(RenderUtilitiesTest, ASphericalRigLooksAtItsPivot) {
    SceneObject& object = Build("name: Rig\ncomponents: { SphericalCameraControl: {} }\n");
    auto& rig = *object.GetComponent<Rendering::SphericalCameraControl>();
    ASSERT_EQ(object.Children().size(), 1u);
    EXPECT_EQ(object.Children()[0]->Name(), "main_camera");
    EXPECT_EQ(rig.animator, nullptr);

    rig.UpdateCamera(Vector3(0), Vector3(0, 0, 1), 10.f, 30.f);
    // The rig stands at the pivot minus direction times distance: 0 - 10 * (0, 0, 1).
    EXPECT_NEAR(glm::distance(object.Position(), Vector3(0, 0, -10)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(object.Forward(), Vector3(0, 0, 1)), 0, 1e-5);
    EXPECT_FLOAT_EQ(rig.CameraComponent().fieldOfView, 30);
    // Seen from the rig, the pivot lies 10 units straight ahead.
    EXPECT_NEAR(rig.WorldSpaceToLocalSpace(Vector3(0)).z, 10, 1e-4);
    // A direction must have length 1; this one has length 2 and is refused.
    EXPECT_THAT([&] { rig.LocalDirectionToWorldSpace(Vector3(0, 0, 2)); }, ::Testing::Fails<ArgumentError>());

    // The switches keep what they are told.
    rig.SetHDREnabled(false);
    rig.SetMSAAEnabled(true);
    rig.SetOcclusionCullingEnabled(false);
    EXPECT_FALSE(rig.HDREnabled());
    EXPECT_TRUE(rig.MSAAEnabled());
    EXPECT_FALSE(rig.OcclusionCullingEnabled());
    rig.MarkAsMain();
    EXPECT_EQ(rig.CameraComponent().GetObject().Tag(), "MainCamera");

    // Through its interface, the rig is placed as directly.
    Rendering::ISphericalCameraControlProxy& proxy = rig;
    proxy.UpdateCamera(Vector3(1, 0, 0), Vector3(1, 0, 0), 2.f);
    // With the field of view left out, the placing rule is the same: (1, 0, 0) - 2 * (1, 0, 0) =
    // (-1, 0, 0).
    EXPECT_NEAR(glm::distance(proxy.CameraPosition(), Vector3(-1, 0, 0)), 0, 1e-5);
}

TEST_F(RenderUtilitiesTest, ALightmapMergerGivesItsSlotOnceAndGoes) {
    SceneObject& root = Build(R"(name: Lit
components: { LightmapMerger: { lightMapIndex: 3, lightmapScaleOffset: [0.5, 0.5, 0.25, 0] } }
children:
  - { name: A, components: { MeshRenderer: {} } }
  - { name: B, active: false, children: [{ name: C, components: { MeshRenderer: {} } }] }
)");
    SceneObject& unlit = Build(R"(name: Unlit
components: { LightmapMerger: {}, MeshRenderer: { lightmapIndex: 1 } }
)");
    // C sits under an inactive parent and must receive the slot as well.
    for (const char* path : {"A", "B/C"}) {
        const auto* renderer = root.Find(path)->GetComponent<MeshRenderer>();
        EXPECT_EQ(renderer->lightmapIndex, 3) << path;
        EXPECT_EQ(renderer->lightmapScaleOffset, Vector4(0.5f, 0.5f, 0.25f, 0)) << path;
    }
    EXPECT_EQ(unlit.GetComponent<MeshRenderer>()->lightmapIndex, 1);  // Index -1 changes nothing.
    // The merger removes itself once its values are handed out, but is gone only after a frame.
    // The renderers keep what they were given.
    Step();
    EXPECT_EQ(root.GetComponent<LightmapMerger>(), nullptr);
    EXPECT_EQ(unlit.GetComponent<LightmapMerger>(), nullptr);
}

TEST_F(RenderUtilitiesTest, GuiMessagesDrawOnlyInsideTheGuiPass) {
    App().Service<Input>().SetScreen({400, 300}, 160);
    GuiHelper::RenderGuiFullscreenMessage("Outside");  // No pass runs: nothing is drawn, nothing breaks.
    ImmediateGui gui;
    // Declared after the GUI and therefore destroyed before it, so the connection never outlives
    // what it belongs to.
    Connection pass = gui.Install([] {
        GuiHelper::RenderGuiFullscreenMessage("Loading", 40);
        GuiHelper::RenderGuiMessageAboveObject("Here", {0, 0, 0});
    });
    Step();
    // A rectangle takes 6 indices, so more than 12 means more than two rectangles were drawn.
    EXPECT_GT(App().Service<Renderer>().Ui().indices.size(), 12u);
    EXPECT_EQ(GuiHelper::ScreenRect(), (Rect{0, 0, 400, 300}));
}

}  // namespace
}  // namespace Kelvane::Testing
