/*
 * Checks the button populator's own logic by calling its pointer handlers directly, with no canvas
 * or event system in between. Handlers only queue what happened; the node's actions are raised
 * when a frame runs, so the tests call Step() or Wait() before reading the recorded words. The
 * fixture's node is shared by the tests' populators and connected once in the constructor. Later
 * tests turn to what the node changes on the button: whether it takes presses, its colours, its
 * materials and its click animation.
 */
#include "ui/widgets/controls/button_populators.h"

#include <string>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "support/engine_test.h"
#include "ui/widgets/fitting/screen_fitting.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class ButtonPopulatorTest : public ::Testing::EngineTest {
protected:
    // The node, the list and the connections are declared further down but already exist here, as
    // default member initialisers run before the constructor's body.
    ButtonPopulatorTest() {
        RegisterUiWidgetTypes();
        connections += node->pressedDownAction.Add([this] { heard.push_back("down"); });
        connections += node->pressedUpAction.Add([this] { heard.push_back("up"); });
        connections += node->heldAction.Add([this] { heard.push_back("held"); });
        connections += node->pressedAction.Add([this] { heard.push_back("pressed"); });
    }

    // Leaves image and button pointing at the new object's components and returns after one frame,
    // with the populator set up. Node values assigned before the call are already there at set-up.
    UiButtonPopulator& MakeButton() {
        SceneObject& object = Build("name: Buy");
        image = &object.AddComponent<Image>();
        button = &object.AddComponent<Button>();
        auto& populator = object.AddComponent<UiButtonPopulator>();
        populator.node = node.get();
        populator.button = button;
        Step();
        return populator;
    }

    /// A press at the origin, released `seconds` later `distance` pixels away.
    void Tap(UiButtonPopulator& populator, double seconds, float distance = 0) {
        PointerEventData data;
        populator.OnPointerDown(data);
        // Frames run during the wait, so "down" and a possible "held" are delivered before the
        // release is queued.
        Wait(seconds);
        data.position = {distance, 0};
        populator.OnPointerUp(data);
        // The click is sent whatever the distance or duration. Whether it becomes "pressed" is
        // left to the populator, which is what the swipe and long-press tests rely on.
        populator.OnPointerClick(data);
        Step();
    }

    std::shared_ptr<UiDataStorageNodeButton> node = MakeAsset<UiDataStorageNodeButton>();
    Image* image = nullptr;
    Button* button = nullptr;
    std::vector<std::string> heard;
    Connections connections;
};

using Heard = std::vector<std::string>;

TEST_F(ButtonPopulatorTest, ATapReachesTheNodeOnceInTheLatePass) {
    UiButtonPopulator& populator = MakeButton();
    PointerEventData data;
    populator.OnPointerDown(data);
    EXPECT_TRUE(heard.empty()) << "only queued";
    Step();
    EXPECT_EQ(heard, Heard{"down"});
    populator.OnPointerUp(data);
    populator.OnPointerClick(data);
    // Two frames rather than one, to show that a delivered event is not raised a second time.
    Step(2);
    EXPECT_EQ(heard, (Heard{"down", "up", "pressed"}));
}

// A click is dropped when it is both quick and far. 30 pixels in 0.2 s is dropped, 30 pixels in
// 0.3 s is kept because it is slow, and 5 pixels in 0.1 s is kept because it is short. The limits
// thus lie between 0.2 and 0.3 s and between 5 and 30 pixels.
TEST_F(ButtonPopulatorTest, AQuickSwipeThatEndsOnTheButtonIsNoClick) {
    UiButtonPopulator& populator = MakeButton();
    populator.preventAccidentalSwipeTouch = true;
    Tap(populator, 0.2, 30);
    EXPECT_EQ(heard, (Heard{"down", "up"}));
    heard.clear();
    Tap(populator, 0.3, 30);
    EXPECT_EQ(heard, (Heard{"down", "up", "pressed"})) << "a slow drag is a click";
    heard.clear();
    Tap(populator, 0.1, 5);
    EXPECT_EQ(heard, (Heard{"down", "up", "pressed"})) << "so is a quick tap that hardly moves";
}

