/*
 * Exercises a scroll view, its page snap and dots, and the populators that tie them to data nodes,
 * mostly by sending finger input to a canvas. Helpers build either a tall column or a row of pages
 * and attach listeners, whose counts and records the tests then compare. A drag passes from the
 * touch to the scroll view, which raises its events; the snap reacts by stopping or choosing a
 * page, and the dots follow. The populator tests add a node on top and check what passes in both
 * directions.
 */
#include "ui/widgets/scroll/scroll_rect.h"

#include <string>
#include <tuple>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"
#include "ui/widgets/scroll/page_snap.h"
#include "ui/widgets/scroll/scroll_view_populators.h"

namespace Kelvane::Ui::Testing {
namespace {

using Heard = std::tuple<Vector2, bool>;

class ScrollTest : public ::Testing::CanvasTest {
protected:
    ScrollTest() { RegisterUiWidgetTypes(); }

    /// A 300 x 300 view of a column 1300 high, centred on the screen: y 330 to 630.
    ScrollRect& Column() {
        SceneObject& canvas = BuildCanvas(R"(
  - name: View
    components:
      RectTransform: { sizeDelta: [300, 300] }
      Image: {}
      ScrollRect: { content: Content, horizontal: false, inertia: false }
    children:
      - name: Content
        components: { RectTransform: { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 1300] }, Image: {} }
)");
        return Listen(*canvas.Find("View")->GetComponent<ScrollRect>());
    }

    /// Pages 300 wide side by side in a view of one page, with dots made from a template.
    ScrollViewPageSnap& Pager(int pages) {
        std::string children;
        for (int i = 0; i < pages; ++i) {
            // Doubled braces come out as single ones, which YAML needs for its inline maps. The
            // ten leading spaces place each page under the content's children list. These lines
            // are later inserted as an argument, so their single braces are not parsed again.
            children += fmt::format(
                "          - {{ name: Page{}, components: {{ RectTransform: {{ anchorMin: [0, 1], anchorMax: [0, 1], "
                "pivot: [0, 1], sizeDelta: [300, 300], anchoredPosition: [{}, 0] }}, Image: {{}} }} }}\n",
                i, i * 300);
        }
        SceneObject& canvas = BuildCanvas(fmt::format(R"(
  - name: View
    components:
      RectTransform: {{ sizeDelta: [300, 300] }}
      Image: {{}}
      ScrollRect: {{ content: Content, vertical: false, inertia: false }}
      ScrollViewPageSnap: {{ scrollRect: ., content: Content, smoothing: 0.01 }}
    children:
      - name: Content
        components: {{ RectTransform: {{ anchorMin: [0, 0], anchorMax: [0, 1], pivot: [0, 1], sizeDelta: [{}, 0] }} }}
        children:
{}
  - name: Dots
    components: {{ RectTransform: {{ anchoredPosition: [0, -300] }}, ScrollViewPageDots: {{ scrollView: View, dot: Dot, activeColour: "#FFFFFF" }} }}
    children: [{{ name: Dot, components: {{ RectTransform: {{}}, Image: {{}} }} }}]
)",
                                                      pages * 300, children));
        // One frame lets the snap count its pages and the dots be made before the listeners are
        // attached.
        Step();
        ScrollViewPageSnap& snap = *canvas.Find("View")->GetComponent<ScrollViewPageSnap>();
        // Points at the dots of the latest pager, so a second call in the same test replaces the
        // first one's.
        dots = canvas.Find("Dots")->GetComponent<ScrollViewPageDots>();
        Listen(*snap.scrollRect.Get());
        return snap;
    }

    // The handlers add to the fixture's counters, so listening to two views in one test mixes
    // their events.
    ScrollRect& Listen(ScrollRect& scroll) {
        connections += scroll.startedScrolling.Add([this] { ++started; });
        connections += scroll.draggingOverLimit.Add(
            [this](Vector2 over, Vector2, bool held) { overLimit.emplace_back(over, held); });
        connections += scroll.contentSizeChanged.Add([this](Vector3) { ++resized; });
        return scroll;
    }

    // The content hangs from the top of the view, so 0 is the top and the value grows as the view
    // scrolls down.
    static float Offset(ScrollRect& scroll) { return scroll.Content()->AnchoredPosition().y; }

