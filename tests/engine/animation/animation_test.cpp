/*
 * Checks clips, the clip player and the animator by stepping frames and comparing the poses and
 * events that result. A listener on a small figure hears the events and offers fields to curves;
 * its log is static, so the main fixture clears it for each test. Expected numbers follow from
 * frame count, frame length, speed and simple curves, so changing one of these changes them too.
 * The first tests run at several frame lengths, as events must not depend on them, and the last
 * loads its assets from content.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "support/engine_test.h"

namespace AnimationProbe {

using namespace Engine;

/// Hears clip events and offers fields to animate.
class Listener final : public Component {
public:
    // Clips go by these names: events call Say by its name, and curves reach a field as
    // Listener.brightness. A field that is not registered gives a warning instead.
    static void Describe(TypeBuilder<Listener>& type) {
        type.Base<Component>()
            .Field("brightness", &Listener::brightness)
            .Field("offset", &Listener::offset)
            .Field("lit", &Listener::lit)
            .Method("OnStep", &Listener::OnStep)
            .Method("Say", &Listener::Say)
            .Method("Vanish", &Listener::Vanish);
    }

    void OnStep() { heard.push_back(label + ":step"); }
    void Say(const std::string& text) { heard.push_back(label + ":" + text); }
    // The line is written first, because the component is destroyed with its object and its label
    // must not be read afterwards.
    void Vanish() {
        heard.push_back(label + ":vanish");
        DestroyImmediate(GetObject());
    }
    void OnFieldsChanged() override { ++changes; }

    // Static, so that it outlives a listener that vanishes. Two listeners on one figure share it,
    // and the label tells them apart.
    static inline std::vector<std::string> heard;
    std::string label = "a";
    float brightness = 0;
    Vector3 offset{0};
    bool lit = false;
    int changes = 0;
};

}  // namespace AnimationProbe

namespace {

using namespace Engine;
using AnimationProbe::Listener;
using testing::ElementsAre;

std::shared_ptr<AnimationClip> MakeClip(std::string name, float length, bool loop) {
    auto clip = MakeAsset<AnimationClip>();
    clip->SetName(std::move(name));
    clip->SetLength(length);
    clip->SetLoops(loop);
    return clip;
}

Curve Constant(float value) {
    return Curve::Linear(0, value, 1, value);
}

class AnimationTest : public Testing::EngineTest {
protected:
    AnimationTest() {
        Register<Listener>();
        Listener::heard.clear();
    }

    // The arm is child 0, and curves find it through the path Arm; an empty path means the figure
    // itself.
    SceneObject& Figure() {
        SceneObject& root = SceneObject::Create("Figure");
        SceneObject::Create("Arm", &root);
        root.AddComponent<Listener>();
        return root;
    }
};

/// Every event of a looping clip, in order, for as many laps as fit in the time.
std::vector<std::string> Expected(const AnimationClip& clip, double seconds) {
    std::vector<std::pair<double, std::string>> events;  // By lap, and by time within each lap.
    // Events are sorted by time within a clip, so going lap by lap gives the order of firing. The
    // end of one lap and the start of the next fall at the same moment, and the end comes first:
    // with 0.8 s a lap, end and then start at 0.8. Over 9.7 s this makes twelve laps of four and
    // one more start, 49 names.
    for (int lap = 0; lap * clip.Length() < seconds; ++lap) {
        for (const ClipEvent& event : clip.Events()) {
            const double at = lap * clip.Length() + event.time;
            if (at < seconds) events.emplace_back(at, "a:" + event.text.value_or("step"));
        }
    }
    std::vector<std::string> names;
    for (auto& [at, name] : events) names.push_back(name);
    return names;
}

class FrameLengthTest : public AnimationTest, public testing::WithParamInterface<double> {};

TEST_P(FrameLengthTest, EventsOfALoopingClipFireInOrderOncePerLap) {
    auto clip = MakeClip("walk", 0.8f, true);
    // Added out of order on purpose: the clip has to sort its events.
    clip->AddEvent({0.5f, "Say", "mid"});
    clip->AddEvent({0, "Say", "start"});
    clip->AddEvent({0.2f, "OnStep", std::nullopt});
    clip->AddEvent({0.8f, "Say", "end"});
    SceneObject& figure = Figure();
    ClipPlayer& player = figure.AddComponent<ClipPlayer>();
    player.SetClip(clip);
    ASSERT_TRUE(player.Play());

    // Ends between events, whatever the frame length.
    const int frames = static_cast<int>(std::lround(9.7 / GetParam()));
    Step(frames, GetParam());
    // The state's time runs on over the laps instead of wrapping at 0.8 s. Expected is given this
    // time, not the nominal one, so both sides use the same rounded sum.
    const double played = player.State("walk")->time;
    EXPECT_NEAR(played, frames * static_cast<float>(GetParam()), 1e-3);
    EXPECT_EQ(Listener::heard, Expected(*clip, played));
}

TEST_P(FrameLengthTest, AnAnimatorPassesEveryEventOnceAlsoOutOfViewAndAcrossStates) {
    auto walk = MakeClip("walk", 0.5f, true);
    walk->AddEvent({0.1f, "OnStep", std::nullopt});
    auto wave = MakeClip("wave", 0.3f, false);
    wave->AddEvent({0, "Say", "up"});
    wave->AddEvent({0.3f, "Say", "down"});
    auto controller = MakeAsset<AnimatorController>();
    controller->parameters = {{"Wave", AnimatorParameterType::Trigger}};
    // No default state is named, so the animator starts in the first one, Walk. Wave goes back by
    // itself at the end of its clip, which is what an exitTime of 1 means.
    controller->states = {{.name = "Walk", .clip = walk}, {.name = "Wave", .clip = wave}};
    controller->transitions = {{.from = "Walk", .to = "Wave", .conditions = {{"Wave"}}, .duration = 0},
                               {.from = "Wave", .to = "Walk", .exitTime = 1.f, .duration = 0}};
    // Nothing counts as in view, and the animator is told to cull, so it may skip posing but not
    // its events or transitions.
    app->Service<AnimationSystem>().SetInView([](const SceneObject&) { return false; });
    SceneObject& figure = Figure();
    figure.Child(0).SetLocalPosition({1, 2, 3});
    Animator& animator = figure.AddComponent<Animator>();
    animator.SetCullsOutOfView(true);
    animator.SetController(controller);

    // Two seconds of walking, a wave, and a second more.
    Step(static_cast<int>(std::lround(2.02 / GetParam())), GetParam());
    animator.SetTrigger("Wave");
    Step(static_cast<int>(std::lround(1.0 / GetParam())), GetParam());
    // Walk fires at 0.1 s in each lap of 0.5 s, so 0.1, 0.6, 1.1 and 1.6 give four steps before
    // the wave. The wave takes 0.3 s, and the 0.7 s left hold one or two more, depending on how
    // the time rounds to whole frames.
    const auto steps = std::count(Listener::heard.begin(), Listener::heard.end(), "a:step");
    EXPECT_GE(steps, 4 + 1);
    EXPECT_LE(steps, 4 + 2);
    EXPECT_EQ(std::count(Listener::heard.begin(), Listener::heard.end(), "a:up"), 1);
    EXPECT_EQ(std::count(Listener::heard.begin(), Listener::heard.end(), "a:down"), 1);
    const auto up = std::find(Listener::heard.begin(), Listener::heard.end(), "a:up");
    EXPECT_LT(up, std::find(Listener::heard.begin(), Listener::heard.end(), "a:down"));
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_FALSE(animator.GetBool("Wave")) << "the trigger was used";
    EXPECT_EQ(figure.Child(0).LocalPosition(), Vector3(1, 2, 3)) << "no pose is worked out out of view";
}

// Frame lengths in seconds. A third of a second is longer than the whole wave clip, so a single
// frame has to pass both of its events.
INSTANTIATE_TEST_SUITE_P(Lengths, FrameLengthTest, testing::Values(1.0 / 144, 1.0 / 60, 1.0 / 20, 0.3, 1.0 / 3));

TEST_F(AnimationTest, AClipThatDoesNotLoopPassesAllItsEventsInOneLongFrameAndStopsAtItsEnd) {
    auto clip = MakeClip("pop", 0.2f, false);
    clip->AddCurve({"Arm", "position.y", Curve::Linear(0, 0, 0.2f, 4)});
    clip->AddEvent({0.2f, "Say", "end"});
    clip->AddEvent({0, "Say", "start"});
    clip->AddEvent({0.1f, "OnStep", std::nullopt});
    SceneObject& figure = Figure();
    ClipPlayer& player = figure.AddComponent<ClipPlayer>();
    player.SetClip(clip);
    player.Play();
    // One frame of a third of a second passes the whole clip of 0.2 s: the three events fire in
    // order of time, and the pose stops at the curve's last value, 4.
    Step(1, 1.0 / 3);
    EXPECT_THAT(Listener::heard, ElementsAre("a:start", "a:step", "a:end"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(figure.Child(0).LocalPosition().y, 4);
    Step(10);
    EXPECT_EQ(Listener::heard.size(), 3u);
}

TEST_F(AnimationTest, EventsReachEveryComponentAndSurviveTheirObjectEnding) {
    auto clip = MakeClip("mixed", 1, false);
    clip->AddEvent({0.1f, "Say", "hello"});
    // OnStep takes no argument, so the text is dropped and the method is still called.
    clip->AddEvent({0.2f, "OnStep", "ignored text"});
    clip->AddEvent({0.3f, "NoSuchMethod", std::nullopt});
    // The first listener destroys the figure while the event is being passed on. The second is
    // then not called, nor is the event at 0.5 s sent, so the list ends with a:vanish.
    clip->AddEvent({0.4f, "Vanish", std::nullopt});
    clip->AddEvent({0.5f, "Say", "never"});
    SceneObject& figure = Figure();
    figure.AddComponent<Listener>().label = "b";
    ClipPlayer& player = figure.AddComponent<ClipPlayer>();
    player.SetClip(clip);
    player.Play();
    Step(60);
    EXPECT_THAT(Listener::heard, ElementsAre("a:hello", "b:hello", "a:step", "b:step", "a:vanish"));
}

TEST_F(AnimationTest, AClipPlayerPlaysStopsRewindsAndSamples) {
    auto slide = MakeClip("slide", 1, false);
    slide->AddCurve({"", "position.x", Curve::Linear(0, 0, 1, 10)});
    auto spin = MakeClip("spin", 2, true);
    spin->AddCurve({"Arm", "rotation.y", Curve::Linear(0, 0, 2, 360)});
    SceneObject& figure = Figure();
    ClipPlayer& player = figure.AddComponent<ClipPlayer>();
    player.AddClip(slide, "slide");
    player.AddClip(spin, "spin");
    EXPECT_FALSE(player.Play()) << "no clip of its own";
    EXPECT_FALSE(player.Play("nothing"));
    EXPECT_FALSE(player.IsPlaying());

    ASSERT_TRUE(player.Play("slide"));
    // 15 frames of 0.02 s are 0.3 s, and the curve moves 10 a second, so x is 3. The 5 frames
    // after the second Play bring it to 4; a restart would have given 1.
    Step(15, 0.02);
    EXPECT_NEAR(figure.Position().x, 3, 1e-3f);
    EXPECT_NEAR(player.State("slide")->NormalisedTime(), 0.3f, 1e-4f);
    player.Play("slide");
    Step(5, 0.02);
    EXPECT_NEAR(figure.Position().x, 4, 1e-3f) << "playing it again goes on";

    // At speed 2 the 25 frames of 0.01 s play 0.5 s of the clip, and a turn of 360 degrees in 2 s
    // makes that 90.
    player.State("spin")->speed = 2;
    player.Play("spin");
    EXPECT_FALSE(player.IsPlaying("slide"));
    EXPECT_EQ(player.State("slide")->time, 0);
    Step(25, 0.01);
    EXPECT_NEAR(ToEuler(figure.Child(0).LocalRotation()).y, 90, 0.01f);

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    Step(5);
    EXPECT_NEAR(ToEuler(figure.Child(0).LocalRotation()).y, 90, 0.01f) << "stopping leaves the pose";
    // Switching a state on by hand lets Sample pose it without a frame going by. Rewind sets the
    // time back, and the Sample after it brings the pose to 0.
    player.State("slide")->enabled = true;
    player.State("slide")->SetNormalisedTime(0.5f);
    player.Sample();
    EXPECT_NEAR(figure.Position().x, 5, 1e-3f);
    player.Rewind();
    player.Sample();
    EXPECT_EQ(figure.Position().x, 0);
}

TEST_F(AnimationTest, CurvesDriveThePoseTheActiveFlagAndRegisteredFields) {
    auto clip = MakeClip("all", 1, false);
    clip->AddCurve({"Arm", "rotation.x", Constant(30)});
    clip->AddCurve({"Arm", "scale.z", Constant(2)});
    clip->AddCurve({"Arm", "active", Constant(0)});
    clip->AddCurve({"", "Listener.brightness", Constant(0.75f)});
    clip->AddCurve({"", "Listener.offset.y", Constant(-2)});
    clip->AddCurve({"", "Listener.lit", Constant(1)});
    clip->AddCurve({"Missing", "position.x", Constant(1)});
    clip->AddCurve({"", "Listener.nothing", Constant(1)});
    SceneObject& figure = Figure();
    figure.Child(0).SetLocalRotation(Euler({0, 20, 0}));
    ClipPlayer& player = figure.AddComponent<ClipPlayer>();
    player.SetClip(clip);
    player.Play();
    Step();
    // The missing object and the missing field give one warning each, and the other curves still
    // apply.
    EXPECT_EQ(Testing::TakeWarnings("cannot find"), 2);
    const Vector3 euler = ToEuler(figure.Child(0).LocalRotation());
    EXPECT_NEAR(euler.x, 30, 1e-3f);
    EXPECT_NEAR(euler.y, 20, 1e-3f) << "angles without a curve are kept";
    EXPECT_NEAR(glm::distance(figure.Child(0).LocalScale(), Vector3(1, 1, 2)), 0, 1e-5f);
    EXPECT_FALSE(figure.Child(0).ActiveSelf());
    const Listener& listener = *figure.GetComponent<Listener>();
    EXPECT_FLOAT_EQ(listener.brightness, 0.75f);
    EXPECT_FLOAT_EQ(listener.offset.y, -2);
    EXPECT_EQ(listener.offset.x, 0);
    EXPECT_TRUE(listener.lit);
    EXPECT_GT(listener.changes, 0);
}

/// Counts how often its state was entered.
class Counting final : public StateBehaviour {
public:
    // Writes to the animator from inside its own callback, so the parameter shows that a behaviour
    // may do so while a state is being entered.
    void OnStateEnter(Animator& animator, std::string_view state) override {
        ++entered;
        lastState = std::string(state);
        animator.SetInteger("Entered", entered);
    }
    int entered = 0;
    std::string lastState;
};

class AnimatorTest : public AnimationTest {
protected:
    AnimatorTest() {
        // Idle holds x at 0 and walk holds it at 10, so x shows how far a fade between them has
        // come. The variants hold y at 1, 2 and 3, which tells them apart.
        idle = MakeClip("idle", 1, true);
        idle->AddCurve({"", "position.x", Constant(0)});
        walk = MakeClip("walk", 1, true);
        walk->AddCurve({"", "position.x", Constant(10)});
        for (float height : {1.f, 2.f, 3.f}) {
            variants.push_back(MakeClip(fmt::format("idle{}", height), 1, true));
            variants.back()->AddCurve({"", "position.y", Constant(height)});
        }
        controller = MakeAsset<AnimatorController>();
        controller->parameters = {{"Speed", AnimatorParameterType::Float, 0.5f},
                                  {"Walk", AnimatorParameterType::Bool},
                                  {"Idle", AnimatorParameterType::Trigger},
                                  {"Entered", AnimatorParameterType::Integer},
                                  {"IdleBlend", AnimatorParameterType::Float}};
        controller->states = {
            {.name = "Idle", .clip = idle},
            {.name = "Walk", .clip = walk, .speedParameter = "Speed", .behaviours = {counting}},
            {.name = "Rest", .variants = variants, .variantParameter = "IdleBlend"},
        };
        // The way to Walk fades over half a second. The way back needs Walk to be off and the Idle
        // trigger to be set; one of them alone is not enough.
        controller->transitions = {
            {.from = "Idle", .to = "Walk", .conditions = {{"Walk"}}, .duration = 0.5f},
            {.from = "Walk", .to = "Idle", .conditions = {{"Walk", AnimatorConditionMode::IfNot}, {"Idle"}}},
        };
        controller->defaultState = "Idle";
    }

    Animator& AddAnimator(SceneObject& figure) {
        Animator& animator = figure.AddComponent<Animator>();
        animator.SetController(controller);
        return animator;
    }

    std::shared_ptr<AnimationClip> idle, walk;
    std::vector<std::shared_ptr<AnimationClip>> variants;
    // Made by its initialiser, before the constructor's body runs, because the controller built
    // there takes it as a behaviour.
    std::shared_ptr<Counting> counting = std::make_shared<Counting>();
    std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorTest, ParametersKeepTheirOrderAndUnknownNamesAreIgnored) {
    Animator& animator = AddAnimator(Figure());
    std::vector<std::string> names;
    for (const AnimatorParameter& parameter : animator.Parameters()) names.push_back(parameter.name);
    EXPECT_THAT(names, ElementsAre("Speed", "Walk", "Idle", "Entered", "IdleBlend"));
    EXPECT_EQ(animator.GetFloat("Speed"), 0.5f);
    animator.SetInteger("Entered", 7);
    EXPECT_EQ(animator.GetInteger("Entered"), 7);
    animator.SetFloat("Nothing", 3);
    animator.SetTrigger("Nothing");
    EXPECT_EQ(animator.GetFloat("Nothing"), 0);
    EXPECT_FALSE(animator.GetBool("Nothing"));
    EXPECT_FALSE(animator.HasParameter("Nothing"));
}

TEST_F(AnimatorTest, StatesCrossFadeAndTriggersWaitUntilUsed) {
    SceneObject& figure = Figure();
    Animator& animator = AddAnimator(figure);
    // A trigger that no transition of the present state uses stays set.
    animator.SetTrigger("Idle");
    Step(30);
    EXPECT_TRUE(animator.GetBool("Idle"));
    EXPECT_EQ(animator.CurrentState(), "Idle");

    animator.SetBool("Walk", true);
    // The new state is current from the first frame, in which the fade begins at 0. The 25 frames
    // of 0.01 s that follow are half of 0.5 s, so x is 5.
    Step(1, 0.01);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(counting->entered, 1);
    EXPECT_EQ(animator.GetInteger("Entered"), 1) << "the behaviour ran on entering";
    Step(25, 0.01);
    EXPECT_NEAR(figure.Position().x, 5, 0.01f) << "half way through the fade";
    Step(30, 0.01);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(figure.Position().x, 10);
    // Speed 0.5 from its parameter.
    EXPECT_NEAR(animator.NormalisedTime(), 0.56f * 0.5f, 0.011f);

    // Both conditions are needed; the trigger set long ago is used now.
    animator.SetBool("Walk", false);
    Step();
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_FALSE(animator.GetBool("Idle"));
    animator.SetTrigger("Idle");
    animator.ResetTrigger("Idle");
    EXPECT_FALSE(animator.GetBool("Idle"));
}

TEST_F(AnimatorTest, TransitionsFromAnyStateComeFirstAndRestartTheirOwnStateOnlyWhenAllowed) {
    controller->parameters.push_back({"Rest", AnimatorParameterType::Trigger});
    controller->parameters.push_back({"Again", AnimatorParameterType::Trigger});
    // A transition without a from applies in any state. This one lacks toSelf, so it is not taken
    // while Rest is already current, and its trigger is not used up.
    controller->transitions.push_back({.to = "Rest", .conditions = {{"Rest"}}, .duration = 0});
    controller->transitions.push_back({.to = "Walk", .conditions = {{"Again"}}, .duration = 0, .toSelf = true});
    Animator& animator = AddAnimator(Figure());
    // Idle's own way to Walk holds as well, but comes second.
    animator.SetBool("Walk", true);
    animator.SetTrigger("Rest");
    Step();
    EXPECT_EQ(animator.CurrentState(), "Rest");
    // The way into Rest does not restart it, so its trigger waits.
    animator.SetTrigger("Rest");
    Step(5);
    EXPECT_EQ(animator.CurrentState(), "Rest");
    EXPECT_TRUE(animator.GetBool("Rest"));
    animator.ResetTrigger("Rest");
    // One allowed to restart its state does so each time it holds.
    animator.SetTrigger("Again");
    Step();
    EXPECT_EQ(animator.CurrentState(), "Walk");
    animator.SetTrigger("Again");
    Step();
    // One entry came from Rest and one from Walk into itself: a restart runs the behaviour again.
    EXPECT_EQ(counting->entered, 2);
    EXPECT_FALSE(animator.GetBool("Again"));
}

TEST_F(AnimatorTest, AVariantIsChosenByItsParameterAndStatesCanBePlayedAndAdvancedByHand) {
    SceneObject& figure = Figure();
    Animator& animator = AddAnimator(figure);
    animator.SetFloat("IdleBlend", 1.6f);
    animator.Play("Rest");
    Step();
    // The parameter is rounded to an index and kept within the list: 1.6 gives 2, the third clip
    // with height 3, and -4 gives 0, with height 1.
    EXPECT_FLOAT_EQ(figure.Position().y, 3);
    animator.SetFloat("IdleBlend", -4);
    Step();
    EXPECT_FLOAT_EQ(figure.Position().y, 1);

    animator.SetEnabled(false);
    // Play starts a quarter of the way in, and Update adds 0.5 s at a speed of 0.5, another
    // quarter, since the clip is 1 s long.
    animator.Play("Walk", 0, 0.25f);
    animator.Update(0.5f);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_NEAR(animator.NormalisedTime(), 0.25f + 0.5f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(figure.Position().x, 10) << "posed by hand while disabled";
    Step(10);
    EXPECT_NEAR(animator.NormalisedTime(), 0.5f, 1e-4f) << "a disabled animator stands still";

    animator.Play("Nowhere");
    // A second argument of 1 is refused like an unknown name: a warning for each, and the state
    // stays.
    animator.Play("Walk", 1);
    EXPECT_EQ(Testing::TakeWarnings("no state"), 2);
    EXPECT_EQ(animator.CurrentState(), "Walk");
}

TEST_F(AnimatorTest, AnAnimatorOnUnscaledTimeRunsWhileTheGameIsPaused) {
    Animator& scaled = AddAnimator(Figure());
    Animator& unscaled = AddAnimator(Figure());
    unscaled.SetUsesUnscaledTime(true);
    scaled.Play("Walk");
    unscaled.Play("Walk");
    Time().SetTimeScale(0);
    Step(30);
    EXPECT_EQ(scaled.NormalisedTime(), 0);
    // 30 frames of 1/60 s are half a second, and the Speed parameter halves that to 0.25.
    EXPECT_NEAR(unscaled.NormalisedTime(), 0.25f, 0.01f);
}

TEST_F(AnimatorTest, BonesAreFoundByRole) {
    SceneObject& figure = Figure();
    SceneObject& hand = SceneObject::Create("Hand", &figure.Child(0));
    Animator& animator = AddAnimator(figure);
    animator.SetBone(HumanBone::RightHand, &hand);
    EXPECT_EQ(animator.GetBoneTransform(HumanBone::RightHand), &hand);
    EXPECT_EQ(animator.GetBoneTransform(HumanBone::LeftHand), nullptr);
}

}  // namespace

namespace {

using namespace Engine;

class AnimationContentTest : public Testing::EngineTest {
protected:
    AnimationContentTest() { Register<AnimationProbe::Listener>(); }
};

TEST_F(AnimationContentTest, ClipsAndControllersAreWrittenAsContent) {
    // No length is given, so it comes from the curve's last key, at 1. The events are written
    // latest first, for the clip to sort.
    AddFile("clips/wave.yaml", R"(!AnimationClip
loop: true
curves:
  - { path: Arm, property: rotation.z, curve: [[0, 0], [0.5, 90], [1, 0]] }
events:
  - { time: 0.5, method: Say, text: hello }
  - { time: 0.1, method: OnStep }
)");
    // Speed has no type and is read as a float. No default state is named either, so Idle, the
    // first, is the one at the start.
    AddFile("clips/figure.yaml", R"(!AnimatorController
parameters:
  - { name: Wave, type: Trigger }
  - { name: Speed, value: 2 }
states:
  - { name: Idle }
  - { name: Waving, clip: clips/wave, speedParameter: Speed }
transitions:
  - { from: Idle, to: Waving, conditions: [{ parameter: Wave }], duration: 0 }
)");
    const auto clip = LoadResource<AnimationClip>("clips/wave");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Length(), 1);
    EXPECT_TRUE(clip->Loops());
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].method, "OnStep") << "in order of time";
    EXPECT_FALSE(clip->Events()[0].text);
    EXPECT_EQ(clip->Events()[1].text, "hello");

    SceneObject& figure = Build(R"(
name: Figure
children: [{ name: Arm }]
components:
  Listener: {}
  Animator: { controller: clips/figure }
)");
    Animator& animator = *figure.GetComponent<Animator>();
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_EQ(animator.GetFloat("Speed"), 2);
    animator.SetTrigger("Wave");
    Step(1, 0.01);
    EXPECT_EQ(animator.CurrentState(), "Waving");
    Step(15, 0.01);
    // The first frame enters the state at its start. The next 15 play 0.15 s at speed 2, which is
    // 0.3 s of the clip, and 90 degrees over 0.5 s make that 54.
    EXPECT_NEAR(ToEuler(figure.Child(0).LocalRotation()).z, 54, 0.5f);
}

}  // namespace