TEST_F(ButtonPopulatorTest, ALongPressHoldsOnceAndThenRaisesNoPress) {
    UiButtonPopulator& populator = MakeButton();
    // The press lasts 1.5 s against a hold of 1 s. "held" comes once and is not repeated in the
    // remaining half second, and the click sent at the release then gives no "pressed".
    node->holdDuration.SetValue(1);
    Tap(populator, 1.5);
    EXPECT_EQ(heard, (Heard{"down", "held", "up"}));
}

TEST_F(ButtonPopulatorTest, APressWhoseReleaseIsDroppedLeavesNoHoldBehind) {
    UiButtonPopulator& populator = MakeButton();
    node->holdDuration.SetValue(1);
    PointerEventData data;
    populator.OnPointerDown(data);
    Step();
    // Presses are switched off while the finger is down, so the release that follows is dropped
    // and no "up" is heard. The unfinished press must be forgotten as well, or the wait of 2 s
    // below would outlast the hold of 1 s and raise "held".
    node->pressEnabled.SetValue(false);
    populator.OnPointerUp(data);
    Step(2);
    node->pressEnabled.SetValue(true);
    Wait(2);
    EXPECT_EQ(heard, Heard{"down"}) << "no hold without a finger on the button";

    heard.clear();
    populator.OnPointerDown(data);
    Step();
    // The second way to lose a release: the component is disabled in mid-press and no release is
    // sent. Time passes both while it is off and after it is back on, and neither stretch may
    // complete the hold.
    populator.SetEnabled(false);
    Wait(2);
    populator.SetEnabled(true);
    Wait(2);
    EXPECT_EQ(heard, Heard{"down"});
}

TEST_F(ButtonPopulatorTest, AClickQueuedBeforeADisableIsNeverDelivered) {
    UiButtonPopulator& populator = MakeButton();
    PointerEventData data;
    populator.OnPointerClick(data);
    // No frame runs between the click and the disable, so the click is still queued. Disabling has
    // to empty the queue, since enabling again would otherwise deliver it at the next Step().
    populator.SetEnabled(false);
    populator.SetEnabled(true);
    Step();
    EXPECT_TRUE(heard.empty());
}

TEST_F(ButtonPopulatorTest, TheNodeDecidesWhetherTheButtonTakesPressesAndHowItLooks) {
    node->disabledColour.SetValue(Colour(0.5f, 0.5f, 0.5f));
    UiButtonPopulator& populator = MakeButton();
    populator.imageChangeFlags = UiInteractablePopulator::Colour;
    populator.SetEnabled(false);
    Step();
    EXPECT_TRUE(button->Interactable()) << "the button's own flag, while the node has none";

    SceneObject& object = Build("name: Sell");
    auto& sellImage = object.AddComponent<Image>();
    // Green is the authored colour. It must be in place before set-up so that the populator can
    // return to it when presses are allowed again.
    sellImage.SetColour(Colour(0, 1, 0));
    auto& sellButton = object.AddComponent<Button>();
    auto& sell = object.AddComponent<UiButtonPopulator>();
    // The second button listens to the same node, whose press flag is still unassigned at this
    // point.
    sell.node = node.get();
    sell.button = &sellButton;
    sell.imageChangeFlags = UiInteractablePopulator::Colour;
    Step();
    EXPECT_EQ(sellImage.GetColour(), Colour(0, 1, 0));
    node->pressEnabled.SetValue(false);
    Step();
    EXPECT_FALSE(sellButton.Interactable());
    EXPECT_EQ(sellImage.GetColour(), Colour(0.5f, 0.5f, 0.5f));
    node->pressEnabled.SetValue(true);
    Step();
    EXPECT_EQ(sellImage.GetColour(), Colour(0, 1, 0));
}

