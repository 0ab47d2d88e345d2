/*
 * Checks how taps on a canvas become valid UI taps and who hears of them. The fixture lays out a
 * few elements at known pixels and listens to the input module's event, so each valid tap adds a
 * line with the touched object and its button, if it has one. Group nodes hear the same taps and
 * pass them to a populator, whose answer comes back as inside or outside. The other tests cover
 * the occlusion reported for open panels, the conversion between elements and screen rectangles,
 * and the page snap node, which uses no canvas.
 */
#include "ui/model/input/ui_input.h"
#include "engine/platform/input.h"
#include "ui/model/input/rect_transform_extensions.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/ui_manager_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;

/// A canvas of 400 by 400 pixels: a button with a label in the lower left, a plain image in the lower right, and an
/// image tagged as invisible to taps in the upper left.
class UiInputTest : public UiManagerTest {
protected:
    UiInputTest() {
        App().Service<Input>().SetScreen({400, 400}, 160);
        Build(R"(
name: Canvas
components: { Canvas: {}, GraphicRaycaster: {} }
children:
  - name: Buy
    components:
      RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [100, 100] }
      Image: {}
      Button: {}
    children:
      - name: Label
        components:
          RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [50, 50] }
          Image: {}
  - name: Picture
    components:
      RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], anchoredPosition: [200, 0], sizeDelta: [100, 100] }
      Image: {}
  - name: Veil
    tag: InvisibleUI
    components:
      RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], anchoredPosition: [0, 200], sizeDelta: [100, 100] }
      Image: {}
)");
        taps = manager->InputModule()->validTapOnUiObjectEvent.Add([this](const auto& info) {
            lines.push_back(info.touchedObject->Name() +
                            (info.IsPressable() ? " in " + info.relatedPressableObject->Name() : ""));
        });
        Step();
    }

    /// One frame with these fingers.
    void Touch(std::vector<std::tuple<int, Vector2, TouchPhase>> fingers) {
        std::vector<Engine::Touch> touches;
        for (const auto& [id, position, phase] : fingers) touches.push_back({id, position, {}, phase, 0});
        App().Service<Input>().SetTouches(std::move(touches));
        Step();
        App().Service<Input>().SetTouches({});
    }
    void Tap(Vector2 down, Vector2 up) {
        Touch({{0, down, TouchPhase::Began}});
        Touch({{0, up, TouchPhase::Ended}});
    }

    std::vector<std::string> lines;
    Connection taps;
};

TEST_F(UiInputTest, ATapIsValidOnTheSameObjectOrWithinTheSameButton) {
    // Down on Label, which covers 50 by 50 pixels of the button, and up on the button's own
    // background: the object under the lift is the one reported.
    Tap({20, 20}, {80, 80});
    Tap({250, 50}, {250, 60});
    // Going from the image to the button is no tap, and neither is a press on the empty corner or
    // on the tagged veil.
    Tap({250, 50}, {20, 20});
    Tap({350, 350}, {350, 350});
    Tap({50, 250}, {50, 250});
    EXPECT_THAT(lines, ElementsAre("Buy in Buy", "Picture")) << "label to background of one button, then one image";
}

TEST_F(UiInputTest, EachFingerEndsItsOwnPress) {
    Touch({{0, {250, 50}, TouchPhase::Began}, {1, {20, 20}, TouchPhase::Began}});
    // The fingers are listed in the other order. Finger 1 began on the button and lifts over
    // Picture, so it gives nothing; finger 0 began and ends on Picture and gives the one line.
    Touch({{1, {250, 50}, TouchPhase::Ended}, {0, {260, 50}, TouchPhase::Ended}});
    EXPECT_THAT(lines, ElementsAre("Picture"));
}

TEST_F(UiInputTest, GroupNodesHearTheirPopulatorsAnswerForEveryValidTap) {
    auto asset =
        LoadNodes("ui/groups", "!UiDataStorageAsset\nrows: { popup: !CanvasGroup {}, any: !CombinedCanvasGroup {} }\n");
    asset->Initialise(manager);
    auto& popup = Node<UiDataStorageNodeCanvasGroup>(*asset, "popup");
    auto& any = Node<UiDataStorageNodeCombinedCanvasGroup>(*asset, "any");
    Connections connections;
    connections += popup.validUiTapAction.Add(
        [this](bool inside, const TouchedObjectInfo&) { lines.push_back(inside ? "inside" : "outside"); });
    Tap({250, 50}, {250, 50});
    EXPECT_THAT(lines, ElementsAre("Picture")) << "no populator to answer yet";

    // The populator answers through the callback it is handed, and that answer reaches
    // validUiTapAction as its inside flag.
    connections += popup.processValidUiTapAction.Add(
        [](const TouchedObjectInfo& touch, const auto& answer) { answer(touch.touchedObject->Name() == "Picture"); });
    // Here the populator answers by calling the node back: false, for a tap on no button, raises
    // onOutsideCanvasGroupClicked.
    connections += any.validTapOnUiObjectEventForPopulator.Add(
        [&](const TouchedObjectInfo& touch) { any.OnValidUiTap(touch.IsPressable()); });
    connections += any.onOutsideCanvasGroupClicked.Add([this] { lines.push_back("outside all"); });
    lines.clear();
    Tap({250, 50}, {250, 50});
    Tap({20, 20}, {20, 20});
    // Picture is inside for popup but is no button, so any reports outside. Label is the reverse:
    // popup says outside, and any stays silent because the tap is pressable.
    EXPECT_THAT(lines, ElementsAre("Picture", "inside", "outside all", "Label in Buy", "outside"));
    EXPECT_TRUE(popup.CheckValidUiTapOnChild({&Require(app->GetScenes().FindObject("Picture")), nullptr}));

    asset->Shutdown();
    lines.clear();
    Tap({250, 50}, {250, 50});
    EXPECT_THAT(lines, ElementsAre("Picture")) << "they stop listening when they shut down";
}

