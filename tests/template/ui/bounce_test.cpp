/*
 * Plays bounce animations on a button through the whole chain: a test sets a value on the `bounce`
 * data node, the button's populator reads it during the next frames, and the matching clip runs on
 * the populator's animation behaviour. SetUp writes the panel and its nodes as content files,
 * loads them through the UI manager and keeps pointers to the node, the button and the populator.
 * The tests then step frames and compare clip times, speeds and the button's transform. Node
 * changes show up after a Step, not at once.
 */
#include "template/ui/bounce.h"

#include "engine/scene/resources.h"
#include "template/template_test.h"
#include "template/ui/template_ui_manager.h"

namespace Kelvane::Testing {
namespace {

using Template::BounceAnimation;
using Template::UiBouncePopulator;
using Template::UiDataStorageNodeBounce;

class BouncePanel final : public Kelvane::Ui::UiManager::Panel {
public:
    using Panel::Panel;
};

class BounceTest : public TemplateTest {
protected:
    void SetUp() override {
        AddFile("testing/bounce_nodes.yaml",
                "!UiDataStorageAsset\nrows: { root: !UiDataStorageNodePanel {}, bounce: !Bounce {} }\n");
        AddFile("testing/bounce.yaml", R"(
name: Panel
components:
  UiPanel: { dataStorage: ., eventSystem: Events }
  UiDataStorage: testing/bounce_nodes
  Canvas: {}
children:
  - { name: Events, components: { EventSystem: {} } }
  - { name: Button, components: { RectTransform: {}, UiBouncePopulator: { bounceData: testing/bounce_nodes#bounce } } }
)");
        auto& ui = StartIdle().UiManager();
        // Loading is asynchronous: the callback fills `panel` during a later step, so nothing
        // below may touch it until StepUntil has seen it set.
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<BouncePanel>>>(
            [&](std::shared_ptr<BouncePanel> loaded) { panel = std::move(loaded); });
        ui.Kelvane::Ui::UiManager::Load<BouncePanel>("testing/bounce", operation);
        ASSERT_TRUE(StepUntil([&] { return panel != nullptr; }, 2));
        Step();
        node = panel->FindDataStorageNode<UiDataStorageNodeBounce>("bounce");
        button = panel->GetScene()->Roots().front()->Find("Button");
        populator = button->GetComponent<UiBouncePopulator>();
        counting = node->finishedAction.Add([this] { ++finished; });
    }

    // Finds the state by the clip name of the current animation. It dereferences
    // CurrentAnimation(), so call it only while an animation is set, not before the first one or
    // after None.
    ClipState& Playing() {
        return Require(
            populator->AnimationBehaviour()->State(UiBouncePopulator::ClipName(*populator->CurrentAnimation())));
    }

    std::shared_ptr<BouncePanel> panel;
    UiDataStorageNodeBounce* node = nullptr;
    SceneObject* button = nullptr;
    UiBouncePopulator* populator = nullptr;
    int finished = 0;
    Connection counting;
};

TEST_F(BounceTest, TheSameAnimationGoesOnATriggerRestartsItOnceAndItsEndIsReported) {
    ASSERT_NE(populator->AnimationBehaviour(), nullptr);
    EXPECT_FALSE(populator->AnimationBehaviour()->IsPlaying());
    node->animation.SetValue(BounceAnimation::Default);
    Step(6);
    const double played = Playing().time;
    EXPECT_GT(played, 0);
    // Writing the value that is already there must not rewind the clip, so its time has to grow
    // past `played`.
    node->animation.SetValue(BounceAnimation::Default);
    Step();
    EXPECT_GT(Playing().time, played);

    // Two triggers before a frame merge into one pending restart. Restart() reads true until the
    // populator has taken it up, and the time falls below `played` because the clip began again.
    node->Trigger();
    node->Trigger();
    EXPECT_TRUE(node->Restart());
    Step();
    EXPECT_LT(Playing().time, played);
    Step();
    EXPECT_FALSE(node->Restart());
    const double afterRestart = Playing().time;
    Step();
    EXPECT_GT(Playing().time, afterRestart);  // Restarted once, not every frame.

    EXPECT_TRUE(StepUntil([&] { return !populator->AnimationBehaviour()->IsPlaying(); }, 1));
    Step();
    // The restart cut the first run short without reporting an end, so two starts give one finish.
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(button->LocalScale().x, 1);
}

TEST_F(BounceTest, NoneStopsTheClipAndPutsTheElementBackAtRest) {
    node->animation.SetValue(BounceAnimation::Wiggle);
    Step(8);
    // Eight frames in, the wiggle has turned the button, which gives the reset below something to
    // undo.
    EXPECT_NE(button->LocalRotation(), Quaternion(1, 0, 0, 0));
    node->animation.SetValue(BounceAnimation::None);
    Step();
    EXPECT_FALSE(populator->AnimationBehaviour()->IsPlaying());
    EXPECT_NEAR(glm::angle(button->LocalRotation()), 0, 1e-5);
}

TEST_F(BounceTest, BouncesKeepTheirUiPaceAtAnyTimeScaleAndFreezeAtZero) {
    node->animation.SetValue(BounceAnimation::Highlight);
    Step();
    // The clip speed is the inverse of the time scale, so their product stays 1: at 0.5 the clip
    // runs at 2.
    const std::pair<float, float> cases[] = {{0.5f, 2.0f}, {1.0f, 1.0f}};
    for (const auto& [scale, speed] : cases) {
        App().Time().SetTimeScale(scale);
        Step();
        EXPECT_FLOAT_EQ(Playing().speed, speed) << scale;
    }
    // Zero has no inverse, so the speed goes back to 1 and the clip stands still because no scaled
    // time passes.
    App().Time().SetTimeScale(0);
    const double before = Playing().time;
    Step(3);
    EXPECT_EQ(Playing().time, before);
    EXPECT_FLOAT_EQ(Playing().speed, 1.0f);
}

TEST_F(BounceTest, AClipCutShortByDisablingGoesOnWhenEnabledAgain) {
    node->animation.SetValue(BounceAnimation::Highlight);
    Step(3);
    button->SetActive(false);
    // Read before any further frame, this is the time at which the clip was cut; it must hold
    // through the disabled frames and grow from there, not from 0.
    const double cut = Playing().time;
    Step(3);
    EXPECT_EQ(Playing().time, cut);
    button->SetActive(true);
    Step(2);
    EXPECT_TRUE(populator->AnimationBehaviour()->IsPlaying());
    EXPECT_GT(Playing().time, cut);
}

TEST_F(BounceTest, EveryAnimationButNoneShipsAClipThatStartsAndEndsAtRest) {
    for (const Enumerator& member : Enumerators<BounceAnimation>()) {
        const auto animation = static_cast<BounceAnimation>(member.value);
        auto clip = LoadResource<AnimationClip>("Animation/" + UiBouncePopulator::ClipName(animation));
        // None is the one member without a clip, and looking it up yields null rather than an
        // error.
        if (animation == BounceAnimation::None) {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr) << member.name;
        for (const ClipCurve& curve : clip->Curves()) {
            // Rest is 1 for scale curves and 0 for the others, so a clip that starts or ends
            // elsewhere would make the element jump.
            const float rest = curve.property.starts_with("scale") ? 1.0f : 0.0f;
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(0), rest) << member.name << " " << curve.property;
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(clip->Length()), rest) << member.name << " " << curve.property;
        }
    }
}

}  // namespace
}  // namespace Kelvane::Testing
