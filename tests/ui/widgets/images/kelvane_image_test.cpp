/*
 * Builds one image widget at a time from a short canvas description, changes its settings and
 * reads back what it resolves to or the mesh it generates. Sprite, colour and material each have a
 * base value and an override layer above it, so the tests change one layer and check that the
 * other is kept. Mesh() brings the geometry up to date and MeshVersion() tells whether it was
 * rebuilt, which is why the redraw checks call Mesh() before they read the version. The fill tests
 * compare the bounds of the drawn vertices with worked rectangles.
 */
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
        // The doubled braces are literal braces for fmt::format, and the two single pairs take the
        // size. With {100, 100} the text reads sizeDelta: [100, 100], a square centred on its
        // pivot that runs from -50 to 50.
        SceneObject& canvas = BuildCanvas(fmt::format(R"(
  - name: Icon
    components: {{ RectTransform: {{ sizeDelta: [{}, {}] }}, KelvaneImage: {{}} }}
)",
                                                      size.x, size.y));
        return *canvas.Find("Icon")->GetComponent<KelvaneImage>();
    }

    // Declared before the two sprites because members are initialised in order of declaration and
    // both sprites are cut from this texture.
    std::shared_ptr<Texture> texture = MakeAsset<Texture>(200, 100);
    std::shared_ptr<Sprite> wide = Sprite::Create(texture);
    std::shared_ptr<Sprite> other = Sprite::Create(texture, {0, 0, 50, 50});
};

TEST_F(KelvaneImageTest, OverrideLayersDecideWhatIsDrawnAndOnlyRealChangesRedraw) {
    KelvaneImage& image = Make({100, 100});
    image.SetSprite(Sprite::Create(texture, {}, Vector4(10)));
    EXPECT_TRUE(image.HasBorder());
    image.SetSprite(wide);
    EXPECT_EQ(image.ActiveSprite(), wide);
    image.SetOverrideSprite(other);
    EXPECT_EQ(image.ActiveSprite(), other) << "the override wins";
    image.SetOverrideEmptySprite(true);
    EXPECT_EQ(image.ActiveSprite(), nullptr);
    // Goes in as the base sprite while the empty override is still on. It has a border, so the
    // false answer below shows that HasBorder() asks the active sprite, not the base one.
    image.SetSprite(Sprite::Create(texture, {}, Vector4(10)));
    EXPECT_FALSE(image.HasBorder()) << "no active sprite, no border";
    EXPECT_EQ(image.PreferredWidth(), 0) << "no sprite answers no size";

    // The plain quad covers the whole rectangle with texture coordinates 0 to 1, in plain white.
    const UiMesh& plain = image.Mesh();
    ASSERT_EQ(plain.vertices.size(), 4u);
    EXPECT_EQ(plain.vertices[0].position, Vector2(-50, -50));
    EXPECT_EQ(plain.vertices[2].position, Vector2(50, 50));
    EXPECT_EQ(plain.vertices[2].uv, Vector2(1, 1));
    // With no active sprite the quad is still generated, but it has no texture to draw with.
    EXPECT_EQ(image.MainTexture(), nullptr);

    image.SetOverrideEmptySprite(false);
    image.SetOverrideSprite(nullptr);
    // Applies the two changes above before the version is noted. Without this call their rebuild
    // would fall into the next Mesh() and the version would differ although the three writes in
    // between changed nothing.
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
    // The alpha set before multiplies the override's own: 0.8 times 0.5 gives 0.4.
    // OverrideColour() reads back with the product as well, so writing its result back would apply
    // the alpha a second time.
    image.SetOverrideColour(Colour(1, 0, 0, 0.8f));
    EXPECT_EQ(image.GetColour(), Colour(1, 0, 0, 0.4f));
    EXPECT_EQ(image.OverrideColour(), Colour(1, 0, 0, 0.4f));
    image.SetColour(Colour(0, 0, 1, 1));
    EXPECT_EQ(image.GetColour(), Colour(1, 0, 0, 0.4f)) << "the base colour stays under the override";
    // With the override gone the base colour written beneath it shows, and its alpha of 1 times
    // the kept 0.5 gives 0.5. The alpha is therefore a factor of its own, lost neither with a new
    // base colour nor with the override.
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
    // The texture is 200 wide, so a rectangle 100 wide gives 200 / 100 = 2, and a scale of 0.5
    // makes that 1. A rectangle 400 wide would give 0.5, which is raised to 1. The last case shows
    // that this floor comes before the scale: 1 times 2 is 2, while 0.5 times 2 would have stopped
    // at 1. The sprite's density of 400 plays no part.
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
    // Here the density of 400 does count: it stands for a factor of 4, and the scale of 0.5 brings
    // that to 2.
    manual.pixelScale = 0.5f;
    EXPECT_FLOAT_EQ(manual.PixelsPerUnit(), 2) << "the sprite's own density, scaled";
}