TEST_F(UiInputTest, AnOpenPanelsOpaqueImagesTellWhetherTheUiCoversTheScreen) {
    // Card's alpha of 0.99 applies to Sheet below it, so the occluder does not count as opaque
    // until the alpha is raised to 1.
    AddFile("ui/cover.yaml", R"(
name: Cover
components:
  UiPanel: { dataStorage: ., eventSystem: Events, occluders: [Card/Sheet] }
  UiDataStorage: ui/shop_nodes
  Canvas: {}
children:
  - { name: Events, components: { EventSystem: {} } }
  - name: Card
    components: { RectTransform: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }, CanvasGroup: { alpha: 0.99 } }
    children:
      - name: Sheet
        components:
          RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], anchoredPosition: [10, 20], sizeDelta: [100, 50] }
          Image: {}
          Occluder: { image: . }
)");
    manager->Listen<ScreenHasBecomeOccludedByUiNotification>(
        &recorder, std::function([this](ScreenHasBecomeOccludedByUiNotification&) { lines.push_back("covered"); }));
    manager->Listen<ScreenHasStoppedBeingOccludedByUiNotification>(
        &recorder, std::function([this](ScreenHasStoppedBeingOccludedByUiNotification&) { lines.push_back("clear"); }));
    ShopPanel& panel = Open("ui/cover");
    Step();
    EXPECT_FALSE(manager->IsScreenOccluded()) << "a group at 0.99 lets the screen show through";

    SceneObject& card = Require(Require(panel.GetScene()).Roots()[0]->Find("Card"));
    Require(card.GetComponent<CanvasGroup>()).SetAlpha(1);
    Step();
    Rect area;
    ASSERT_TRUE(manager->GetOcclusionArea(area));
    // The area is Sheet's own rectangle. It covers a small part of the 400 by 400 screen, and the
    // screen counts as occluded all the same.
    EXPECT_EQ(area, (Rect{10, 20, 100, 50}));
    EXPECT_TRUE(manager->IsScreenOccluded());
    manager->Close(panel);
    Step();
    // Nothing was sent while the group stood at 0.99, so the list holds one notice for each change
    // of state.
    EXPECT_THAT(lines, ElementsAre("covered", "clear"));
}

TEST_F(UiInputTest, AnElementIsPlacedOverAScreenRectangleOrAtAPoint) {
    SceneObject& picture = Require(app->GetScenes().FindObject("Picture"));
    RectTransform& rect = Require(picture.GetComponent<RectTransform>());
    const Canvas* canvas = rect.GetCanvas();
    EXPECT_EQ(RectTransformExtensions::GetScreenRectangle(rect, canvas), (Rect{200, 0, 100, 100}));
    // The point is in fractions of the rectangle and is held to the range 0 to 1: 2 becomes 1 and
    // -1 becomes 0, which gives 200 + 100 and 0.
    EXPECT_EQ(RectTransformExtensions::GetScreenPosition(rect, canvas, {2, -1}), Vector2(300, 0));
    RectTransformExtensions::SetScreenRectangle(rect, canvas, {40, 60, 80, 20});
    EXPECT_EQ(RectTransformExtensions::GetScreenRectangle(rect, canvas), (Rect{40, 60, 80, 20}));
    // The size stays 80 by 20 and the top right corner goes to the point: 300 - 80 = 220 and 300 -
    // 20 = 280.
    RectTransformExtensions::SetScreenPosition(rect, canvas, {300, 300}, RectTransformExtensions::Alignment::TopRight);
    EXPECT_EQ(RectTransformExtensions::GetScreenRectangle(rect, canvas), (Rect{220, 280, 80, 20}));
}

TEST(PageSnapNode, InstancesRegisterOnceAndReportPageChanges) {
    UiDataStorageNodeScrollViewPageSnap snap;
    std::vector<std::string> heard;
    Connections connections;
    connections += snap.instanceRegistered.Add([&](const std::string& id) { heard.push_back("registered " + id); });
    connections += snap.instancePageChanged.Add([&](const std::string& id) { heard.push_back("page " + id); });
    // The first call registers the id, the same page again is silent, and page 2 counts as a
    // change. The empty id is ignored.
    snap.RegisterInstance("a", 0);
    snap.RegisterInstance("a", 0);
    snap.RegisterInstance("a", 2);
    snap.RegisterInstance("", 3);
    EXPECT_THAT(heard, ElementsAre("registered a", "page a"));
    EXPECT_EQ(snap.FirstInstancePage(), 2);
    snap.UnregisterInstance("a");
    EXPECT_EQ(snap.InstanceCount(), 0);
    EXPECT_THROW(snap.FirstInstance(), InvalidOperationError);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
