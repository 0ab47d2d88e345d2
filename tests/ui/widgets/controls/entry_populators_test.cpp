/*
 * Drives the populators behind a switch, a link, an email entry and a text entry, in both
 * directions: from the node to the screen, and from a click or typed text back to the node. The
 * fixture builds one canvas that holds the objects; a test then adds a populator by hand, fills in
 * its node and references, and steps a frame so that it can set itself up. Clicks and keyboard
 * input are followed by a further step before the node's listeners are read.
 */
#include "ui/widgets/controls/entry_populators.h"

#include <string>
#include <vector>

#include "engine/platform/text_entry.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class EntryPopulatorsTest : public ::Testing::CanvasTest {
protected:
    // Members are initialised in the order they are declared, so this one has to stay above
    // canvas: the content there names widget types, which must be registered before it is built.
    // The comma expression turns a call made for its effect into a value for the member.
    bool registered = (RegisterUiWidgetTypes(), true);
    SceneObject& canvas = BuildCanvas(R"(
  - name: Switch
    components: { RectTransform: { sizeDelta: [120, 60] }, Image: {}, Button: {} }
    children: [{ name: Knob, components: { RectTransform: { sizeDelta: [60, 60], anchoredPosition: [-30, 0] } } }]
  - name: Entry
    components: { RectTransform: { sizeDelta: [300, 80], anchoredPosition: [0, 200] }, Image: {}, Button: {} }
    children: [{ name: Alert, components: { RectTransform: {}, KelvaneImage: {} } }]
  - name: Link
    components: { RectTransform: { sizeDelta: [300, 80], anchoredPosition: [0, -200] }, Image: {}, Button: {} }
    children: [{ name: Label, components: { RectTransform: {}, KelvaneMeshText: { text: authored } } }]
)");
    SceneObject& switchObject = *canvas.Find("Switch");
    SceneObject& entry = *canvas.Find("Entry");
};

TEST_F(EntryPopulatorsTest, ASwitchSlidesItsKnobOverItsDurationOfUiTime) {
    auto data = MakeAsset<UiDataStorageNodeSwitch>();
    data->defaultState = true;
    data->state.SetValue(true);
    auto& populator = switchObject.AddComponent<UiSwitchPopulator>();
    populator.node = data.get();
    populator.button = switchObject.GetComponent<Button>();
    populator.slider = canvas.Find("Switch/Knob")->GetComponent<RectTransform>();
    // The knob is 60 wide in a 120 wide switch and authored at -30, so a full slide to the right
    // ends at 30.
    populator.sliderOffset = {1, 0};
    RectTransform& knob = *populator.slider;
    // At a tenth of the speed, eighteen frames are worth less than two frames of game time. A knob
    // that has arrived by then must be moving on unscaled time.
    App().Time().SetTimeScale(0.1f);
    Step(9);
    EXPECT_GT(knob.AnchoredPosition().x, -30);
    EXPECT_LT(knob.AnchoredPosition().x, 30) << "a quarter of a second takes longer than nine frames";
    Step(9);
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, 30) << "the game's time scale does not slow it";

    int toggled = 0;
    Connection connection = data->toggledAction.Add([&] { ++toggled; });
    PointerEventData click;
    // Both clicks come before the next step and so fall in the same frame. If both counted, the
    // state would go from true to false and back to true, with two calls of the listener.
    populator.OnPointerClick(click);
    populator.OnPointerClick(click);
    Step();
    EXPECT_EQ(toggled, 1) << "two clicks in one frame press once";
    EXPECT_FALSE(data->state.Value());

    // The press has left the state false, so the knob's goal is now the left end, and a single
    // frame must take it there.
    populator.slideDuration = 0;
    Step();
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, -30) << "no duration jumps";
}