    int started = 0, resized = 0;
    std::vector<Heard> overLimit;
    ScrollViewPageDots* dots = nullptr;
    // Declared after what the handlers write to, so it is destroyed before them.
    Connections connections;
};

TEST_F(ScrollTest, ADragPastTheTopIsReportedOnEveryStepAndOnceMoreAtItsEnd) {
    ScrollRect& scroll = Column();
    Step();
    EXPECT_EQ(resized, 0) << "the first late pass announced the content's size";

    // Pulls the content down by 200 while it is already at the top, so the drag goes past the
    // limit.
    Drag({270, 600}, {270, 400}, 4);
    EXPECT_EQ(started, 1);
    ASSERT_GE(overLimit.size(), 3u);
    // Leaves out the last entry, which is the report of the release. Writing i + 1 < size keeps
    // the unsigned arithmetic from wrapping if the list is empty.
    for (std::size_t i = 0; i + 1 < overLimit.size(); ++i) {
        EXPECT_EQ(std::get<0>(overLimit[i]).x, 0);
        EXPECT_GT(std::get<0>(overLimit[i]).y, 0) << "above 1 is positive";
        EXPECT_TRUE(std::get<1>(overLimit[i]));
    }
    EXPECT_FALSE(std::get<1>(overLimit.back())) << "the release reports it once more";
    EXPECT_EQ(std::get<0>(overLimit.back()), std::get<0>(overLimit[overLimit.size() - 2]));
    EXPECT_FALSE(scroll.Dragging());

    overLimit.clear();
    // Gives the view time to spring back; otherwise the next drag would begin beyond the limit and
    // be reported.
    Step(60);
    Drag({270, 400}, {270, 500}, 4);
    EXPECT_TRUE(overLimit.empty()) << "a drag within the limits says nothing";
    EXPECT_EQ(started, 2);

    scroll.Content()->SetSizeDelta({0, 1500});
    // The size is compared during the step, so one change is announced once and the next step
    // stays quiet.
    Step();
    EXPECT_EQ(resized, 1);
    Step();
    EXPECT_EQ(resized, 1);
}

TEST_F(ScrollTest, AnInteractionSwitchStopsDragsAndEndsOneInProgress) {
    ScrollRect& scroll = Column();
    std::vector<bool> dragging;
    connections += scroll.draggingChanged.Add([&](bool value) { dragging.push_back(value); });
    scroll.SetInteractable(false);
    // This drag would scroll the column within its limits, so the offset of 0 shows that the
    // switch blocked it.
    Drag({270, 400}, {270, 600}, 4);
    EXPECT_EQ(Offset(scroll), 0);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(dragging.empty());

    scroll.SetInteractable(true);
    // The touch phases are sent by hand instead of through Drag, to leave the finger down while
    // interaction is switched off.
    Finger({270, 600}, TouchPhase::Began);
    Finger({270, 450}, TouchPhase::Moved);
    Finger({270, 400}, TouchPhase::Moved);
    ASSERT_TRUE(scroll.Dragging());
    ASSERT_TRUE(scroll.DraggedOverLimit());
    scroll.SetInteractable(false);
    EXPECT_FALSE(scroll.Dragging());
    EXPECT_FALSE(scroll.IsDragging()) << "the view itself lets go too";
    EXPECT_FALSE(scroll.DraggedOverLimit());
    // The finger lifts after the drag has already been ended. That must not raise a second change
    // to false, so the recorded list stays at one true and one false.
    Finger({270, 400}, TouchPhase::Ended);
    EXPECT_EQ(dragging, (std::vector<bool>{true, false}));
    Step(60);
    EXPECT_NEAR(Offset(scroll), 0, 0.01f) << "it springs back as after any release";
}

