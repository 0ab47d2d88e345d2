/*
 * Checks the populators that pose an element from the time of a shared animate node: alpha, scale,
 * a material number and a sampled clip. The node holds the state and the time, and a populator
 * gives it a length from its curve or clip, then reads it back in its frame and writes the pose.
 * Time moves through Advance on the node, so a plain step redraws the same moment. The tests also
 * cover hiding the object in a chosen state and restoring a material that was swapped for a copy.
 */
#include "ui/widgets/images/animate_populators.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/scene/resources.h"
#include "support/engine_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

using State = UiDataStorageNodeAnimate::State;

class AnimatePopulatorTest : public ::Testing::EngineTest {
protected:
    AnimatePopulatorTest() { RegisterUiWidgetTypes(); }

    /// Plays the node that far along, and lets the populators pose.
    void PlayTo(State state, float seconds = 0) {
        // The state comes first because it decides which way Advance moves the time. The step
        // afterwards is the frame in which the populators read the node.
        node->SetAnimateState(state);
        if (seconds > 0) node->Advance(seconds);
        Step();
    }

    std::shared_ptr<UiDataStorageNodeAnimate> node = MakeAsset<UiDataStorageNodeAnimate>();
    SceneObject& object = Build("name: Popup");
};

TEST_F(AnimatePopulatorTest, ACurveSetsTheNodesSpeedAndPosesItsElementAtTheNodesTime) {
    auto& group = object.AddComponent<CanvasGroup>();
    auto& image = object.AddComponent<Image>();
    auto& alpha = object.AddComponent<UiAnimatePopulatorAlpha>();
    alpha.node = node.get();
    alpha.canvasGroup = &group;
    alpha.canvasRenderer = &image;
    // The value runs from 0 to 1 in half a second, so 0.125 s into it the alpha is 0.125 / 0.5 =
    // 0.25.
    alpha.curve = Curve::Linear(0, 0, 0.5f, 1);
    Step();
    EXPECT_EQ(node->AnimationLength(), 0.5f) << "the last key's time";
    EXPECT_EQ(group.Alpha(), 0);

    PlayTo(State::Forward, 0.125f);
    EXPECT_NEAR(group.Alpha(), 0.25f, 1e-4f) << "speed 2 a second";
    EXPECT_NEAR(image.Tint().a, 0.25f, 1e-4f);
    EXPECT_EQ(image.GetColour(), Colour::White()) << "the colour itself stays";
    PlayTo(State::End);
    EXPECT_EQ(group.Alpha(), 1);

    auto& grow = Build("name: Badge\nscale: 2").AddComponent<UiAnimatePopulatorScale>();
    grow.node = node.get();
    // The curve leaves the range from 0 to 1 at both ends. At the end its 3 is cut to 1 and
    // multiplied by the object's own scale of 2; at the start its -1 is cut to 0.
    grow.curve = Curve::Linear(0, -1, 1, 3);
    Step();
    EXPECT_EQ(grow.GetObject().LocalScale(), Vector3(2)) << "above 1 gives no more than its own scale";
    PlayTo(State::Start);
    EXPECT_EQ(grow.GetObject().LocalScale(), Vector3(0)) << "below 0 gives nothing";

    auto& keyless = Build("name: Keyless").AddComponent<UiAnimatePopulatorAlpha>();
    keyless.node = node.get();
    Step();
    EXPECT_FALSE(keyless.WasSetup()) << "a curve without keys has no length";
}

TEST_F(AnimatePopulatorTest, ItHidesItsObjectInOneStateAndTheNodesNextRealChangeShowsItAgain) {
    auto& fade = object.AddComponent<UiAnimatePopulatorAlpha>();
    fade.node = node.get();
    fade.curve = Curve::Linear(0, 0, 1, 1);
    fade.allowDisableSceneObjectOnState = true;
    // The node already rests in this state when the populator is set up, and that alone does not
    // hide the object.
    fade.disableSceneObjectState = State::Start;
    Step();
    EXPECT_TRUE(object.ActiveSelf()) << "nothing is applied while the switch stays as authored";

    PlayTo(State::Forward, 0.5f);
    PlayTo(State::Start);
    EXPECT_FALSE(object.ActiveSelf());
    // No step follows, so these checks see what the node's change does at once. At the start there
    // is nothing left to play backwards, and the object stays hidden.
    node->SetAnimateState(State::Backward);
    node->SetAnimateState(State::Start);
    EXPECT_FALSE(object.ActiveSelf()) << "a backward play while at the start moves nothing";
    // An inactive object gets no frames of its own, so the populator has to learn of this change
    // from the node rather than by looking at it each frame.
    PlayTo(State::Forward);
    EXPECT_TRUE(object.ActiveSelf()) << "heard while the populator was off with its object";

    node->allowDisableSceneObjectState.SetValue(false);
    Step();
    PlayTo(State::Start);
    EXPECT_TRUE(object.ActiveSelf()) << "hiding switched off by the node";
    // The state does not change here: it is still Start. Switching the permission on must look at
    // the resting state again, or the object would stay visible.
    node->allowDisableSceneObjectState.SetValue(true);
    Step();
    EXPECT_FALSE(object.ActiveSelf()) << "switched on again while resting in the hiding state";
}