TEST_F(KelvaneImageTest, FillSettingsStayWithinWhatTheirMethodAllows) {
    KelvaneImage& image = Make({100, 100});
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1);
    image.SetFillAmount(-2);
    EXPECT_EQ(image.FillAmount(), 0);
    // Set before the method so that the change of method has an origin to reset. Code that wants
    // both must set the method first, as the table test below does.
    image.SetFillOrigin(1);
    image.SetFillMethod(FillMethod::Radial90);
    EXPECT_EQ(image.FillOrigin(), 0) << "a new method starts from its first origin";

    // Values read from a file pass the same limits as the setters. A horizontal fill has two
    // origins, so 3 is out of range and becomes 0 rather than the nearest valid one, while the
    // amount of 4 is cut to 1.
    SceneObject& loaded = Build(R"(
name: Loaded
components: { RectTransform: {}, KelvaneImage: { type: Filled, fillMethod: Horizontal, fillOrigin: 3, fillAmount: 4 } }
)");
    const KelvaneImage& read = *loaded.GetComponent<KelvaneImage>();
    EXPECT_EQ(read.FillOrigin(), 0);
    EXPECT_EQ(read.FillAmount(), 1);
}

TEST_F(KelvaneImageTest, EachOriginNamesTheSideOrCornerTheFillStartsFrom) {
    using I = KelvaneImage;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vector2 min, max;  // of what is drawn, in a 100 x 100 rectangle centred on its pivot
    };
    for (const Case& c : {
             // A quarter of the 100 units is 25, so a fill from the left covers -50 to -25. The
             // radial rows sweep clockwise: a quarter of the full circle from the bottom covers
             // the lower-left quadrant, and half of the half circle around the bottom edge's
             // middle covers the left half.
             Case{FillMethod::Horizontal, int(I::OriginHorizontal::Left), 0.25f, {-50, -50}, {-25, 50}},
             Case{FillMethod::Horizontal, int(I::OriginHorizontal::Right), 0.25f, {25, -50}, {50, 50}},
             Case{FillMethod::Vertical, int(I::OriginVertical::Bottom), 0.25f, {-50, -50}, {50, -25}},
             Case{FillMethod::Vertical, int(I::OriginVertical::Top), 0.25f, {-50, 25}, {50, 50}},
             Case{FillMethod::Radial180, int(I::Origin180::Bottom), 0.5f, {-50, -50}, {0, 50}},
             Case{FillMethod::Radial180, int(I::Origin180::Left), 0.5f, {-50, 0}, {50, 50}},
             Case{FillMethod::Radial180, int(I::Origin180::Top), 0.5f, {0, -50}, {50, 50}},
             Case{FillMethod::Radial180, int(I::Origin180::Right), 0.5f, {-50, -50}, {50, 0}},
             Case{FillMethod::Radial360, int(I::Origin360::Bottom), 0.25f, {-50, -50}, {0, 0}},
             Case{FillMethod::Radial360, int(I::Origin360::Right), 0.25f, {0, -50}, {50, 0}},
             Case{FillMethod::Radial360, int(I::Origin360::Top), 0.25f, {0, 0}, {50, 50}},
             Case{FillMethod::Radial360, int(I::Origin360::Left), 0.25f, {-50, 0}, {0, 50}},
         }) {
        KelvaneImage& image = Make({100, 100});
        image.SetSprite(wide);
        image.SetType(ImageType::Filled);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        // Starts inside out, so that the first vertex replaces both bounds. A mesh without
        // vertices would leave them at 1e9 and fail the comparisons.
        Vector2 min(1e9f), max(-1e9f);
        for (const auto& vertex : image.Mesh().vertices) {
            min = glm::min(min, vertex.position);
            max = glm::max(max, vertex.position);
        }
        const std::string label = fmt::format("method {} origin {}", int(c.method), c.origin);
        EXPECT_NEAR(min.x, c.min.x, 1e-3f) << label;
        EXPECT_NEAR(min.y, c.min.y, 1e-3f) << label;
        EXPECT_NEAR(max.x, c.max.x, 1e-3f) << label;
        EXPECT_NEAR(max.y, c.max.y, 1e-3f) << label;
    }
}

TEST_F(KelvaneImageTest, OnlyTheSimpleModeReadsTheTextureCoordinatesThroughItsHook) {
    class Framed final : public KelvaneImage {
    public:
        // Holds the lower-left corner followed by the upper-right one, so vertex 2, the
        // upper-right of the quad, gets (1, 0.5).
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