TEST_F(ScrollTest, AReleaseGoesToTheClosestPageOrOneOnAfterAFlick) {
    ScrollViewPageSnap& snap = Pager(3);
    ASSERT_TRUE(snap.scrollRect.Get());
    ASSERT_EQ(snap.PageCount(), 3);
    ScrollRect& scroll = *snap.scrollRect.Get();
    // Three pages leave 600 to scroll, so a position times 2 is the page: 0.25 is half way and
    // stays on page 0, while 0.3 gives 0.6 and goes to page 1. Negative speed leads to later
    // pages, as at -0.51, and positive speed to earlier ones, as from 0.5 back to page 0. At the
    // ends the result is clamped: a flick onwards from page 2 stays there, and so does one back
    // from page 0.
    struct Case {
        float position, velocity;
        int page;
    };
    // Velocities in viewports a second: 0.5 exactly is no flick.
    for (const Case& c : {Case{0, -0.5f, 0}, Case{0, -0.51f, 1}, Case{0.25f, 0, 0}, Case{0.3f, 0, 1}, Case{1, -2, 2},
                          Case{0, 2, 0}, Case{0.5f, 2, 0}}) {
        scroll.SetNormalisedPosition(0, c.position);
        scroll.SetVelocity({c.velocity * 300, 0});
        EXPECT_EQ(snap.TargetPage(), c.page) << c.position << " at " << c.velocity;
    }
    // Clears what the last case left behind, so that the snap below starts at rest on the first
    // page.
    scroll.SetVelocity(Vector2(0));
    scroll.SetNormalisedPosition(0, 0);
    snap.SetActivePage(7);
    EXPECT_EQ(snap.ActivePage(), 2);
    Step(120);
    EXPECT_TRUE(snap.finished);
    EXPECT_FLOAT_EQ(scroll.NormalisedPosition(0), 1);
    // A finished snap gives up its frame updates, so an idle pager costs nothing per frame.
    EXPECT_FALSE(snap.IsRegisteredForUpdate(UpdateType::Frame));
}

TEST_F(ScrollTest, TheSnapStopsForADragAndOnePageNeverMoves) {
    ScrollViewPageSnap& snap = Pager(3);
    snap.SetActivePage(2);
    // One frame is enough to start the move to page 2 but not to finish it, so the finger
    // interrupts a snap that is still running.
    Step();
    Finger({270, 480}, TouchPhase::Began);
    Finger({200, 480}, TouchPhase::Moved);
    Finger({150, 480}, TouchPhase::Moved);
    EXPECT_TRUE(snap.scrollRect->Dragging());
    EXPECT_TRUE(snap.cancelled);
    snap.SetActivePage(0);
    EXPECT_EQ(snap.ActivePage(), 2) << "ignored in mid-drag";
    Finger({150, 480}, TouchPhase::Ended);

    ScrollViewPageSnap& single = Pager(1);
    // With one page the content is as wide as the view. The request for page 3 is clamped to 0,
    // and there is nothing to scroll.
    single.SetActivePage(3);
    EXPECT_EQ(single.ActivePage(), 0);
    Step(30);
    EXPECT_EQ(single.scrollRect->Content()->AnchoredPosition().x, 0);
    EXPECT_EQ(dots->DotCount(), 1);
}

TEST_F(ScrollTest, DotsFollowThePagesAndMarkTheCurrentOne) {
    ScrollViewPageSnap& snap = Pager(5);
    Step();
    ASSERT_EQ(dots->DotCount(), 5);
    snap.SetActivePage(3);
    Step();
    const auto colours = [&] {
        std::vector<float> alphas;
        for (SceneObject* child : dots->GetObject().Children()) {
            // Hidden children are skipped, so the list holds the dots on show, with alpha 1 for
            // the current page and 0.4 for the rest.
            if (child->ActiveInHierarchy()) alphas.push_back(child->GetComponent<Image>()->GetColour().a);
        }
        return alphas;
    };
    EXPECT_EQ(colours(), (std::vector<float>{0.4f, 0.4f, 0.4f, 1, 0.4f}));

    // Hides the last two pages and narrows the content to 3 * 300 = 900 in the same frame, so that
    // the page count and the width agree. The active page was 3, which no longer exists, and
    // becomes 2.
    RectTransform& content = *snap.scrollRect->Content();
    content.GetObject().Find("Page3")->SetActive(false);
    content.GetObject().Find("Page4")->SetActive(false);
    content.SetSizeDelta({900, 0});
    Step(2);
    EXPECT_EQ(snap.PageCount(), 3);
    EXPECT_EQ(dots->DotCount(), 3);
    EXPECT_EQ(colours().size(), 3u) << "the last two dots are gone";
    EXPECT_EQ(snap.ActivePage(), 2) << "the page past the end is clamped before it is used";
}

class ScrollPopulatorTest : public ScrollTest {};

