/*
 * Checks the manager that draws objects into textures away from the screen. It hands out two kinds
 * of target, one that pictures an object through a hidden camera and one that lays out a UI
 * template on a hidden canvas, and both helpers exist just while targets do. A target is created,
 * set up with a size and a template, rendered on demand and released; its texture is shared and
 * may outlive it. The tests step a frame after a release or a replacement before they check that
 * the old objects are gone.
 */
#include "ui/widgets/images/render_texture.h"

#include "data/data_test.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

using ::Testing::Fails;

class RenderTextureTest : public Kelvane::Testing::DataTest {
protected:
    RenderTextureTest() {
        RegisterUiWidgetTypes();
        // The manager is acquired while the scene is being initialised, and the pointer kept here
        // belongs to that scene. The last test starts another scene and does not use the pointer
        // after that.
        StartSceneWithAssets("Portraits", "", [this](SceneInitialiser& initialiser) {
            manager = &initialiser.AcquireManager<UiRenderTextureManager>();
        });
    }

    /// A red box, placed out of the way: only its instances are on the render layer.
    SceneObject& Box() {
        MeshBuilder builder;
        builder.colour = Colour(1, 0, 0);
        builder.BevelledBox(Vector3(4, 4, 1), 0.02f);
        SceneObject& object = SceneObject::Create("Box");
        object.SetPosition({0, -100, 0});
        object.AddComponent<MeshRenderer>().mesh = MakeAsset<Mesh>(builder.Take());
        return object;
    }

    UiRenderTextureManager* manager = nullptr;
};

TEST_F(RenderTextureTest, TheHiddenSceneLastsFromTheFirstTargetToTheLastRelease) {
    EXPECT_FALSE(manager->Prepared()) << "idle until a target is made";
    UiRenderTexture& first = manager->CreateRenderTexture(false, false);
    UiRenderTexture& second = manager->CreateRenderTexture(true, false);
    ASSERT_TRUE(manager->Prepared());
    // The mask has the single bit of layer 8, the layer the targets are placed on, so the camera
    // sees nothing of the ordinary scene.
    EXPECT_EQ(manager->RenderCamera()->cullingMask, 1u << 8);
    // A disabled camera takes no part in normal frames; a picture is made when a target is told to
    // render.
    EXPECT_FALSE(manager->RenderCamera()->Enabled());
    EXPECT_EQ(first.GetObject().Parent(), &manager->RenderCamera()->GetObject());
    EXPECT_EQ(second.GetObject().Parent(), &manager->RenderCanvas()->GetObject());
    EXPECT_FALSE(second.GetObject().ActiveSelf());
    EXPECT_EQ(second.GetObject().Layer(), 8);

    // One target is left after this, so the camera and canvas must survive the frame. The second
    // release brings the count to none and takes them away.
    manager->Release(first);
    Step();
    EXPECT_TRUE(manager->Prepared());
    manager->Release(second);
    Step();
    EXPECT_FALSE(manager->Prepared());
    manager->CreateRenderTexture(false, false);
    EXPECT_TRUE(manager->Prepared()) << "made again";
}

TEST_F(RenderTextureTest, EachKindOfTargetTakesOnlyItsOwnSetUp) {
    SceneObject& box = Box();
    UiRenderTexture& portrait = manager->CreateRenderTexture(false, false);
    UiRenderTexture& panel = manager->CreateRenderTexture(true, false);
    EXPECT_THAT([&] { portrait.SetupUi(64, 64, box); },
                Fails<InvalidOperationError>("Cannot call SetupUi() on a non-UI render texture"));
    EXPECT_THAT([&] { panel.Setup(64, 64, box, {}, {}, 0.3f, 100, 60); },
                Fails<InvalidOperationError>("Cannot call Setup() on a UI render texture"));
    EXPECT_THAT([&] { panel.SetupOrthographic(64, 64, box, {}, {}, 0.3f, 100, 2); },
                Fails<InvalidOperationError>("Cannot call SetupOrthographic() on a UI render texture"));
    // The two refused calls came before any valid set-up, so a null texture shows that the kind is
    // checked before anything is created.
    EXPECT_EQ(panel.GetTexture(), nullptr) << "unchanged";

    portrait.SetupOrthographic(32, 16, box, {0, 0, 5}, {}, 0.3f, 100, 3);
    EXPECT_TRUE(portrait.Orthographic());
    // Holding the old texture keeps its memory in use, so the new one cannot get the same address
    // and the comparison after the second set-up means what it says.
    const std::shared_ptr<Texture> orthographic = portrait.GetTexture();
    // A Ref turns false once its object is destroyed, which lets the test see the old instance go
    // after the next frame.
    Ref<SceneObject> instance = portrait.PrefabInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->Layer(), 8);
    EXPECT_EQ(orthographic->Width(), 32);
    portrait.Setup(64, 64, box, {0, 0, 5}, {}, 0.3f, 100, 60);
    EXPECT_FALSE(portrait.Orthographic()) << "perspective again";
    EXPECT_NE(portrait.GetTexture(), orthographic);
    Step();
    EXPECT_FALSE(instance) << "the old instance goes";
    // SetupUi() takes no camera values; the two read back below are the ones it sets by itself.
    panel.SetupUi(64, 64, box);
    EXPECT_EQ(panel.Fov(), 45);
    EXPECT_EQ(panel.Near(), 50);
}

