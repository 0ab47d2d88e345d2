/*
 * Checks what a button's node hears when input travels the whole way: raw touches or keys, a frame
 * of the event system, the populator, then the node's actions. Bind() puts a populator on one of
 * the prebuilt buttons and records the node's actions as words in a list. The input helpers set
 * the state for one frame and step it, so a gesture is written as a sequence of calls and then
 * compared with the list.
 */
#include <string>
#include <vector>

#include "support/canvas_test.h"
#include "ui/widgets/controls/button_populators.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

using Heard = std::vector<std::string>;

/// Buttons pressed on a real canvas: fingers, the back key and drags go through the event system.
class ButtonGesturesTest : public ::Testing::CanvasTest {
protected:
    // Members are initialised in the order they are declared, so this has to stay above the
    // canvas: the types are then registered before the canvas is built.
    bool registered = (RegisterUiWidgetTypes(), true);
    // Popup has the same default position as Close, is larger (300 by 300 against 200 by 100) and
    // comes later in the list, so it covers Close completely once active. It starts inactive so
    // that the other tests reach Close unhindered. Knob sits 300 units away from both.
    SceneObject& canvas = BuildCanvas(R"(
  - name: Close
    components: { RectTransform: { sizeDelta: [200, 100] }, Image: {}, Button: {} }
  - name: Knob
    components: { RectTransform: { sizeDelta: [100, 100], anchoredPosition: [0, 300] }, Image: {}, Button: {} }
  - name: Popup
    active: false
    components: { RectTransform: { sizeDelta: [300, 300] }, Image: {}, Button: {} }
)");

    template <class TPopulator = UiButtonPopulator>
    TPopulator& Bind(const std::string& name, UiDataStorageNodeButton& data, Heard& heard) {
        // The name must belong to an object of the canvas above, as the result of Find() is
        // dereferenced unchecked.
        SceneObject& object = *canvas.Find(name);
        auto& populator = object.AddComponent<TPopulator>();
        populator.node = &data;
        populator.button = object.GetComponent<Button>();
        // The handlers keep a reference to the caller's list, so the list has to exist for as long
        // as the node can raise these actions.
        connections += data.pressedDownAction.Add([&heard] { heard.push_back("down"); });
        connections += data.pressedUpAction.Add([&heard] { heard.push_back("up"); });
        connections += data.pressedAction.Add([&heard] { heard.push_back("pressed"); });
        // The populator needs a frame to set itself up before a test sends it input.
        Step();
        return populator;
    }

    /// Holds the back key down for a frame, or lets it go.
    void BackKey(bool down) {
        const std::uint64_t keys = down ? Input::Bit(Key::Back) : 0;
        input.SetKeys(keys);
        Step();
        input.SetKeys(keys);
    }

    /// One frame with both fingers on the screen, each in its own phase.
    void Fingers(Vector2 first, TouchPhase firstPhase, Vector2 second, TouchPhase secondPhase) {
        Touch a, b;
        // The ids tell the fingers apart from frame to frame, so the first finger of a gesture
        // must always be passed first.
        a.fingerId = 0;
        a.position = first;
        a.phase = firstPhase;
        b.fingerId = 1;
        b.position = second;
        b.phase = secondPhase;
        input.SetTouches({a, b});
        Step();
        // Touches are cleared after the frame. A finger that stays down has to be passed again in
        // the next call, as Stationary.
        input.SetTouches({});
    }

    std::shared_ptr<UiDataStorageNodeButton> close = MakeAsset<UiDataStorageNodeButton>();
    Heard heard;
    // Declared after the list, and so destroyed before it: the list the handlers push into still
    // exists when the connections go.
    Connections connections;
};

TEST_F(ButtonGesturesTest, TheBackKeyPressesAnUncoveredBackButtonAndABackOnlyOneTakesNoTouches) {
    close->backButtonMode = UiDataStorageNodeButton::BackButtonMode::BackOnly;
    Bind("Close", *close, heard);
    // The key's press yields "down" alone; "up" and "pressed" wait for its release.
    BackKey(true);
    EXPECT_EQ(heard, Heard{"down"});
    BackKey(false);
    EXPECT_EQ(heard, (Heard{"down", "up", "pressed"}));

    heard.clear();
    Tap(CentreOf(*canvas.Find("Close")));
    Step();
    EXPECT_TRUE(heard.empty()) << "touches never press a back-only button";

    close->backButtonMode = UiDataStorageNodeButton::BackButtonMode::Back;
    Tap(CentreOf(*canvas.Find("Close")));
    Step();
    EXPECT_EQ(heard, (Heard{"down", "up", "pressed"})) << "a back button also takes touches";
}