TEST_F(ScrollPopulatorTest, AScrollNodeSwitchesItsViewAndHearsOfDragsOncePerFrame) {
    ScrollRect& scroll = Column();
    auto data = MakeAsset<UiDataStorageNodeScrollView>();
    int heard = 0;
    Connection connection = data->startedScrolling.Add([&] { ++heard; });
    auto& populator = scroll.GetObject().AddComponent<UiScrollViewPopulator>();
    populator.node = data.get();
    populator.scrollRect = &scroll;
    Step();
    ASSERT_TRUE(populator.WasSetup());
    EXPECT_FLOAT_EQ(scroll.NormalisedPosition(1), 1) << "its own position is the default";

    // The write takes effect without a step. As 0 could be mistaken for a value never set, the
    // test uses it to show that assignment is what counts. The interaction switch below is checked
    // after a step instead.
    data->normalizedVerticalPosition.SetValue(0);
    EXPECT_NEAR(scroll.NormalisedPosition(1), 0, 1e-3f) << "a first write of 0 is seen";
    data->interactable.SetValue(false);
    Step();
    EXPECT_FALSE(scroll.Interactable());
    data->interactable.SetValue(true);
    Step();
    Drag({270, 400}, {270, 600}, 4);
    EXPECT_EQ(heard, 1);

    // The view is moved to 0.5 behind the node's back; with the flag set, the next frame puts it
    // back to the node's 0.
    data->resetNormalizedPosition = true;
    scroll.SetNormalisedPosition(1, 0.5f);
    Step();
    EXPECT_NEAR(scroll.NormalisedPosition(1), 0, 1e-3f);
}

TEST_F(ScrollPopulatorTest, APageNodeSetsThePageOnceThenHearsItAndItsPulls) {
    ScrollViewPageSnap& snap = Pager(3);
    auto data = MakeAsset<UiDataStorageNodeScrollViewPageSnap>();
    // Assigned before the populator exists, so the page must be picked up at set-up rather than
    // from a change event.
    data->targetPage.SetValue(1);
    std::vector<std::tuple<std::string, Vector2, bool>> pulls;
    Connection connection = data->instanceDraggedOverLimit.Add(
        [&](const std::string& id, Vector2 over, bool held) { pulls.emplace_back(id, over, held); });
    auto& populator = snap.GetObject().AddComponent<UiScrollViewPageSnapPopulator>();
    populator.node = data.get();
    populator.scrollViewPageSnap = &snap;
    populator.id = "shop";
    Step();
    EXPECT_EQ(snap.ActivePage(), 1);
    EXPECT_EQ(data->FirstInstancePage(), 1);

    Finger({270, 480}, TouchPhase::Began);
    Finger({200, 480}, TouchPhase::Moved);
    Finger({180, 480}, TouchPhase::Moved);
    // The node holds 2 from here on although the snap refused it. The equal write after the
    // release must therefore still notify, or the page could never be reached by asking again.
    data->targetPage.SetValue(2);
    EXPECT_EQ(snap.ActivePage(), 1) << "ignored in mid-drag";
    Finger({180, 480}, TouchPhase::Ended);
    data->targetPage.SetValue(2);
    EXPECT_EQ(snap.ActivePage(), 2) << "the same value again is still an assignment";

    // The first argument is the pull and the second the speed. A pull of -0.1 with speed -300
    // shares its sign and leaves nothing pending. Pulls of -0.1 and -0.2 against a speed of 300
    // are accepted, and the later replaces the earlier, so the next frame passes on one pull of
    // -0.2 that is no longer held.
    populator.OnDraggingOverLimit({-0.1f, 0}, {-300, 0}, true);
    EXPECT_FALSE(populator.PendingDragLimit()) << "the speed runs with the pull";
    populator.OnDraggingOverLimit({-0.1f, 0}, {300, 0}, true);
    populator.OnDraggingOverLimit({-0.2f, 0}, {300, 0}, false);
    Step();
    ASSERT_EQ(pulls.size(), 1u) << "the last one since the previous frame";
    EXPECT_EQ(pulls[0], std::make_tuple(std::string("shop"), Vector2(-0.2f, 0), false));

    populator.id.clear();
    // The same rule holds on the vertical axis: a pull of 0.1 against a speed of -5 is passed on.
    populator.OnDraggingOverLimit({0, 0.1f}, {0, -5}, true);
    Step();
    ASSERT_EQ(pulls.size(), 2u);
    EXPECT_EQ(std::get<0>(pulls[1]), "") << "passed on without an id too";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
