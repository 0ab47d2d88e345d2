/*
 * Plays touches and keys to canvases built from scene text and checks what the controls report.
 * The button tests subscribe counters through Watch, then send taps, drags or single finger phases
 * at points taken from the objects' screen rectangles, and compare the counts. Other tests ask the
 * event system directly what lies under a point, collect the changes that toggles and sliders
 * report, type into a text field, or look at a button's face while it is held. Subscriptions have
 * to be made before the input that they are to count.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/text.h"
#include "engine/platform/input_feed.h"
#include "engine/platform/text_entry.h"
#include "support/canvas_test.h"

namespace EventProbe {

using namespace Engine;

/// Counts the calls that a button's content binding makes.
class Counter final : public Component {
public:
    // Scene text refers to the method by the string given here, as Right's onClick does with Bump,
    // so the two spellings must match.
    static void Describe(TypeBuilder<Counter>& type) { type.Base<Component>().Method("Bump", &Counter::Bump); }
    void Bump() { ++count; }
    int count = 0;
};

}  // namespace EventProbe

namespace {

using namespace Engine;
using EventProbe::Counter;

class EventsTest : public Testing::CanvasTest {
protected:
    // Registration comes in the constructor because the scene text names Counter, and the type has
    // to be known before a test builds its canvas.
    EventsTest() { Register<Counter>(); }

    struct Counts {
        int clicks = 0, downs = 0, ups = 0;
    };
    // Subscribes to the click, down and up signals of the button at the path and returns the
    // counts they feed. The path must lead to an object with a Button.
    Counts& Watch(SceneObject& root, std::string_view path) {
        Button& button = *root.Find(path)->GetComponent<Button>();
        // The handlers and the caller keep this reference while later calls add more counts. A
        // deque leaves references to its elements valid when it grows at the end; a vector would
        // not.
        Counts& counts = watched.emplace_back();
        connections += button.Clicked.Add([&counts] { ++counts.clicks; });
        connections += button.PointerWentDown.Add([&counts] { ++counts.downs; });
        connections += button.PointerWentUp.Add([&counts] { ++counts.ups; });
        return counts;
    }

    std::deque<Counts> watched;
    // Declared after the counts because members are destroyed in reverse order: the connections go
    // first, while the counts their handlers write to still exist.
    Connections connections;
};

// Back fills the 540x960 screen and comes first, so it lies behind the others and catches what
// they let through. Left spans x from 95 to 245 and Right from 295 to 445, with a gap between
// them. Label has an image but no button, so a touch on it has to find its handler further up.
const char* const twoButtons = R"(
  - name: Back
    components: { RectTransform: { sizeDelta: [540, 960] }, Image: {}, Button: {} }
  - name: Left
    components: { RectTransform: { anchoredPosition: [-100, 0], sizeDelta: [150, 80] }, Image: {}, Button: {}, Counter: {} }
    children:
      - { name: Label, components: { RectTransform: { sizeDelta: [100, 40] }, Image: {} } }
  - name: Right
    components:
      RectTransform: { anchoredPosition: [100, 0], sizeDelta: [150, 80] }
      Image: {}
      Button: { onClick: [{ target: Left:Counter, method: Bump }] }
)";

TEST_F(EventsTest, ATapBubblesFromALabelToItsButtonAndAReleaseElsewhereClicksNothing) {
    SceneObject& canvas = BuildCanvas(twoButtons);
    Counts& left = Watch(canvas, "Left");
    Counts& right = Watch(canvas, "Right");
    Counts& back = Watch(canvas, "Back");

    Tap(CentreOf(*canvas.Find("Left/Label")));
    EXPECT_EQ(left.clicks, 1);
    EXPECT_EQ(left.downs, 1);
    EXPECT_EQ(left.ups, 1);
    EXPECT_EQ(back.clicks, 0) << "only the nearest handler takes it";

    // The press begins on Left and is lifted over Right. Left hears of the release, but a click
    // needs both ends on the same button, so neither counts one.
    Finger(CentreOf(*canvas.Find("Left")), TouchPhase::Began);
    Finger(CentreOf(*canvas.Find("Right")), TouchPhase::Moved);
    Finger(CentreOf(*canvas.Find("Right")), TouchPhase::Ended);
    EXPECT_EQ(left.clicks, 1);
    EXPECT_EQ(left.ups, 2) << "the press is given up on release wherever it is";
    EXPECT_EQ(right.clicks, 0);

    // Content bound the right button to a method of a component on the left one.
    Tap(CentreOf(*canvas.Find("Right")));
    EXPECT_EQ(right.clicks, 1);
    // The binding from the scene text and the handler added in code both ran for the same tap. The
    // earlier taps and presses on Left did not touch this count.
    EXPECT_EQ(canvas.Find("Left")->GetComponent<Counter>()->count, 1);
}

// The wheel's zoom is played with two made-up fingers, which come down beside the pointer, where buttons may be.
TEST_F(EventsTest, TheWheelsFingersPressNothingAndAreOverNoInterface) {
    SceneObject& canvas = BuildCanvas(twoButtons);
    const std::array<Counts*, 3> counts{&Watch(canvas, "Left"), &Watch(canvas, "Right"), &Watch(canvas, "Back")};
    InputFeed feed;
    feed.SetScreenSize({540, 960});
    // Left's centre is at x = 170, so the pointer is at 278, in the gap between the buttons, and a
    // finger to each side of it can land on one.
    feed.Wheel(CentreOf(*canvas.Find("Left")) + Vector2(108, 0), 1);
    bool overInterface = false;
    // The limit of 120 frames ends the loop even if the feed never comes to rest; the IsIdle check
    // after the loop then fails.
    for (int frame = 0; frame < 120 && !feed.IsIdle(); ++frame) {
        feed.Fill(input, App().Time().RealTime() + frameSeconds);
        ASSERT_EQ(input.TouchCount(), 2);
        // These checks give the test its meaning: had the fingers come down beside the buttons,
        // counts of zero would prove nothing.
        if (frame == 0) {
            // The left finger comes down on the left button, the right one on the right button.
            const auto inside = [&](std::string_view button, Vector2 at) {
                const Rect rect = canvas.Find(button)->GetComponent<RectTransform>()->ScreenRect();
                return at.x > rect.x && at.x < rect.Max().x && at.y > rect.y && at.y < rect.Max().y;
            };
            ASSERT_TRUE(inside("Left", input.Touches()[0].position));
            ASSERT_TRUE(inside("Right", input.Touches()[1].position));
        }
        Step();
        // The answer is gathered over all frames, so that a single frame over the interface is
        // enough to fail the test.
        overInterface = overInterface || Require(EventSystem::Current()).IsPointerOverUi();
    }
    EXPECT_TRUE(feed.IsIdle());
    EXPECT_FALSE(overInterface);
    for (const Counts* button : counts) {
        EXPECT_EQ(button->downs, 0);
        EXPECT_EQ(button->clicks, 0);
    }
    // An ordinary tap still clicks afterwards, so the zeros above do not come from buttons that
    // had stopped answering.
    Tap(CentreOf(*canvas.Find("Left")));
    EXPECT_EQ(counts[0]->clicks, 1);
}

TEST_F(EventsTest, CanvasGroupsLetRaysThroughOrSilenceWhatIsBelowThem) {
    SceneObject& canvas = BuildCanvas(twoButtons);
    Counts& left = Watch(canvas, "Left");
    Counts& back = Watch(canvas, "Back");
    auto& group = canvas.Find("Left")->AddComponent<CanvasGroup>();

    // The ray passes through Left and its label, and the tap lands on Back behind them.
    group.SetBlocksRaycasts(false);
    Tap(CentreOf(*canvas.Find("Left")));
    EXPECT_EQ(left.clicks, 0);
    EXPECT_EQ(back.clicks, 1);

    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    Tap(CentreOf(*canvas.Find("Left")));
    EXPECT_EQ(left.clicks, 0);
    EXPECT_EQ(back.clicks, 1) << "a silenced button still stops the ray";
    // The button itself was never disabled; its state follows from the group.
    EXPECT_EQ(canvas.Find("Left")->GetComponent<Button>()->CurrentState(), Selectable::State::Disabled);
}

TEST_F(EventsTest, RaysListHitsFrontFirstAndKnowAPointerIsOverTheInterfaceFromItsFirstFrame) {
    SceneObject& canvas = BuildCanvas(twoButtons);
    EventSystem& system = *EventSystem::Current();
    PointerEventData data;
    // Three images lie under this point. A child comes before its parent, as it is drawn over it,
    // and Back comes last.
    data.position = CentreOf(*canvas.Find("Left/Label"));
    std::vector<RaycastResult> hits;
    system.RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object.Get(), canvas.Find("Left/Label"));
    EXPECT_EQ(hits[1].object.Get(), canvas.Find("Left"));
    EXPECT_EQ(hits[2].object.Get(), canvas.Find("Back"));

    // Back covers the whole screen, so while it is active even the point (10, 10) would count as
    // over the interface.
    canvas.Find("Back")->SetActive(false);
    Step();
    Touch touch;
    touch.position = CentreOf(*canvas.Find("Left"));
    input.SetTouches({touch});
    EXPECT_TRUE(system.IsPointerOverUi(0)) << "before the frame has processed the touch";
    touch.position = {10, 10};
    input.SetTouches({touch});
    EXPECT_FALSE(system.IsPointerOverUi());
}

TEST_F(EventsTest, DraggingAListCancelsThePressOfTheButtonUnderTheFinger) {
    // The content is 1200 high in a list of 400, which leaves 800 to scroll, so a drag of 120
    // stays well within range. Without inertia the content rests where the finger left it, and its
    // position can be compared with the drag's length.
    SceneObject& canvas = BuildCanvas(R"(
  - name: List
    components:
      RectTransform: { sizeDelta: [400, 400] }
      Image: {}
      ScrollView: { content: Content, horizontal: false, inertia: false }
    children:
      - name: Content
        components: { RectTransform: { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 1200] } }
        children:
          - name: Row
            components: { RectTransform: { anchorMin: [0.5, 1], anchorMax: [0.5, 1], anchoredPosition: [0, -100], sizeDelta: [300, 100] }, Image: {}, Button: {} }
)");
    Counts& row = Watch(canvas, "List/Content/Row");
    auto& content = *canvas.Find("List/Content")->GetComponent<RectTransform>();
    const Vector2 start = CentreOf(*canvas.Find("List/Content/Row"));

    Drag(start, start + Vector2(0, 120));
    // The button sees the press and its release, but no click, because the list took the finger
    // over for scrolling.
    EXPECT_EQ(row.downs, 1);
    EXPECT_EQ(row.ups, 1);
    EXPECT_EQ(row.clicks, 0);
    EXPECT_NEAR(content.AnchoredPosition().y, 120, 0.5f);

    // A small wobble stays a tap.
    const Vector2 now = CentreOf(*canvas.Find("List/Content/Row"));
    Drag(now, now + Vector2(0, 4), 2);
    EXPECT_EQ(row.clicks, 1);
}

TEST_F(EventsTest, TogglesInAGroupAndSlidersReportEveryChangeAlsoFromCode) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Group
    components: { RectTransform: {}, ToggleGroup: {} }
    children:
      - { name: A, components: { RectTransform: { anchoredPosition: [-100, 0] }, Image: {}, Toggle: { isOn: true, group: Group } } }
      - { name: B, components: { RectTransform: { anchoredPosition: [100, 0] }, Image: {}, Toggle: { group: Group } } }
  - name: Slider
    components: { RectTransform: { anchoredPosition: [0, -300], sizeDelta: [400, 40] }, Image: {}, Slider: { minValue: 0, maxValue: 10, wholeNumbers: true } }
)");
    Toggle& a = *canvas.Find("Group/A")->GetComponent<Toggle>();
    Toggle& b = *canvas.Find("Group/B")->GetComponent<Toggle>();
    std::vector<std::string> changes;
    connections += a.ValueChanged.Add([&](bool on) { changes.push_back(on ? "A on" : "A off"); });
    connections += b.ValueChanged.Add([&](bool on) { changes.push_back(on ? "B on" : "B off"); });

    Tap(CentreOf(*canvas.Find("Group/B")));
    // The toggle that gives way reports before the one that takes over.
    EXPECT_THAT(changes, testing::ElementsAre("A off", "B on"));
    Tap(CentreOf(*canvas.Find("Group/B")));
    EXPECT_TRUE(b.IsOn()) << "the group keeps one on";
    a.SetIsOn(true);
    // A is already on and this call does not notify either, so it adds nothing to the list.
    a.SetIsOnWithoutNotify(true);
    EXPECT_THAT(changes, testing::ElementsAre("A off", "B on", "B off", "A on"));

    Slider& slider = *canvas.Find("Slider")->GetComponent<Slider>();
    std::vector<float> values;
    connections += slider.ValueChanged.Add([&](float value) { values.push_back(value); });
    slider.SetValue(3.4f);
    slider.SetValue(3);
    // The slider is 400 wide with its middle at 5. A point 100 to the right is at three quarters,
    // 7.5, which rounds to 8. Before that, 3.4 was reported as 3, and setting 3 again was no
    // change.
    Tap(CentreOf(*canvas.Find("Slider")) + Vector2(200 * 0.5f, 0));
    EXPECT_THAT(values, testing::ElementsAre(3, 8)) << "rounded, once per change, and where the finger is";
}

TEST_F(EventsTest, TheFirstEventSystemIsCurrentUntilItGoes) {
    SceneObject& canvas = BuildCanvas(twoButtons);
    EventSystem* first = EventSystem::Current();
    // The second system has an input module of its own, so if both were to process input, the tap
    // below would be counted twice.
    SceneObject& second = Build("name: Second\ncomponents: { EventSystem: {}, InputModule: {} }\n");
    EXPECT_EQ(EventSystem::Current(), first);
    Counts& left = Watch(canvas, "Left");
    Tap(CentreOf(*canvas.Find("Left")));
    EXPECT_EQ(left.clicks, 1) << "only the current one processes";
    Destroy(first->GetObject());
    // The second system is asked for after a step, once the destroyed one has gone, and takes over
    // without being set up again.
    Step();
    EXPECT_EQ(EventSystem::Current(), second.GetComponent<EventSystem>());
    Tap(CentreOf(*canvas.Find("Left")));
    EXPECT_EQ(left.clicks, 2);
}

}  // namespace

namespace {

using namespace Engine;

class InputFieldTest : public Testing::CanvasTest {};

TEST_F(InputFieldTest, ATapOpensTheKeyboardWhoseEditsShowAndTheBackKeyPutsTheTextBack) {
    // Both texts refuse rays, so that a tap in the middle reaches the field's own image beneath
    // them.
    SceneObject& canvas = BuildCanvas(R"(
  - name: Field
    components:
      RectTransform: { sizeDelta: [300, 80] }
      Image: {}
      InputField: { textComponent: Text, placeholder: Hint, characterLimit: 5 }
    children:
      - { name: Hint, components: { RectTransform: {}, Text: { text: "Name", raycastTarget: false } } }
      - { name: Text, components: { RectTransform: {}, Text: { raycastTarget: false } } }
)");
    InputField& field = *canvas.Find("Field")->GetComponent<InputField>();
    Text& shown = *canvas.Find("Field/Text")->GetComponent<Text>();
    TextEntry& keyboard = App().Service<TextEntry>();
    std::vector<std::string> ended;
    Connection connection = field.EditEnded.Add([&](const std::string& text) { ended.push_back(text); });

    Tap(CentreOf(*canvas.Find("Field")));
    ASSERT_TRUE(field.IsFocused());
    // The placeholder hides as soon as the field has focus, although nothing has been typed yet.
    EXPECT_FALSE(canvas.Find("Field/Hint")->GetComponent<Text>()->Enabled());
    keyboard.Type("Agent Zero");
    Step();
    // The limit of 5 cuts the ten typed characters down to the first five.
    EXPECT_EQ(field.GetText(), "Agent");
    // The caret is part of the shown text only; the field's own text stays without it, and the
    // caret goes when editing ends.
    EXPECT_EQ(shown.GetText(), "Agent|");
    keyboard.Press(Key::Enter);
    Step();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(shown.GetText(), "Agent");

    Tap(CentreOf(*canvas.Find("Field")));
    keyboard.Press(Key::Backspace);
    Step();
    EXPECT_EQ(field.GetText(), "Agen");
    keyboard.Press(Key::Back);
    Step();
    // Back returns to the text that the field had when this edit began, undoing the backspace.
    EXPECT_EQ(field.GetText(), "Agent");
    // Enter and Back both end an edit and both report it. The second report carries the restored
    // text, not the shortened one.
    EXPECT_THAT(ended, testing::ElementsAre("Agent", "Agent"));
}

}  // namespace

namespace {

using namespace Engine;

class PressTest : public Testing::CanvasTest {};

TEST_F(PressTest, AButtonFaceSinksIntoItsLipWhileHeldAndTintsByState) {
    // Face stretches over the button but is 10 lower in height and sits 5 higher, so it covers the
    // upper 80 of 90 and leaves a lip of 10 below it.
    SceneObject& canvas = BuildCanvas(R"(
  - name: Buy
    components:
      RectTransform: { sizeDelta: [200, 90] }
      Image: {}
      Button: { targetGraphic: Face, pressedPart: Face, pressedOffset: [0, -8], colours: { pressed: [0.5, 0.5, 0.5, 1] } }
    children:
      - { name: Face, components: { RectTransform: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, -10], anchoredPosition: [0, 5] }, Image: {} } }
)");
    auto& face = *canvas.Find("Buy/Face")->GetComponent<RectTransform>();
    auto& image = *canvas.Find("Buy/Face")->GetComponent<Image>();
    Finger({270, 480}, TouchPhase::Began);
    // The offset is added to where the face rests: 5 - 8 = -3, which leaves 2 of the lip showing.
    EXPECT_EQ(face.AnchoredPosition(), Vector2(0, -3));
    EXPECT_EQ(image.Tint(), Colour(0.5f, 0.5f, 0.5f));
    Finger({270, 480}, TouchPhase::Ended);
    // The release has to bring back the resting place of 5 exactly, or the face would creep with
    // repeated presses.
    EXPECT_EQ(face.AnchoredPosition(), Vector2(0, 5));
    EXPECT_NE(image.Tint(), Colour(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(image.GetColour(), Colour::White()) << "the tint leaves the colour itself alone";
}

}  // namespace