TEST_F(AnimatePopulatorTest, AMaterialNumberIsAnimatedOnACopyAndTheSharedMaterialStays) {
    // The copy is made when the populator wakes, so its graphic is given in content.
    SceneObject& label = Build(R"(
name: Label
components:
  Text: { material: material_ui_defaultgreyscale }
  UiAnimatePopulatorShaderFloatProperty: { maskableGraphic: ., shaderPropertyName: outlineWidth, curve: [[0, 0], [1, 0.4]] }
)");
    // Loading by the same name gives the material that the label was authored with, so it can be
    // compared by address and checked for changes.
    auto shared = App().GetResources().Load<UiMaterial>("material_ui_defaultgreyscale");
    auto& text = *label.GetComponent<Text>();
    auto& outline = *label.GetComponent<UiAnimatePopulatorShaderFloatProperty>();
    outline.node = node.get();
    Step();
    // Half way along a curve from 0 to 0.4 the outline is 0.2, written to the copy.
    PlayTo(State::Forward, 0.5f);
    ASSERT_NE(text.GetMaterial(), shared.get());
    EXPECT_TRUE(text.GetMaterial()->greyscale) << "a copy of the authored material";
    EXPECT_NEAR(text.GetMaterial()->outlineWidth, 0.2f, 1e-4f);
    EXPECT_EQ(shared->outlineWidth, 0);

    auto& renderer = Build("name: Flag").AddComponent<MeshRenderer>();
    auto& glow = renderer.GetObject().AddComponent<Ui3dAnimatePopulatorShaderFloatProperty>();
    glow.node = node.get();
    glow.meshRenderer = &renderer;
    glow.shaderPropertyName = "opacity";
    glow.curve = Curve::Linear(0, 0, 1, 1);
    // The node still stands at 0.5 from the play above, so the mesh's number takes its value
    // without a new play.
    Step();
    EXPECT_NEAR(renderer.GetMaterial().GetNumber("opacity"), 0.5f, 0.01f);

    // The populator has to put the authored material back as it goes; otherwise the text would
    // keep the copy.
    Destroy(outline);
    Step();
    EXPECT_EQ(text.GetMaterial(), shared.get()) << "the authored material comes back";
}

TEST_F(AnimatePopulatorTest, ASingleClipIsSampledAtTheNodesTimeAndNeverPlaysByItself) {
    auto clip = App().GetResources().Load<AnimationClip>("animation/animation_button_lightclick");
    ASSERT_TRUE(clip);
    auto& player = object.AddComponent<ClipPlayer>();
    // Automatic play is off, so whatever moves the object must come from the populator's sampling.
    player.SetPlaysAutomatically(false);
    player.SetClip(clip);
    auto& single = object.AddComponent<UiAnimatePopulatorSingleClip>();
    single.node = node.get();
    single.cachedAnimation = &player;
    Step();
    EXPECT_EQ(node->AnimationLength(), clip->Length());
    EXPECT_EQ(single.ClipName(), clip->Name());

    // The clip's time of 0.06 s is turned into a share of its length and then into the node's
    // time. As both lengths are equal here, the node advances by 0.06 s.
    PlayTo(State::Forward, 0.06f / clip->Length() * node->AnimationLength());
    EXPECT_NEAR(object.LocalScale().x, 0.9f, 0.01f);
    EXPECT_FALSE(player.IsPlaying());
    Step(30);
    EXPECT_NEAR(object.LocalScale().x, 0.9f, 0.01f) << "the node, not the player, moves it";

    PlayTo(State::End);
    EXPECT_FLOAT_EQ(object.LocalScale().x, 1);
    // A scale set from outside survives only if the populator has stopped writing. Sampling the
    // end pose again in the next frame would bring back 1.
    object.SetLocalScale(Vector3(3));
    Step();
    EXPECT_EQ(object.LocalScale(), Vector3(3)) << "a resting pose is sampled once";

    auto& empty = Build("name: Empty").AddComponent<ClipPlayer>();
    auto& unset = empty.GetObject().AddComponent<UiAnimatePopulatorSingleClip>();
    unset.node = node.get();
    unset.cachedAnimation = &empty;
    Step();
    EXPECT_FALSE(unset.WasSetup()) << "a player without a clip has no length";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