TEST_F(ButtonGesturesTest, TheBackKeyOnACoveredButtonPressesWhatCoversIt) {
    close->backButtonMode = UiDataStorageNodeButton::BackButtonMode::Back;
    Bind("Close", *close, heard);
    canvas.Find("Popup")->SetActive(true);
    auto popup = MakeAsset<UiDataStorageNodeButton>();
    // The popup gets its own node and list, which shows which of the two buttons a press landed
    // on.
    Heard popupHeard;
    Bind("Popup", *popup, popupHeard);

    BackKey(true);
    BackKey(false);
    Step();
    EXPECT_TRUE(heard.empty()) << "the popup covers it";
    EXPECT_EQ(popupHeard, (Heard{"down", "down"})) << "each probe, at the key's press and at its release, is a real "
                                                      "press on what it hits";
}

TEST_F(ButtonGesturesTest, ASecondFingerCancelsThePressUntilEveryFingerIsLifted) {
    UiButtonPopulator& populator = Bind("Close", *close, heard);
    populator.multiTouchCancelsButtonInteraction = true;
    const Vector2 centre = CentreOf(*canvas.Find("Close"));
    const Vector2 elsewhere{40, 40};

    // The first finger goes down on the button and is heard. The second lands elsewhere, the first
    // lifts over the button, which would normally be a click, and then the second lifts. With the
    // flag set, the list stops at "down".
    Finger(centre, TouchPhase::Began);
    Fingers(centre, TouchPhase::Stationary, elsewhere, TouchPhase::Began);
    Fingers(centre, TouchPhase::Ended, elsewhere, TouchPhase::Stationary);
    Finger(elsewhere, TouchPhase::Ended);
    Step();
    EXPECT_EQ(heard, Heard{"down"}) << "the release after the second finger is ignored";

    heard.clear();
    Tap(centre);
    Step();
    EXPECT_EQ(heard, (Heard{"down", "up", "pressed"})) << "with the screen free again, taps count";

    // The same gesture with the flag off shows that the flag alone made the difference: the first
    // finger's release now counts as a click.
    populator.multiTouchCancelsButtonInteraction = false;
    heard.clear();
    Finger(centre, TouchPhase::Began);
    Fingers(centre, TouchPhase::Stationary, elsewhere, TouchPhase::Began);
    Fingers(centre, TouchPhase::Ended, elsewhere, TouchPhase::Stationary);
    Step();
    EXPECT_EQ(heard, (Heard{"down", "up", "pressed"}));
}

TEST_F(ButtonGesturesTest, ADraggableButtonHandsTheLastDragOfAFrameToItsNode) {
    auto knob = MakeAsset<UiDataStorageNodeDraggableButton>();
    std::vector<Vector2> drags;
    connections += knob->dragAction.Add([&](PointerEventData* data) { drags.push_back(data->position); });
    auto& populator = Bind<UiButtonDraggablePopulator>("Knob", *knob, heard);

    // Both drags arrive within one frame, so the later position, (20, 0), replaces the earlier one
    // and the node is called once at the Step().
    PointerEventData first, second;
    first.position = {10, 0};
    second.position = {20, 0};
    populator.OnDrag(first);
    populator.OnDrag(second);
    Step();
    EXPECT_EQ(drags, std::vector<Vector2>{Vector2(20, 0)});
    Step();
    EXPECT_EQ(drags.size(), 1u) << "no drag, no call";

    const Vector2 centre = CentreOf(*canvas.Find("Knob"));
    Drag(centre, centre + Vector2(0, 60), 3);
    // One drag was already recorded above, so a size of 2 or more means that the finger added at
    // least one.
    EXPECT_GE(drags.size(), 2u) << "a finger's drag reaches it through the event system";

    knob->pressEnabled.SetValue(false);
    // The populator needs this frame to take over the node's new flag before the next drag is
    // offered.
    Step();
    drags.clear();
    populator.OnDrag(first);
    Step();
    EXPECT_TRUE(drags.empty()) << "a button that takes no presses takes no drags";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
