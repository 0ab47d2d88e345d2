/*
 * Checks image types that change how a graphic is drawn: a sheet that shows one cell at a time, a
 * skewed quad, gradient and greyscale materials, and a graphic that draws nothing but still takes
 * pointers. The tests build an image from content, change its fields, and read the mesh, the
 * texture rectangle or the material that results.
 */
#include "ui/widgets/images/image_variants.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "engine/render/texture.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class ImageVariantsTest : public ::Testing::CanvasTest {
protected:
    ImageVariantsTest() { RegisterUiWidgetTypes(); }

    template <class T>
    T& Make(const std::string& fields = "{}") {
        SceneObject& canvas = BuildCanvas(
            fmt::format("  - {{ name: Image, components: {{ RectTransform: {{ sizeDelta: [100, 100] }}, {}: {} }} }}\n",
                        TypeOf<T>().name, fields));
        return *canvas.Find("Image")->GetComponent<T>();
    }

    std::shared_ptr<Sprite> sprite = Sprite::Create(MakeAsset<Texture>(80, 40));
};

TEST_F(ImageVariantsTest, ASheetWalksItsFramesFromTheTopLeftAndLoops) {
    auto& sheet = Make<KelvaneImageSheet>("{ type: Sliced, gridWidth: 4, gridHeight: 2, frameRate: 10 }");
    EXPECT_EQ(sheet.Type(), ImageType::Simple) << "enabling forces the mode that reads the frame";
    sheet.SetSprite(sprite);
    struct Case {
        float seconds;
        int frame;
        Vector4 uv;
    };
    // Advance adds to the time already played. At 10 frames a second 0.35 s is frame 3, the last
    // cell of the top row; 0.45 s is frame 4, the first of the lower row; 0.85 s is frame 8, which
    // wraps to 0 in a grid of eight. The times fall between frame changes, so rounding cannot tip
    // them over.
    for (const Case& c : {Case{0.35f, 3, {0.75f, 0.5f, 1, 1}}, Case{0.1f, 4, {0, 0, 0.25f, 0.5f}},
                          Case{0.4f, 0, {0, 0.5f, 0.25f, 1}}}) {
        sheet.Advance(c.seconds);
        EXPECT_EQ(sheet.CurrentFrame(), c.frame) << c.seconds;
        EXPECT_EQ(sheet.GetUv(), c.uv) << c.seconds;
    }
    sheet.frameRate = 0;
    sheet.Advance(0.3f);
    EXPECT_EQ(sheet.CurrentFrame(), 0);
    EXPECT_EQ(sheet.GetUv(), Vector4(0, 0, 1, 1)) << "the whole sprite";
    sheet.frameRate = 10;
    sheet.gridWidth = 0;
    sheet.Advance(0.3f);
    EXPECT_EQ(sheet.GetUv(), Vector4(0, 0, 1, 1)) << "an empty grid shows frame 0 of nothing: the whole sprite";
}

TEST_F(ImageVariantsTest, ASkewMovesOneEdgeOrBothHalfWay) {
    struct Case {
        SkewImage::UniformSide side;
        float top, bottom;
    };
    // The tangent of 45 degrees is 1, so over a height of 100 the full shift is 100. One side
    // moves the bottom by all of it, the other the top, and the centre gives 50 to each in
    // opposite directions.
    for (const Case& c : {Case{SkewImage::UniformSide::SideOne, 0, 100}, Case{SkewImage::UniformSide::Center, 50, -50},
                          Case{SkewImage::UniformSide::SideTwo, 100, 0}}) {
        auto& image = Make<SkewImage>("{ skewAngle: 45 }");
        image.uniformSide = c.side;
        // The side is a plain field, so the mesh is marked as out of date by hand before it is
        // read.
        image.SetVerticesDirty();
        const UiMesh& mesh = image.Mesh();
        ASSERT_EQ(mesh.vertices.size(), 4u);
        // Bottom-left, top-left: how far each moved from x = -50.
        EXPECT_FLOAT_EQ(mesh.vertices[1].position.x + 50, c.top) << static_cast<int>(c.side);
        EXPECT_FLOAT_EQ(mesh.vertices[0].position.x + 50, c.bottom) << static_cast<int>(c.side);
    }
    UiMesh flat;
    // Both corners have y = 5, which leaves a height of 0 to measure the skew against.
    flat.AddQuad(Vector2(0, 5), Vector2(10, 5), Vector2(0), Vector2(1), 0xFFFFFFFF);
    SkewImage::Skew(flat, 45, 100, SkewImage::SkewMode::Horizontal, SkewImage::UniformSide::SideOne);
    EXPECT_EQ(flat.vertices[0].position, Vector2(0, 5)) << "a flat mesh is left alone";
    EXPECT_THROW(SkewImage::CalculateDistance({0, 1}, 0, static_cast<SkewImage::UniformSide>(5)), NotImplementedError);
}

TEST_F(ImageVariantsTest, GradientImagesEachShadeThroughTheirOwnMaterial) {
    auto& warm = Make<GradientImage>("{ primaryTint: \"#FF0000\", secondaryTint: \"#0000FF\" }");
    auto& cool = Make<GradientImage>("{ primaryTint: \"#00FF00\" }");
    ASSERT_NE(warm.GetMaterial(), nullptr);
    EXPECT_NE(warm.GetMaterial(), cool.GetMaterial());
    const UiMesh& mesh = warm.Mesh();
    EXPECT_EQ(mesh.vertices[1].colour, Colour(1, 0, 0).Packed()) << "the top in the first colour";
    EXPECT_EQ(mesh.vertices[0].colour, Colour(0, 0, 1).Packed());
    // Called for its effect: building this mesh must put green into its own material and leave the
    // red of the other one, checked next, as it was.
    cool.Mesh();
    EXPECT_EQ(warm.GetMaterial()->GetColour("_Color"), Colour(1, 0, 0));
    EXPECT_EQ(cool.GetMaterial()->GetColour("_Color"), Colour(0, 1, 0));

    // These need no colours of their own, so unlike the gradients two images can use one material.
    auto& grey = Make<GreyscaleImage>();
    auto& other = Make<GreyscaleImage>();
    ASSERT_NE(grey.GetMaterial(), nullptr);
    EXPECT_TRUE(grey.GetMaterial()->greyscale);
    EXPECT_EQ(grey.GetMaterial(), other.GetMaterial()) << "shared";
}

TEST_F(ImageVariantsTest, ANonDrawingGraphicCatchesPointersAndDrawsNothing) {
    auto& graphic = Make<NonDrawingGraphic>();
    // An empty mesh must not cost the graphic its pointer events, so both are checked on the same
    // object.
    EXPECT_TRUE(graphic.Mesh().vertices.empty());
    EXPECT_TRUE(graphic.RaycastTarget());
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