TEST_F(ButtonPopulatorTest, MaterialsSwapOnTheButtonAndOnEveryListedImageAndText) {
    auto plain = MakeAsset<UiMaterial>();
    auto greyed = MakeAsset<UiMaterial>();
    greyed->greyscale = true;
    auto dimmed = MakeAsset<UiMaterial>();
    // Images and texts take their disabled look from separate holders, so two different materials
    // are used to tell the results apart.
    node->disabledMaterial.SetValue(greyed);
    node->disabledTextMaterial.SetValue(dimmed);
    SceneObject& object = Build("name: Buy\nchildren: [{ name: Icon }, { name: Label }]");
    auto& face = object.AddComponent<Image>();
    face.SetMaterial(plain);
    auto& icon = Require(object.Find("Icon")).AddComponent<Image>();
    auto& label = Require(object.Find("Label")).AddComponent<Text>();
    auto& target = object.AddComponent<Button>();
    auto& populator = object.AddComponent<UiButtonPopulator>();
    populator.node = node.get();
    populator.button = &target;
    populator.imageChangeFlags = UiInteractablePopulator::Material;
    // The list adds the icon to the image on the button's own object; that image is swapped
    // without being listed.
    populator.imageList.resize(1);
    populator.imageList[0].graphic = &icon;
    // This text lies on an object outside the button's hierarchy: listed graphics are reached by
    // pointer, not by search.
    auto& ours = Build("name: Ours").AddComponent<KelvaneMeshText>();
    const UiMaterial* original = ours.OriginalMaterial();
    populator.textList.resize(2);
    populator.textList[0].graphic = &label;
    populator.textList[1].graphic = &ours;
    Step();
    EXPECT_EQ(face.GetMaterial(), plain.get());
    // Having no material is an authored state too. It must come back as null when presses are
    // allowed again, not as the greyed one.
    EXPECT_EQ(icon.GetMaterial(), nullptr);

    node->pressEnabled.SetValue(false);
    Step();
    EXPECT_EQ(face.GetMaterial(), greyed.get());
    EXPECT_EQ(icon.GetMaterial(), greyed.get());
    EXPECT_EQ(label.GetMaterial(), dimmed.get()) << "texts take the text materials";
    EXPECT_EQ(ours.GetMaterial(), dimmed.get());
    EXPECT_EQ(ours.OriginalMaterial(), original) << "as an override, over its own";
    node->pressEnabled.SetValue(true);
    Step();
    EXPECT_EQ(face.GetMaterial(), plain.get()) << "each its own material back";
    EXPECT_EQ(icon.GetMaterial(), nullptr);
    EXPECT_EQ(label.GetMaterial(), nullptr);
}

TEST_F(ButtonPopulatorTest, ALightClickPlaysItsClipFromTheStartAtEachPress) {
    // The animation is assigned before the button is made, so that set-up finds it and adds the
    // clip player looked up below.
    node->animation.SetValue(ButtonAnimation::LightClick);
    UiButtonPopulator& populator = MakeButton();
    ClipPlayer* player = populator.GetObject().GetComponent<ClipPlayer>();
    ASSERT_TRUE(player) << "added for the node's animation";
    // The map is indexed by position: entry 0 stands for None and has no clip, entry 1 for
    // LightClick.
    ASSERT_EQ(populator.AnimationMap().size(), 2u);
    EXPECT_FALSE(populator.AnimationMap()[0].second) << "no clip for None";
    ASSERT_TRUE(populator.AnimationMap()[1].second);
    EXPECT_FALSE(player->IsPlaying()) << "nothing before a press";

    PointerEventData data;
    populator.OnPointerDown(data);
    Step();
    EXPECT_EQ(populator.CurrentAnimation(), ButtonAnimation::LightClick);
    EXPECT_TRUE(player->IsPlaying());
    // Soon after the press the scale is below 0.95. Half a second later, about 0.56 s in all, the
    // clip is over and the scale must be exactly back at 1, or repeated presses could leave the
    // button shrunken.
    Wait(0.06);
    EXPECT_LT(populator.GetObject().LocalScale().x, 0.95f) << "the button dips";
    Wait(0.5);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(populator.GetObject().LocalScale().x, 1) << "and ends at its size";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
