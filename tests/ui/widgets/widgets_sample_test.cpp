/*
 * Plays through the sample scenes "widgets" and "widgets_world" as a player would, to check that
 * nodes, populators and controls work together when loaded from content. A test loads a scene,
 * steps some frames so that the populators can show their nodes, finds objects by path and then
 * taps, drags or waits. Names, paths, page counts and texts expected here come from those scenes,
 * so a change to a scene has to be matched in its test.
 */
#include <gtest/gtest.h>

#include "engine/canvas/controls.h"
#include "engine/canvas/text.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "engine/text/text_mesh.h"
#include "support/canvas_test.h"
#include "ui/widgets/placement/resizable_layout_element.h"
#include "ui/widgets/register_types.h"
#include "ui/widgets/scroll/page_snap.h"
#include "ui/widgets/scroll/scroll_rect.h"

namespace Kelvane::Ui::Testing {
namespace {

class WidgetsSampleTest : public ::Testing::CanvasTest {
protected:
    WidgetsSampleTest() { RegisterUiWidgetTypes(); }
};

TEST_F(WidgetsSampleTest, ThePagedSectionOpensWhereItsNodeSaysAndSnapsToWhereThePlayerFlicks) {
    Scene* scene = App().GetScenes().Load("widgets");
    ASSERT_NE(scene, nullptr);
    Step(3);
    SceneObject* strip = nullptr;
    // Keeps the first match among the roots, since the strip may lie under any one of them.
    for (SceneObject* root : scene->Roots()) strip = strip ? strip : root->Find("Panel/Pages/Strip");
    ASSERT_NE(strip, nullptr);
    ScrollViewPageSnap& snap = *strip->GetComponent<ScrollViewPageSnap>();
    EXPECT_EQ(snap.PageCount(), 3);
    // Pages count from 0, so 1 is the middle one of the three, and a flick either way has a page
    // to go to.
    EXPECT_EQ(snap.ActivePage(), 1) << "the node's page";
    Wait(2);

    // The sound toggle on that page starts ticked from its node; a tap clears it.
    SceneObject& sound = *strip->Find("Content/Controls/Options/Sound");
    EXPECT_TRUE(sound.GetComponent<Toggle>()->IsOn());
    // The tap goes to a point on the screen, so the page must have come to rest before the centre
    // is taken.
    Tap(CentreOf(sound));
    EXPECT_FALSE(sound.GetComponent<Toggle>()->IsOn());

    const Vector2 centre = CentreOf(*strip);
    // The finger moves 300 units to the left over four steps, which brings in the page on the
    // right.
    Drag(centre + Vector2(150, 0), centre - Vector2(150, 0), 4);
    Wait(2);
    EXPECT_EQ(snap.ActivePage(), 2);
    // The page can be the active one while it still moves; this shows that the snap itself has
    // ended.
    EXPECT_TRUE(snap.finished);
}

TEST_F(WidgetsSampleTest, ItsButtonsDriveTheNodesThatItsPopulatorsShow) {
    Scene* scene = App().GetScenes().Load("widgets");
    ASSERT_NE(scene, nullptr);
    SceneObject* canvas = nullptr;
    for (SceneObject* root : scene->Roots()) canvas = root->Name() == "Canvas" ? root : canvas;
    ASSERT_NE(canvas, nullptr);
    // Require stands in for ASSERT_NE inside these lambdas, because that macro returns without a
    // value and they return one.
    auto find = [&](const std::string& path) -> SceneObject& { return Require(canvas->Find(path)); };
    // The label is looked up anew at each call, so the text is that of the latest frame.
    auto textOf = [&](const std::string& path) { return Require(find(path).GetComponent<Text>()).GetText(); };
    // A press reaches the node in the late pass, and what shows it in the next frame.
    auto press = [&](const std::string& path) {
        Tap(CentreOf(find(path)));
        Step(2);
    };
    Step(3);
    EXPECT_EQ(textOf("Panel/Controls/Next/Label"), "Tab 2/3");
    // The label counts tabs from 1, so "Tab 2/3" goes with the slide named Two.
    EXPECT_TRUE(find("Panel/Stage/Slides/Two").ActiveSelf());

    press("Panel/Controls/Next");
    EXPECT_EQ(textOf("Panel/Controls/Next/Label"), "Tab 3/3");
    EXPECT_EQ(find("Panel/Stage/Slot").Children().size(), 1u) << "the third tab's badge";
    press("Panel/Controls/Add");
    Wait(0.5);
    press("Panel/Controls/Add");
    EXPECT_EQ(find("Panel/Rows").Children().size(), 3u) << "two rows beside the hidden template";
    EXPECT_EQ(textOf("Panel/Rows/Row/Name"), "Dojo") << "in list order, the template after them";

    auto& promotion = Require(find("Panel/Stage/Promotion").GetComponent<ResizableLayoutElement>());
    Wait(0.5);
    EXPECT_EQ(promotion.Expansion(), 0) << "folded by its node";
    // Kept by value before the press, as the popup is compared with its own closed size
    // afterwards.
    const Vector3 closed = find("Panel/Stage/Popup").LocalScale();
    press("Panel/Controls/Open");
    // One press of Open sets off both the unfolding and the popup, and the wait gives both time to
    // finish.
    Wait(1);
    EXPECT_EQ(promotion.Expansion(), 1);
    EXPECT_GT(find("Panel/Stage/Popup").LocalScale().x, closed.x);
}

TEST_F(WidgetsSampleTest, TheWorldTextsShowTheirNodesTranslatedAmongTheWorld) {
    Scene* scene = App().GetScenes().Load("widgets_world");
    ASSERT_NE(scene, nullptr);
    Renderer& renderer = App().Service<Renderer>();
    // Gives the renderer a picture size without a window, which the drawing at the end needs.
    renderer.AttachSurfaceless(540, 960);
    Step(2);
    auto labelOf = [&](const std::string& board) {
        for (SceneObject* root : scene->Roots()) {
            if (root->Name() == board) return Require(Require(root->Find("Label")).GetComponent<TextMesh>()).GetText();
        }
        // A board that is not found gives this text, so the comparison fails with a readable
        // value.
        return std::string("(none)");
    };
    EXPECT_EQ(labelOf("Dojo board"), "The Dojo") << "the authored key, translated, with the node's prefix";
    EXPECT_EQ(labelOf("Golf board"), "Golf course") << "the node's own key";
    SceneObject* areas = nullptr;
    for (SceneObject* root : scene->Roots()) areas = areas ? areas : root->Find("Areas");
    ASSERT_NE(areas, nullptr);
    // Three of the six rows lie outside the view, so the whole way is three rows. Two are scrolled
    // past to bring the third to the top, and the position counts from the far end: 1 − 2/3 = 1/3.
    Wait(2);
    // Six rows, three in view: the third at the top leaves a third of the way to scroll.
    EXPECT_NEAR(Require(areas->GetComponent<ScrollRect>()).NormalisedPosition(1), 1.f / 3, 0.01f)
        << "scrolled to the row its selector node names";
    // Drawn first, so that the screenshot and the count of draw calls both belong to a finished
    // picture.
    renderer.DrawNow();
    renderer.WriteScreenshot(::Testing::PictureFile("widgets_world.png"));
    // The count goes into the test report only; no limit is checked.
    RecordProperty("drawCalls", renderer.Stats().drawCalls);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