TEST_F(RenderTextureTest, APictureOutlivesItsTargetAndOthersNeverSeeTheInstance) {
    // Attaches the renderer without a window, so that pictures can be drawn and their pixels read.
    app->Service<Renderer>().AttachSurfaceless(64, 64);
    SceneObject& box = Box();
    UiRenderTexture& portrait = manager->CreateRenderTexture(false, false);
    portrait.Setup(64, 64, box, {0, 0, 5}, {}, 0.3f, 100, 60);
    // The target is inactive outside its own rendering, so other cameras have nothing to draw even
    // though the instance exists.
    EXPECT_FALSE(portrait.GetObject().ActiveInHierarchy());
    // The returned pointer is what keeps the picture alive: the target was the last one, so the
    // hidden scene goes with it, yet the pixels are still read below.
    const std::shared_ptr<Texture> picture = portrait.RenderAndRelease();
    Step();
    EXPECT_FALSE(manager->Prepared());
    const Colour centre = picture->GetPixel(32, 32), corner = picture->GetPixel(1, 1);
    EXPECT_GT(centre.r, 0.3f);
    EXPECT_LT(centre.g, 0.2f);
    EXPECT_EQ(corner.a, 0) << "a clear background";
}

TEST_F(RenderTextureTest, AUiTargetDrawsItsTemplateIntoItsTextureAndNothingOnTheScreen) {
    Renderer& renderer = app->Service<Renderer>();
    renderer.AttachSurfaceless(64, 64);
    SceneObject& card = Build(R"(
name: Card
components: { RectTransform: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }, Image: { colour: "#00FF00" } }
children:
  - { name: Badge, components: { RectTransform: { anchorMin: [0, 0], anchorMax: [0.25, 0.25], sizeDelta: [0, 0] }, Image: { colour: "#FF0000" } } }
)");
    UiRenderTexture& panel = manager->CreateRenderTexture(true, false);
    panel.SetupUi(40, 80, card);
    panel.Render();
    const std::shared_ptr<Texture> picture = panel.GetTexture();
    // On a texture of 40 by 80 the badge's quarter anchors give 10 by 20 pixels. The point (4, 8)
    // lies inside it, (20, 60) lies on the card alone, and (14, 24), checked further down, is just
    // past the badge in both directions.
    const Colour middle = picture->GetPixel(20, 60), badge = picture->GetPixel(4, 8);
    EXPECT_GT(middle.g, 0.9f);
    EXPECT_LT(middle.r, 0.1f);
    EXPECT_EQ(middle.a, 1);
    EXPECT_GT(badge.r, 0.9f) << "the lower-left quarter, laid out on the texture's own size";
    EXPECT_LT(badge.g, 0.1f);
    EXPECT_GT(picture->GetPixel(14, 24).g, 0.9f) << "past the quarter";
    WritePng(::Testing::PictureFile("ui_render_texture.png"), 40, 80, picture->Pixels());

    Step();
    EXPECT_TRUE(renderer.Ui().batches.empty()) << "the screen shows none of it";
    // Renders into the same texture, so the pointer taken before the frame sees the new drawing
    // without another GetTexture().
    panel.Render();
    EXPECT_GT(picture->GetPixel(4, 8).r, 0.9f) << "drawn again on demand";
}

TEST_F(RenderTextureTest, TargetsNeedTheRenderLayerAndPersistedOnesOutliveTheScene) {
    // Takes the name away from layer 8, so no layer is called RenderTexture. The manager finds its
    // layer by name: creation fails now and succeeds once layer 12 bears the name.
    app->Service<LayerNames>().SetName(8, "");
    EXPECT_THAT(
        [&] { manager->CreateRenderTexture(false, false); },
        Fails<InvalidOperationError>("UiRenderTextureManager requires an assigned layer called \"RenderTexture\""));
    app->Service<LayerNames>().SetName(12, "RenderTexture");
    UiRenderTexture& kept = manager->CreateRenderTexture(false, true);
    UiRenderTexture& dropped = manager->CreateRenderTexture(false, false);
    EXPECT_EQ(kept.GetObject().Layer(), 12);
    // The plain references would dangle if their objects were destroyed; these can still be asked
    // afterwards.
    Ref<UiRenderTexture> keptRef = &kept, droppedRef = &dropped;

    // Replaces the scene that both targets were made in. The target created with true as its
    // second argument survives the change, the other goes with the old scene.
    StartSceneWithAssets("Next", "",
                         [](SceneInitialiser& initialiser) { initialiser.AcquireManager<UiRenderTextureManager>(); });
    Step();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
