#include "ui/widgets/images/kelvane_image.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "engine/render/texture.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class KelvaneImageTest : public ::Testing::CanvasTest {
protected:
    KelvaneImageTest() { RegisterUiWidgetTypes(); }

    KelvaneImage& Make(Vector2 size) {
        SceneObject& canvas = BuildCanvas(fmt::format(R"(
  - name: Icon
    components: {{ RectTransform: {{ sizeDelta: [{}, {}] }}, KelvaneImage: {{}} }}
)",
                                                      size.x, size.y));
        return *canvas.Find("Icon")->GetComponent<KelvaneImage>();
    }

    std::shared_ptr<Texture> texture = MakeAsset<Texture>(200, 100);
    std::shared_ptr<Sprite> wide = Sprite::Create(texture);
    std::shared_ptr<Sprite> other = Sprite::Create(texture, {0, 0, 50, 50});
};

TEST_F(KelvaneImageTest, OverrideLayersDecideWhatIsDrawnAndOnlyRealChangesRedraw) {
    KelvaneImage& image = Make({100, 100});
    image.SetSprite(wide);
    EXPECT_EQ(image.ActiveSprite(), wide);
    image.SetOverrideSprite(other);
    EXPECT_EQ(image.ActiveSprite(), other) << "the override wins";
    image.SetOverrideEmptySprite(true);
    EXPECT_EQ(image.ActiveSprite(), nullptr);
    EXPECT_EQ(image.PreferredWidth(), 0) << "no sprite answers no size";

    // The plain quad covers the whole rectangle with texture coordinates 0 to 1, in plain white.
    const UiMesh& plain = image.Mesh();
    ASSERT_EQ(plain.vertices.size(), 4u);
    EXPECT_EQ(plain.vertices[0].position, Vector2(-50, -50));
    EXPECT_EQ(plain.vertices[2].position, Vector2(50, 50));
    EXPECT_EQ(plain.vertices[2].uv, Vector2(1, 1));
    EXPECT_EQ(image.MainTexture(), nullptr);

    image.SetOverrideEmptySprite(false);
    image.SetOverrideSprite(nullptr);
    image.Mesh();
    const std::uint32_t version = image.MeshVersion();
    image.SetOverrideSprite(nullptr);
    image.SetOverrideColour(std::nullopt);
    image.SetAlpha(1);
    image.Mesh();
    EXPECT_EQ(image.MeshVersion(), version) << "writing what is there changes nothing";
    image.SetAlpha(0.5f);
    image.Mesh();
    EXPECT_NE(image.MeshVersion(), version);
}

TEST_F(KelvaneImageTest, TheDrawnColourIsTheOverrideTimesTheAlphaAndReadsBackSo) {
    KelvaneImage& image = Make({100, 100});
    image.SetColour(Colour::White());
    image.SetAlpha(0.5f);
    image.SetOverrideColour(Colour(1, 0, 0, 0.8f));
    EXPECT_EQ(image.GetColour(), Colour(1, 0, 0, 0.4f));
    EXPECT_EQ(image.OverrideColour(), Colour(1, 0, 0, 0.4f));
    image.SetColour(Colour(0, 0, 1, 1));
    EXPECT_EQ(image.GetColour(), Colour(1, 0, 0, 0.4f)) << "the base colour stays under the override";
    image.SetOverrideColour(std::nullopt);
    EXPECT_EQ(image.GetColour(), Colour(0, 0, 1, 0.5f));

    auto material = std::make_shared<UiMaterial>();
    material->greyscale = true;
    image.SetOverrideMaterial(material);
    EXPECT_EQ(image.GetMaterial(), material.get());
    image.SetOverrideMaterial(nullptr);
    EXPECT_EQ(image.GetMaterial(), nullptr);
}

TEST_F(KelvaneImageTest, AutomaticDensityShrinksALargeSpriteAndIgnoresTheSpritesOwnDensity) {
    struct Case {
        Vector2 rect;
        float pixelScale;
        float expected;
    };
    auto dense = Sprite::Create(texture, {}, {}, 400);
    for (const Case& c :
         {Case{{100, 100}, 1, 2}, Case{{100, 100}, 0.5f, 1}, Case{{400, 400}, 1, 1}, Case{{400, 400}, 2, 2}}) {
        KelvaneImage& image = Make(c.rect);
        image.SetSprite(dense);
        image.autoPixelsPerUnit = true;
        image.pixelScale = c.pixelScale;
        EXPECT_FLOAT_EQ(image.PixelsPerUnit(), c.expected) << c.rect.x << " at " << c.pixelScale;
    }
    KelvaneImage& manual = Make({100, 100});
    manual.SetSprite(dense);
    manual.pixelScale = 0.5f;
    EXPECT_FLOAT_EQ(manual.PixelsPerUnit(), 2) << "the sprite's own density, scaled";
}

TEST_F(KelvaneImageTest, FillSettingsStayWithinWhatTheirMethodAllows) {
    KelvaneImage& image = Make({100, 100});
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1);
    image.SetFillAmount(-2);
    EXPECT_EQ(image.FillAmount(), 0);
    image.SetFillOrigin(1);
    image.SetFillMethod(FillMethod::Radial90);
    EXPECT_EQ(image.FillOrigin(), 0) << "a new method starts from its first origin";

    SceneObject& loaded = Build(R"(
name: Loaded
components: { RectTransform: {}, KelvaneImage: { type: Filled, fillMethod: Horizontal, fillOrigin: 3, fillAmount: 4 } }
)");
    const KelvaneImage& read = *loaded.GetComponent<KelvaneImage>();
    EXPECT_EQ(read.FillOrigin(), 0);
    EXPECT_EQ(read.FillAmount(), 1);
}

TEST_F(KelvaneImageTest, OnlyTheSimpleModeReadsTheTextureCoordinatesThroughItsHook) {
    class Framed final : public KelvaneImage {
    public:
        Vector4 GetUv() const override { return {0.5f, 0, 1, 0.5f}; }
    };
    Framed& image =
        BuildCanvas("  - { name: Sheet, components: { RectTransform: {} } }").Find("Sheet")->AddComponent<Framed>();
    image.SetSprite(wide);
    EXPECT_EQ(image.Mesh().vertices[2].uv, Vector2(1, 0.5f));
    image.SetType(ImageType::Sliced);
    EXPECT_EQ(image.Mesh().vertices[2].uv, Vector2(1, 1)) << "the sliced mode reads the sprite itself";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
