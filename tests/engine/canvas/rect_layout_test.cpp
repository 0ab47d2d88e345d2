/*
 * Checks where rectangles, layout groups and image meshes put things, against numbers worked out
 * by hand for a 540x960 screen with y growing upwards. Changes to anchors, sizes and offsets are
 * read back at once, while layout groups and the size fitter get a frame step before their results
 * are read. The mesh tests need no canvas: they fill a sprite and a shape, call the mesh builder
 * and look at vertex counts, corners and texture coordinates.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_groups.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "support/canvas_test.h"

namespace {

using namespace Engine;

class RectLayoutTest : public Testing::CanvasTest {
protected:
    RectTransform& RectOf(SceneObject& root, std::string_view path) {
        SceneObject* found = root.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found->GetComponent<RectTransform>();
    }
    /// The rectangle in screen pixels.
    static Rect Screen(RectTransform& rect) { return rect.ScreenRect(); }
};

TEST_F(RectLayoutTest, AnchorsOffsetsAndEdgesPlaceAChildInItsParent) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Parent
    components: { RectTransform: { sizeDelta: [400, 300] } }
    children: [{ name: Child, components: { RectTransform: {} } }]
)");
    RectTransform& child = RectOf(canvas, "Parent/Child");
    // The parent is centred on the 540x960 screen: from (70, 330) to (470, 630).
    struct Case {
        const char* what;
        std::function<void(RectTransform&)> place;
        Rect expected;
    };
    // The cases run in this order on one child, and each starts from what the last one left. The
    // top edge case sets only the vertical axis: its x of 80 and width of 380 come from the
    // stretched case, while y is 630 - 10 - 50 = 570. Reordering the cases changes the expected
    // rectangles.
    const Case cases[] = {
        {"stretched, inset",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {1, 1});
             // With stretched anchors the size is relative to the parent: 400 - 20 = 380 wide and
             // 300 - 40 = 260 high. The centred pivot splits the difference, giving an inset of 10
             // at the sides and 20 above and below.
             r.SetSizeDelta({-20, -40});
         },
         {80, 350, 380, 260}},
        {"from the top edge",
         [](RectTransform& r) { r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50); },
         {80, 570, 380, 50}},
        {"pinned top left",
         [](RectTransform& r) {
             r.SetAnchors({0, 1}, {0, 1});
             r.SetPivot({0, 1});
             r.SetSizeDelta({100, 40});
             // Anchor and pivot are both the upper left corner, so the child's own corner lands at
             // (70 + 10, 630 - 10) = (80, 620). The rectangle's y is its lower edge, 620 - 40 =
             // 580.
             r.SetAnchoredPosition({10, -10});
         },
         {80, 580, 100, 40}},
        {"offsets",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {1, 1});
             // Offsets run from the anchors to the edges, so the pivot left in the corner by the
             // previous case makes no difference. The lower left is (70 + 5, 330 + 5) and the
             // upper right (470 - 15, 630 - 25).
             r.SetOffsetMin({5, 5});
             r.SetOffsetMax({-15, -25});
         },
         {75, 335, 380, 270}},
    };
    for (const Case& c : cases) {
        c.place(child);
        const Rect got = Screen(child);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.what;
        EXPECT_NEAR(got.width, c.expected.width, 0.01f) << c.what;
        EXPECT_NEAR(got.height, c.expected.height, 0.01f) << c.what;
    }
    // The child still stands as the last case placed it. Corners go clockwise from the lower left:
    // lower left, upper left, upper right, lower right.
    const auto corners = child.WorldCorners();
    EXPECT_EQ(Vector2(corners[0]), Vector2(75, 335));
    EXPECT_EQ(Vector2(corners[1]), Vector2(75, 605));
    EXPECT_EQ(Vector2(corners[2]), Vector2(455, 605));
    EXPECT_EQ(Vector2(corners[3]), Vector2(455, 335));
}

TEST_F(RectLayoutTest, AScaledCanvasConvertsBetweenScreenAndLocalPoints) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Box
    components: { RectTransform: { sizeDelta: [100, 50], anchoredPosition: [20, 0] } }
)",
                                      2);
    RectTransform& box = RectOf(canvas, "Box");
    // The canvas is 270x480 units; the box's centre is 20 units right of the screen's centre.
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->Size(), Vector2(270, 480));
    const Rect screen = Screen(box);
    // In pixels the centre is 270 + 20 * 2 = 310 and the size 200x100, so the box runs from 210 to
    // 410 across and from 430 to 530 up.
    EXPECT_EQ(screen, (Rect{210, 430, 200, 100}));
    // This is the middle of the right edge. It lies 100 pixels from the box's centre, which is 50
    // local units at a scale of 2.
    const auto local = box.ScreenToLocal({410, 480});
    // The conversion may give no point, so the test stops here before reading an empty result.
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 50, 1e-3f);
    EXPECT_NEAR(local->y, 0, 1e-3f);
    // Five pixels inside the lower left corner; the next point is five pixels to the left of the
    // edge.
    EXPECT_TRUE(box.ContainsScreenPoint({215, 435}));
    EXPECT_FALSE(box.ContainsScreenPoint({205, 435}));
}

TEST_F(RectLayoutTest, AResizedParentMovesItsChildrenAndSaysSoOnce) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Parent
    components: { RectTransform: { sizeDelta: [400, 300] } }
    children: [{ name: Fill, components: { RectTransform: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] } } }]
)");
    RectTransform& parent = RectOf(canvas, "Parent");
    RectTransform& fill = RectOf(canvas, "Parent/Fill");
    int parentChanges = 0, fillChanges = 0;
    Connection a = parent.SizeChanged.Add([&] { ++parentChanges; });
    Connection b = fill.SizeChanged.Add([&] { ++fillChanges; });
    parent.SetSizeDelta({200, 100});
    // The same size again is no change and must raise no second event, neither on the parent nor
    // on the child stretched over it.
    parent.SetSizeDelta({200, 100});
    EXPECT_EQ(parentChanges, 1);
    EXPECT_EQ(fillChanges, 1);
    EXPECT_EQ(fill.Size(), Vector2(200, 100));
    // Moving the parent leaves its size alone, so the count stays at one.
    parent.SetAnchoredPosition({5, 5});
    EXPECT_EQ(parentChanges, 1);
}

TEST_F(RectLayoutTest, AVerticalGroupSharesItsHeightByMinimumPreferredAndFlexibleSizes) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Column
    components:
      RectTransform: { sizeDelta: [200, 300] }
      VerticalLayoutGroup: { padding: { left: 10, right: 10, top: 10, bottom: 10 }, spacing: 5, childForceExpandWidth: true }
    children:
      - { name: A, components: { RectTransform: {}, LayoutElement: { preferredHeight: 50 } } }
      - { name: B, components: { RectTransform: {}, LayoutElement: { minHeight: 20, preferredHeight: 100 } } }
      - { name: C, components: { RectTransform: {}, LayoutElement: { flexibleHeight: 1 } } }
      - { name: Ignored, components: { RectTransform: { sizeDelta: [7, 7] }, LayoutElement: { ignoreLayout: true } } }
)");
    // The group places its children during the frame, so nothing is read before this step.
    Step();
    // The column spans y 330 to 630; children go down from 620.
    const Rect a = Screen(RectOf(canvas, "Column/A")), b = Screen(RectOf(canvas, "Column/B")),
               c = Screen(RectOf(canvas, "Column/C"));
    // The column starts at x 170, so the padding of 10 gives x 180 and a width of 180. A hangs
    // from 620 down to 570; B starts a spacing of 5 lower and ends at 570 - 5 - 100 = 465.
    EXPECT_EQ(a, (Rect{180, 570, 180, 50}));
    EXPECT_EQ(b, (Rect{180, 465, 180, 100}));
    // C takes what is left: 300 - 20 padding - 10 spacing - 150.
    EXPECT_EQ(c, (Rect{180, 340, 180, 120}));
    // A child that ignores the layout keeps its own size and takes neither room nor spacing, which
    // is why the sum above has two gaps and not three.
    EXPECT_EQ(RectOf(canvas, "Column/Ignored").Size(), Vector2(7, 7));

    // Squeezed below the preferred sizes, children shrink towards their minimums: the column's minimum is 50 and its
    // preferred 180, so at 120 each child is 70/130 of the way from its minimum to its preferred size.
    RectOf(canvas, "Column").SetSizeDelta({200, 120});
    Step();
    // The minimum of 50 is 20 of padding, 10 of spacing and B's 20; the preferred 180 is the same
    // 30 plus 50 and 100. The fraction is (120 - 50) / (180 - 50).
    const float between = 70.f / 130;
    // A has no minimum and gets about 26.9, B about 63.1. Together they fill the 90 left after
    // padding and spacing, so C, which only asks for spare room, gets nothing.
    EXPECT_NEAR(RectOf(canvas, "Column/A").Size().y, 50 * between, 0.01f);
    EXPECT_NEAR(RectOf(canvas, "Column/B").Size().y, 20 + 80 * between, 0.01f);
    EXPECT_EQ(RectOf(canvas, "Column/C").Size().y, 0);
}

TEST_F(RectLayoutTest, AGridFillsRowsFromItsCorner) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Grid
    components:
      RectTransform: { sizeDelta: [300, 300] }
      GridLayoutGroup: { cellSize: [90, 40], spacing: [10, 5], constraint: FixedColumnCount, constraintCount: 3 }
    children:
      - { name: "0", components: { RectTransform: {} } }
      - { name: "1", components: { RectTransform: {} } }
      - { name: "2", components: { RectTransform: {} } }
      - { name: "3", components: { RectTransform: {} } }
)");
    Step();
    const Rect grid = Screen(RectOf(canvas, "Grid"));
    // Cells start at the upper left: the first row's lower edge is 300 - 40 = 260 above the
    // grid's.
    EXPECT_EQ(Screen(RectOf(canvas, "Grid/0")), (Rect{grid.x, grid.y + 260, 90, 40}));
    // Two cells and two gaps to the right: 2 * (90 + 10) = 200.
    EXPECT_EQ(Screen(RectOf(canvas, "Grid/2")), (Rect{grid.x + 200, grid.y + 260, 90, 40}));
    // Three columns are full, so the fourth child opens a new row, 40 + 5 = 45 lower.
    EXPECT_EQ(Screen(RectOf(canvas, "Grid/3")), (Rect{grid.x, grid.y + 215, 90, 40}));
}

TEST_F(RectLayoutTest, AFitterSizesTextToItsWordsAndLayoutIsFreeUntilSomethingChanges) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Label
    components:
      RectTransform: { sizeDelta: [10, 10] }
      Text: { text: "Recruit", fontSize: 40, horizontalWrap: Overflow }
      ContentSizeFitter: { horizontalFit: PreferredSize, verticalFit: PreferredSize }
)");
    Step();
    RectTransform& label = RectOf(canvas, "Label");
    // The fitter has replaced the 10x10 of the scene text by the measured size of the word, which
    // later checks compare with.
    const Vector2 fitted = label.Size();
    EXPECT_GT(fitted.x, 100);
    EXPECT_LT(fitted.x, 200);
    EXPECT_GT(fitted.y, 40);

    // Kept by value, so it holds the counters as they were while the system goes on counting.
    const CanvasSystem::Statistics before = CanvasSystem::Of().Stats();
    Step(3);
    // An update called directly, on top of the steps, must find nothing to do either.
    CanvasSystem::Of().Update();
    EXPECT_EQ(CanvasSystem::Of().Stats().layoutRebuilds, before.layoutRebuilds);
    EXPECT_EQ(CanvasSystem::Of().Stats().meshBuilds, before.meshBuilds);
    // Writing the same text again is not a change either.
    label.GetComponent<Text>()->SetText("Recruit");
    Step();
    EXPECT_EQ(CanvasSystem::Of().Stats().layoutRebuilds, before.layoutRebuilds);

    label.GetComponent<Text>()->SetText("Recruit more agents");
    Step();
    // Exactly one rebuild for one change: more would mean that the fitter's new size sets off the
    // layout again.
    EXPECT_EQ(CanvasSystem::Of().Stats().layoutRebuilds, before.layoutRebuilds + 1);
    EXPECT_GT(label.Size().x, fitted.x * 2);

    // Bold glyphs are wider: the style is part of what the measured text was shaped with.
    const float plain = label.Size().x;
    label.GetComponent<Text>()->SetStyle(TextStyle::Bold);
    Step();
    EXPECT_GT(label.Size().x, plain + 10);
}

TEST_F(RectLayoutTest, ImageMeshesFillCutAndSliceAsTheirModesSay) {
    ImageSprite sprite;
    sprite.outerUv = {0, 0, 1, 1};
    sprite.innerUv = {0.25f, 0.25f, 0.75f, 0.75f};
    sprite.size = {200, 100};
    ImageShape shape;
    // The rectangle is a square of 100 around the origin, so symmetric results show as coordinates
    // of opposite sign.
    shape.rect = shape.reference = {-50, -50, 100, 100};

    UiMesh mesh;
    // So small a fill draws nothing at all, not even a thin quad.
    shape.fillAmount = 0.0005f;
    ImageMesh::Filled(mesh, sprite, shape);
    EXPECT_TRUE(mesh.vertices.empty());
    shape.fillAmount = 1;
    ImageMesh::Filled(mesh, sprite, shape);
    // A full image needs no cutting and is a plain quad.
    EXPECT_EQ(mesh.vertices.size(), 4u);
    // Emptied before the next call, so that the count below belongs to that call alone.
    mesh.Clear();
    shape.fillAmount = 0.3f;
    // A quarter covers 0.25, so 0.3 fills one and reaches into the next: two pieces of four
    // vertices.
    ImageMesh::Filled(mesh, sprite, shape);
    EXPECT_EQ(mesh.vertices.size(), 8u) << "a radial fill of 0.3 covers two quarters";

    // Keeping the aspect of a 2:1 sprite in a square draws a centred 100x50 quad.
    mesh.Clear();
    shape.preserveAspect = true;
    ImageMesh::Simple(mesh, sprite, shape, sprite.outerUv);
    // Vertex 0 is the lower left corner of a quad and vertex 2 the upper right, so the two give
    // its full extent.
    EXPECT_EQ(mesh.vertices[0].position, Vector2(-50, -25));
    EXPECT_EQ(mesh.vertices[2].position, Vector2(50, 25));

    // Borders wider than the rectangle shrink so that they meet.
    sprite.border = {60, 10, 60, 10};
    mesh.Clear();
    ImageMesh::Sliced(mesh, sprite, shape);
    // Nine cells of four vertices. The middle column has no width here, yet its cells are counted.
    EXPECT_EQ(mesh.vertices.size(), 36u);
    EXPECT_EQ(mesh.vertices[2].position.x, 0);  // The first column ends where the second starts: the middle.
    shape.fillCentre = false;
    mesh.Clear();
    ImageMesh::Sliced(mesh, sprite, shape);
    // Leaving out the centre drops one cell of the nine.
    EXPECT_EQ(mesh.vertices.size(), 32u);
}

}  // namespace

namespace {

using namespace Engine;

class ImageTest : public Testing::CanvasTest {};

TEST_F(ImageTest, TilesRepeatTheSpriteAndCutTheLastOne) {
    ImageSprite sprite;
    sprite.outerUv = sprite.innerUv = {0, 0, 1, 1};
    sprite.size = {100, 100};
    ImageShape shape;
    shape.rect = shape.reference = {0, 0, 250, 100};
    UiMesh mesh;
    ImageMesh::Tiled(mesh, sprite, shape, "tiles");
    // A width of 250 holds two whole tiles of 100 and half of a third: three quads.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_EQ(mesh.vertices[8].position.x, 200);
    EXPECT_EQ(mesh.vertices[10].position.x, 250);
    // The third quad starts at vertex 8. It is 50 wide, so its texture coordinate stops halfway
    // instead of squeezing the whole sprite in.
    EXPECT_FLOAT_EQ(mesh.vertices[10].uv.x, 0.5f);

    // A sprite whose texture repeats is one quad whose coordinates run past 1.
    mesh.Clear();
    sprite.repeats = true;
    ImageMesh::Tiled(mesh, sprite, shape, "tiles");
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // 250 / 100 = 2.5 repeats, left to the texture's wrapping.
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 2.5f);
}

TEST_F(ImageTest, TooManyTilesGrowInProportionAndStayWithinTheVertexLimit) {
    struct Case {
        Vector2 region;
        Vector4 border;
        bool fillCentre;
    };
    // Each region would need too many quads at its first tile size. A region of 1000x20 with tiles
    // of one unit asks for 20000 quads, or 80000 vertices, where 65000 allow 16250 quads. The
    // shapes cover wide, tall, one tile high, bordered, and bordered without a centre.
    for (const Case& c :
         {Case{{1000, 20}, Vector4(0), true}, Case{{20, 1000}, Vector4(0), true}, Case{{200000, 1}, Vector4(0), true},
          Case{{1000, 40}, Vector4(1), true}, Case{{60000, 30}, Vector4(1), false}}) {
        ImageSprite sprite;
        sprite.outerUv = {0, 0, 1, 1};
        sprite.innerUv = {0.25f, 0.25f, 0.75f, 0.75f};
        sprite.border = c.border;
        // With a border of 1 on each side, a sprite of 3 leaves an inner part of 1, so the
        // repeated part starts at one unit in every case.
        sprite.size = c.border == Vector4(0) ? Vector2(1) : Vector2(3);
        ImageShape shape;
        shape.rect = shape.reference = {0, 0, c.region.x, c.region.y};
        shape.fillCentre = c.fillCentre;
        UiMesh mesh;
        ImageMesh::Tiled(mesh, sprite, shape, "tiles");
        // The message is expected once for each mesh, with the name passed to the builder in it.
        EXPECT_EQ(Testing::TakeErrors("Too many sprite tiles on Image \"tiles\". The tile size will be increased. To "
                                      "remove the limit on the number of tiles, convert the Sprite to an Advanced "
                                      "texture, remove the borders, clear the Packing tag and set the Wrap mode to "
                                      "Repeat."),
                  1);
        EXPECT_LE(mesh.vertices.size(), 65000u) << c.region.x;
        ASSERT_FALSE(mesh.vertices.empty());
        // The first quad is a tile (or, without the centre, a left edge): its sides show the new tile size.
        const Vector2 tile = mesh.vertices[2].position - mesh.vertices[0].position;
        // A region one unit high has no room for taller tiles; they can grow only in width, so
        // their shape is not compared.
        if (c.region.y > 1) {
            // Without the centre the first quad is a piece of the edge and not a square tile, so
            // its shape is left out of the comparison.
            const float aspect = c.fillCentre ? tile.x / tile.y : 1;
            EXPECT_NEAR(aspect, 1, 0.2f) << c.region.x << ": square tiles stay about square";
        }
        EXPECT_GT(mesh.vertices.size(), 30000u) << c.region.x << ": the limit is used, not squandered";
    }
}

TEST_F(ImageTest, AnAlphaThresholdLetsPointersThroughTheClearCornersOfARoundSprite) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Round
    components: { RectTransform: { sizeDelta: [200, 200] }, Image: { sprite: ui/sprites#dot, alphaHitThreshold: 0.5 }, Button: {} }
)");
    Image& image = *canvas.Find("Round")->GetComponent<Image>();
    struct Case {
        Vector2 point;
        float threshold;
        bool hit;
    };
    // The image covers (170, 380) to (370, 580). The point (175, 385) is inside that square but
    // about 134 pixels from the centre, well outside a circle of radius 100. A threshold of 0
    // accepts even clear pixels, and 1.01 is more than a full alpha of 1, so the centre fails too.
    for (const Case& c : {Case{{270, 480}, 0.5f, true}, Case{{175, 385}, 0.5f, false}, Case{{175, 385}, 0, true},
                          Case{{270, 480}, 1.01f, false}}) {
        image.alphaHitThreshold = c.threshold;
        EXPECT_EQ(image.RaycastFilter(c.point), c.hit) << c.point.x << " at " << c.threshold;
    }
}

}  // namespace
