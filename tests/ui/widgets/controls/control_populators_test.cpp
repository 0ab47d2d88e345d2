/*
 * Checks the populators of toggles, sliders and anti-buttons, where values or presses also travel
 * back from the control to the node. The canvas is built once per test, and the test adds the
 * populator it needs and steps a frame for set-up. Node changes then go down to the control, while
 * taps and clamped values come back up.
 */
#include "ui/widgets/controls/control_populators.h"

#include <vector>

#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class ControlPopulatorsTest : public ::Testing::CanvasTest {
protected:
    // Stays above the canvas because members are initialised in declaration order, and the types
    // must be registered before the canvas is built.
    bool registered = (RegisterUiWidgetTypes(), true);
    // Cover shares Menu's position and comes after it, so it lies over the middle of Item. A tap
    // on Item's centre therefore meets Cover first, which is the case the anti-button test needs.
    SceneObject& canvas = BuildCanvas(R"(
  - name: Sound
    components: { RectTransform: { sizeDelta: [100, 100] }, Image: {}, Toggle: {} }
    children: [{ name: Tick, components: { RectTransform: {} } }]
  - name: Volume
    components: { RectTransform: { sizeDelta: [300, 40], anchoredPosition: [0, 200] }, Image: {}, Slider: { minValue: 0, maxValue: 10 } }
  - name: Menu
    components: { RectTransform: { sizeDelta: [200, 200], anchoredPosition: [0, -300] }, AntiButton: {} }
    children: [{ name: Item, components: { RectTransform: { sizeDelta: [100, 100] }, Image: {} } }]
  - name: Cover
    components: { RectTransform: { sizeDelta: [60, 60], anchoredPosition: [0, -300] }, Image: {} }
)");
    // The references are bound from the finished canvas, so they have to be declared after it.
    Toggle& toggle = *canvas.Find("Sound")->GetComponent<Toggle>();
    Slider& slider = *canvas.Find("Volume")->GetComponent<Slider>();
};

TEST_F(ControlPopulatorsTest, AToggleFollowsItsNodeAndHandsThePlayersTapsBack) {
    auto data = MakeAsset<UiDataStorageNodeToggle>();
    std::vector<bool> heard;
    Connection connection = data->tickedAction.Add([&](bool value) { heard.push_back(value); });
    auto& populator = toggle.GetObject().AddComponent<UiTogglePopulator>();
    populator.node = data.get();
    populator.toggle = &toggle;
    // This object mirrors the toggle's state. The toggle starts off, so set-up hides it.
    populator.toggleOnSceneObject = canvas.Find("Sound/Tick");
    Step();
    EXPECT_FALSE(toggle.IsOn()) << "unassigned, it keeps its own flag";
    EXPECT_FALSE(canvas.Find("Sound/Tick")->ActiveSelf());

    data->ticked.SetValue(true);
    Step();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(canvas.Find("Sound/Tick")->ActiveSelf());
    EXPECT_EQ(heard, std::vector<bool>{true}) << "the node's own change comes back as a change";

    Tap(CentreOf(toggle.GetObject()));
    // The tap has already changed the node's value here. The two frames that follow write that
    // value back to the toggle, and the list must still hold a single false.
    EXPECT_FALSE(data->ticked.Value());
    Step(2);
    EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "the refresh that follows raises nothing more";
}

TEST_F(ControlPopulatorsTest, ASliderTakesItsRangeOnceAndReturnsClampedValues) {
    auto data = MakeAsset<UiDataStorageNodeSlider>();
    // The node's range of 2 to 4 is narrower than the slider's authored 0 to 10, so the check can
    // tell which of them won.
    data->minimumValue.SetValue(2);
    data->maximumValue.SetValue(4);
    auto& populator = slider.GetObject().AddComponent<UiSliderPopulator>();
    populator.node = data.get();
    populator.slider = &slider;
    Step();
    EXPECT_EQ(slider.minValue, 2);
    EXPECT_EQ(slider.maxValue, 4);
    EXPECT_EQ(data->value.Value(), 2) << "its value clamped into the range came back";

    data->maximumValue.SetValue(100);
    // The new maximum is ignored after set-up, so 9 is clamped to the old limit of 4, and the 4 is
    // written back over the node's 9.
    data->value.SetValue(9);
    Step();
    EXPECT_EQ(slider.maxValue, 4) << "the range stays as it was at set-up";
    EXPECT_EQ(slider.Value(), 4);
    EXPECT_EQ(data->value.Value(), 4);
}

TEST_F(ControlPopulatorsTest, AnAntiButtonHearsPressesOutsideItsElementOnly) {
    auto data = MakeAsset<UiDataStorageNodeAntiButton>();
    std::vector<std::string> heard;
    Connections connections;
    connections += data->pressedDownAction.Add([&] { heard.push_back("down"); });
    connections += data->pressedUpAction.Add([&] { heard.push_back("up"); });
    SceneObject& menu = *canvas.Find("Menu");
    auto& populator = menu.AddComponent<UiAntiButtonPopulator>();
    populator.node = data.get();
    populator.antiButton = menu.GetComponent<AntiButton>();
    Step();

    // This point lies outside Menu and its child, so both halves of the tap are heard.
    Tap({40, 40});
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
    heard.clear();
    // Cover takes this tap on screen, yet the point is within Menu's child. What counts is where
    // the press falls, not which element receives it.
    Tap(CentreOf(*canvas.Find("Menu/Item")));
    EXPECT_TRUE(heard.empty()) << "a press on its child, even under another element";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
