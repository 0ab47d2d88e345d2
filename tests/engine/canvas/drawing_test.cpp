/*
 * Builds small canvases from scene text, steps the application and reads the UI draw list that the
 * renderer then holds, so the checks are on batches and vertices and not on pixels. The sorting
 * tests give their images different colours and read drawing order from the first vertex of each
 * batch. Others count batches or vertices, compare alpha, or put touches to the event system to
 * see that hit testing agrees with what is drawn. After changing a scene a test calls Step before
 * it reads the list again.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sorting_group.h"
#include "engine/canvas/ui_particles.h"
#include "engine/render/renderer.h"
#include "support/canvas_test.h"

namespace {

using namespace Engine;

class DrawingTest : public Testing::CanvasTest {
protected:
    // This is the renderer's own list by reference, so later frames change it. A value to be
    // compared across a Step has to be copied out first, as the particle test does with its first
    // alpha.
    const UiDrawList& List() { return App().Service<Renderer>().Ui(); }
    /// The colours of the batches' first vertices, in drawing order: each test image has its own.
    std::vector<std::uint32_t> BatchColours() {
        std::vector<std::uint32_t> colours;
        // A batch's firstIndex points into the indices, and the index found there points into the
        // vertices. Images that share a batch show up as one colour, so images that must be told
        // apart need batches of their own.
        for (const UiBatch& batch : List().batches)
            colours.push_back(List().vertices[List().indices[batch.firstIndex]].colour);
        return colours;
    }
};

TEST_F(DrawingTest, SortingOrdersAndOverridingCanvasesDecideWhatIsDrawnLast) {
    // Popup stands first in the hierarchy and would be drawn before After; its overriding order of
    // 5 is what moves it to the end.
    BuildCanvas(R"(
  - name: Popup
    components: { Canvas: { overrideSorting: true, sortingOrder: 5 }, RectTransform: {} }
    children: [{ name: P, components: { RectTransform: {}, Image: { colour: "#FF0000", sprite: ui/sprites#tile } } }]
  - name: After
    components: { RectTransform: {}, Image: { colour: "#00FF00" } }
)");
    Build(R"(
name: Below
components: { Canvas: { sortingOrder: -1 } }
children: [{ name: B, components: { RectTransform: {}, Image: { colour: "#0000FF" } } }]
)");
    Step();
    EXPECT_THAT(BatchColours(),
                testing::ElementsAre(Colour(0, 0, 1).Packed(), Colour(0, 1, 0).Packed(), Colour(1, 0, 0).Packed()));
}

TEST_F(DrawingTest, ANestedCanvasFollowsItsRootThroughNewParentsAndCanvasesAddedOrRemovedAboveIt) {
    SceneObject& top = BuildCanvas(R"(
  - name: Mid
    children: [{ name: Leaf, components: { Canvas: {}, RectTransform: {} } }]
)");
    // Leaf's own order is never set, so the 3 it reports below can only come from its root.
    top.GetComponent<Canvas>()->SetSortingOrder(3);
    SceneObject& mid = *top.Find("Mid");
    Canvas& leaf = *top.Find("Mid/Leaf")->GetComponent<Canvas>();
    ASSERT_EQ(&leaf.RootCanvas(), top.GetComponent<Canvas>());
    EXPECT_EQ(leaf.SortingOrder(), 3);
    Step();

    // Each step changes the answer, which a root kept from before would get wrong.
    mid.SetParent(nullptr);
    // With no canvas above it any more, Leaf is its own root and falls back to its own order, 0.
    EXPECT_TRUE(leaf.IsRootCanvas());
    EXPECT_EQ(leaf.SortingOrder(), 0);
    // Mid is switched off before it gets its canvas, so that the root is asked for while the new
    // component has not yet woken.
    mid.SetActive(false);
    Canvas& added = mid.AddComponent<Canvas>();
    added.SetSortingOrder(7);
    EXPECT_EQ(&leaf.RootCanvas(), &added) << "a canvas that has not woken counts as well";
    EXPECT_EQ(leaf.SortingOrder(), 7);
    mid.SetActive(true);
    mid.SetParent(&top);
    // Two canvases now lie above Leaf, Mid's with order 7 and the top one with order 3. The
    // outermost is the root, so the answer is 3.
    EXPECT_EQ(&leaf.RootCanvas(), top.GetComponent<Canvas>());
    EXPECT_EQ(leaf.SortingOrder(), 3);
    Destroy(*top.GetComponent<Canvas>());
    Step();
    EXPECT_EQ(&leaf.RootCanvas(), &added);
    EXPECT_EQ(leaf.SortingOrder(), 7);
}

TEST_F(DrawingTest, ASortingGroupDrawsItsSubtreeAsOneLayerByItsOrderAndTakesRaysInThatOrder) {
    // Front has a sprite and Back has none, which keeps these two overlapping images in separate
    // batches and lets both colours be seen.
    SceneObject& canvas = BuildCanvas(R"(
  - name: Group
    components: { RectTransform: {}, SortingGroup: 2 }
    children:
      - { name: Back, components: { RectTransform: {}, Image: { colour: "#FF0000" } } }
      - { name: Front, components: { RectTransform: {}, Image: { colour: "#00FF00", sprite: ui/sprites#tile } } }
  - name: Later
    components: { RectTransform: {}, Image: { colour: "#0000FF" } }
)");
    // The raycaster lets this canvas compete for the ray below too, so Front has to win against
    // Top as well as against Later.
    SceneObject& above = Build(R"(
name: Above
components: { Canvas: { sortingOrder: 1 }, GraphicRaycaster: {} }
children: [{ name: Top, components: { RectTransform: {}, Image: { colour: "#FFFFFF" } } }]
)");
    Step();
    const std::uint32_t red = Colour(1, 0, 0).Packed(), green = Colour(0, 1, 0).Packed(),
                        blue = Colour(0, 0, 1).Packed(), white = Colour::White().Packed();
    EXPECT_THAT(BatchColours(), testing::ElementsAre(blue, white, red, green))
        << "the group's order 2 is above the other canvas's 1; inside it the usual order holds";
    PointerEventData data;
    data.position = CentreOf(*canvas.Find("Later"));
    std::vector<RaycastResult> hits;
    EventSystem::Current()->RaycastAll(data, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].object.Get(), canvas.Find("Group/Front")) << "what is drawn last takes the touch";

    auto& group = *canvas.Find("Group")->GetComponent<SortingGroup>();
    group.SetSortingOrder(0);
    Step();
    EXPECT_THAT(BatchColours(), testing::ElementsAre(blue, red, green, white)) << "at its canvas's order, after it";
    // Without the group its children take their plain place in the hierarchy, which is before
    // Later.
    group.SetEnabled(false);
    Step();
    EXPECT_THAT(BatchColours(), testing::ElementsAre(red, green, blue, white));
    // With Top hidden, white leaves the list. The group's -1 then puts it below its own canvas's
    // order, so red and green come before blue.
    above.Find("Top")->SetActive(false);
    group.SetEnabled(true);
    group.SetSortingOrder(-1);
    Step();
    EXPECT_THAT(BatchColours(), testing::ElementsAre(red, green, blue));
}

TEST_F(DrawingTest, GraphicsThatDoNotOverlapJoinTheBatchOfTheirTexture) {
    // Cards and labels alternate; side by side, all cards share one batch and all labels another.
    std::string children;
    for (int i = 0; i < 4; ++i) {
        // Doubled braces are fmt's escape for single ones. The rows sit at y = -150, -50, 50 and
        // 150, and cards 80 high leave gaps of 20, so no card touches another row.
        children += fmt::format(R"(
  - name: Card{0}
    components: {{ RectTransform: {{ anchoredPosition: [0, {1}], sizeDelta: [200, 80] }}, Image: {{ sprite: ui/sprites#card, type: Sliced }} }}
  - name: Label{0}
    components: {{ RectTransform: {{ anchoredPosition: [0, {1}], sizeDelta: [180, 60] }}, Text: {{ text: "Row {0}" }} }}
)",
                                i, i * 100 - 150);
    }
    SceneObject& canvas = BuildCanvas(children);
    Step();
    EXPECT_EQ(List().batches.size(), 2u);
    // A card laid over the first label must be drawn after it, in a batch of its own.
    auto& cover = canvas.Find("Label0")->GetComponent<RectTransform>()->GetObject();
    // Over has the cards' sprite and could join their batch, but that would draw it beneath
    // Label0, which it covers. Keeping the picture right costs a third batch.
    SceneObject& over = SceneObject::Create("Over", &canvas);
    over.AddComponent<RectTransform>().SetSizeDelta({50, 50});
    over.GetComponent<RectTransform>()->SetAnchoredPosition(cover.GetComponent<RectTransform>()->AnchoredPosition());
    over.AddComponent<Image>().SetSprite(canvas.Find("Card0")->GetComponent<Image>()->GetSprite());
    Step();
    EXPECT_EQ(List().batches.size(), 3u);
}

TEST_F(DrawingTest, MasksClipAndCanvasGroupsFade) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Window
    components: { RectTransform: { sizeDelta: [100, 100] }, RectMask: {}, CanvasGroup: { alpha: 0.5 } }
    children:
      - { name: Inside, components: { RectTransform: { sizeDelta: [150, 20] }, Image: {} } }
      - { name: Outside, components: { RectTransform: { anchoredPosition: [0, 300], sizeDelta: [20, 20] }, Image: {} } }
)");
    Step();
    ASSERT_EQ(List().batches.size(), 1u);
    EXPECT_EQ(List().vertices.size(), 4u) << "what lies wholly outside the mask is not drawn";
    // The window is 100 by 100 about the screen's centre at (270, 480), so its lower left corner
    // is at (220, 430).
    EXPECT_EQ(List().batches[0].clip, (Rect{220, 430, 100, 100}));
    // Alpha is the top byte of a packed colour: 0.5 * 255 = 127.5, which rounds to 128.
    EXPECT_EQ(List().vertices[0].colour >> 24, 128u);
    // Nor can it be hit outside the window: the image reaches 25 pixels past each side of it.
    canvas.Find("Window/Inside")->AddComponent<Button>();
    Touch touch;
    // Inside is 150 wide and spans x from 195 to 345, while the mask ends at 320. So 335 is on the
    // image but clipped away, and 310 is on both.
    touch.position = {335, 480};
    input.SetTouches({touch});
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUi());
    touch.position = {310, 480};
    input.SetTouches({touch});
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverUi());
}

TEST_F(DrawingTest, ParticlesFlyFadeAndStopDrawingWhenAllAreGone) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Coins
    components: { RectTransform: {}, UiParticles: { burst: 12, lifetime: 0.5, sprite: ui/sprites#dot, colour: coin } }
)");
    auto& particles = *canvas.Find("Coins")->GetComponent<UiParticles>();
    EXPECT_EQ(particles.AliveCount(), 12);
    // Each particle is a quad of four vertices: 12 * 4 = 48.
    EXPECT_EQ(List().vertices.size(), 48u);
    const std::uint32_t firstAlpha = List().vertices[0].colour >> 24;
    Step(10);
    EXPECT_LT(List().vertices[0].colour >> 24, firstAlpha);
    Step(30);
    EXPECT_EQ(particles.AliveCount(), 0);
    EXPECT_TRUE(List().vertices.empty());
    // Once the last particle is gone, further frames must not rebuild the mesh, so the count has
    // to stay where it is.
    const int builds = CanvasSystem::Of().Stats().meshBuilds;
    Step(5);
    EXPECT_EQ(CanvasSystem::Of().Stats().meshBuilds, builds);
}

}  // namespace