TEST_F(EntryPopulatorsTest, ALinkShowsItsAddressAndATapReachesItsNodeOnlyWhileItTakesPresses) {
    auto data = MakeAsset<UiDataStorageNodeUrlButton>();
    data->url = "https://example.org/academy";
    std::vector<std::string> pressed;
    Connection connection = data->pressedActionWithData.Add([&](const std::string& url) { pressed.push_back(url); });
    SceneObject& link = *canvas.Find("Link");
    // This populator stays on the object next to the complete one added below, so the single press
    // counted later also shows that it passes on none of its own.
    auto& populator = link.AddComponent<UiUrlButtonPopulator>();
    populator.node = data.get();
    populator.button = link.GetComponent<Button>();
    Step();
    EXPECT_FALSE(populator.WasSetup()) << "its text is required";

    auto& labelled = link.AddComponent<UiUrlButtonPopulator>();
    labelled.node = data.get();
    labelled.button = link.GetComponent<Button>();
    labelled.text = canvas.Find("Link/Label")->GetComponent<KelvaneMeshText>();
    Step();
    EXPECT_EQ(labelled.text->GetText(), "https://example.org/academy") << "without a display text, the address";

    Tap(CentreOf(link));
    Step();
    EXPECT_EQ(pressed, std::vector<std::string>{"https://example.org/academy"});
    // The step between this change and the tap lets the populator take it up first. The list then
    // still holds just the earlier press.
    data->pressEnabled.SetValue(false);
    Step();
    Tap(CentreOf(link));
    Step();
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(EntryPopulatorsTest, AnEmailEntryKeepsATrimmedAddressAndShowsItsAlertWhileItIsNotValid) {
    auto data = MakeAsset<UiDataStorageNodeTextEntryButton>();
    auto& populator = entry.AddComponent<UiEmailEntryButtonPopulator>();
    populator.node = data.get();
    populator.button = entry.GetComponent<Button>();
    populator.alertImage = canvas.Find("Entry/Alert")->GetComponent<KelvaneImage>();
    // The alert is off before a text is set, although an empty text counts as not valid once it is
    // given, as the last row below shows.
    Step();
    EXPECT_FALSE(populator.alertImage->Enabled());
    struct Case {
        const char* typed;
        const char* kept;
        bool valid;
    };
    // The rows run in turn on one populator. Nothing before the @, nothing after it, and a domain
    // ending in a dot all fail, yet the text is kept in each case.
    for (const Case& c :
         {Case{"  ann@example.org ", "ann@example.org", true}, Case{"@example.org", "@example.org", false},
          Case{"ann@", "ann@", false}, Case{"ann@example.", "ann@example.", false}, Case{"", "", false}}) {
        populator.SetCurrentText(c.typed);
        EXPECT_EQ(populator.CurrentText(), c.kept);
        EXPECT_EQ(populator.alertImage->Enabled(), !c.valid) << c.typed;
    }
}

TEST_F(EntryPopulatorsTest, TheKeyboardOpensOnceAndOnlyAConfirmedTextReachesTheNode) {
    auto data = MakeAsset<UiDataStorageNodeTextEntryButton>();
    std::vector<std::string> heard;
    Connection connection = data->changedActionWithValue.Add([&](const std::string& text) { heard.push_back(text); });
    auto& populator = entry.AddComponent<UiTextEntryButtonPopulator>();
    populator.node = data.get();
    populator.button = entry.GetComponent<Button>();
    populator.characterLimit = 4;
    Step();
    TextEntry& keyboard = App().Service<TextEntry>();

    Tap(CentreOf(entry));
    ASSERT_TRUE(keyboard.Current());
    TextEntrySession* first = keyboard.Current();
    Tap(CentreOf(entry));
    EXPECT_EQ(keyboard.Current(), first) << "a second click opens no other";
    keyboard.Press(Key::Back);
    Step();
    EXPECT_TRUE(heard.empty()) << "a cancelled keyboard changes nothing";
    EXPECT_FALSE(populator.KeyboardOpen());

    Tap(CentreOf(entry));
    // Stops the test if no keyboard opened, since the next line reads through the pointer. It also
    // shows that a cancelled session does not block a new one.
    ASSERT_TRUE(keyboard.Current());
    EXPECT_EQ(keyboard.Current()->Options().characterLimit, 4);
    // Five characters but six bytes in UTF-8, as ë takes two. Four characters keep the apostrophe,
    // while a cut at four bytes would end after the ë.
    keyboard.Type("Zoë's");
    keyboard.Press(Key::Enter);
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"Zoë'"}) << "cut to four characters, not bytes";
    EXPECT_EQ(populator.CurrentText(), "Zoë'");
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
