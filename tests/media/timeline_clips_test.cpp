/*
 * Checks the timeline clips, first through their static curves and then by playing whole
 * timelines. The curve tests feed times into BarsOut and Alpha and need no scene. The playing
 * tests write timelines as files, start a scene, bind the names used in the clips to scene objects
 * and let a director run. Checks fall at chosen moments between the clips' starts and ends, so
 * changing a duration or a wait moves them all.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "framework/notifications/notification_manager.h"
#include "media/timeline/timeline_clips.h"
#include "media_test.h"

namespace Kelvane::Testing {
namespace {

using namespace Timeline;
using Ease = CutsceneBarsPlayableAsset::EaseType;

class TimelineClipsTest : public MediaTest {};

TEST_F(TimelineClipsTest, BarsSlideInAndOutOverTheirEasing) {
    struct Case {
        float time;
        bool slideIn;
        float out;
    };
    // The result is 0 with the bars fully in and 1 fully out. With 5 seconds and an easing of 1,
    // the slide out starts at 4, so 4.5 is halfway. Without sliding in, the bars are in at 0 but
    // still leave at the end.
    for (const Case& each : {Case{0, true, 1}, Case{0.5f, true, 0.5f}, Case{1, true, 0}, Case{2.5f, true, 0},
                             Case{4.5f, true, 0.5f}, Case{5, true, 1}, Case{0, false, 0}, Case{5, false, 1}}) {
        EXPECT_NEAR(CutsceneBarsPlayableAsset::BarsOut(Ease::EaseInOut, each.time, 5, 1, each.slideIn, true), each.out,
                    1e-5)
            << each.time << (each.slideIn ? "" : " without sliding in");
    }
    // No easing time: the bars are in from the start, not a division of nothing by nothing.
    EXPECT_EQ(CutsceneBarsPlayableAsset::BarsOut(Ease::Linear, 0, 0, 0, true, true), 0);
}

TEST_F(TimelineClipsTest, ADirectorPlaysItsClipsOnTheirBindings) {
    // The name "nothing" is never bound below, so the destroying clip has to pass over it and
    // still remove the other object.
    AddFile("cutscenes/intro.yaml", R"(!TimelineAsset
clips:
  - { start: 0, duration: 2, asset: !FadeToBlackPlayableAsset { fadeUi: fade, sourceColor: [0, 0, 0, 0], fadeType: FadeToFrom } }
  - { start: 0, duration: 5, asset: !CutsceneBarsPlayableAsset { barsRoot: bars } }
  - { start: 1, duration: 0, asset: !DestroyObjectsPlayableAsset { objectsToDestroy: [doomed, nothing] } }
  - { start: 4, duration: 0, asset: !NotificationTriggerPlayableAsset { initialiser: initialiser, notification: TimelineEnd } }
)");
    AddFile("cutscenes/spare.yaml", "!Material { unlit: true }\n");
    TestSceneInitialiser& initialiser = StartSceneWithAssets("Cutscene", "");
    // A weak pointer, so the test itself does not keep the material alive and can see it being
    // released.
    std::weak_ptr<Material> spare = app->GetResources().Load<Material>("cutscenes/spare");
    ASSERT_FALSE(spare.expired());
    SceneObject& ui = Build(R"(name: Ui
children:
  - name: Bars
    active: false
    components: { RectTransform: {} }
    children:
      - { name: Top, components: { RectTransform: { anchorMin: [0, 1], anchorMax: [1, 1], sizeDelta: [0, 40] } } }
      - { name: Bottom, components: { RectTransform: { anchorMin: [0, 0], anchorMax: [1, 0], sizeDelta: [0, 30] } } }
  - name: Curtain
    active: false
    children: [{ name: Fade, components: { RectTransform: {}, Image: {} } }]
  - name: Doomed
)");
    std::vector<std::string> ends;
    // The listener writes to a local list through a reference, so the list has to outlive the
    // playing.
    initialiser.GetManager<NotificationManagement::NotificationManager>().Listen<NotificationTimelineEnd>(
        &initialiser, [&](NotificationTimelineEnd& end) { ends.push_back(end.timelineId); });

    SceneObject& intro = Hierarchy::HierarchyHelper::CreateSceneObject("Intro");
    auto& director = intro.AddComponent<PlayableDirector>();
    // Clips know their objects by key only. The bindings must be complete before Play, which
    // already applies the first moment.
    director.bindings.Add("fade", ui.Find("Curtain/Fade"));
    director.bindings.Add("bars", ui.Find("Bars"));
    director.bindings.Add("doomed", ui.Find("Doomed"));
    director.bindings.Add("initialiser", &initialiser.GetObject());
    // Held as a reference that empties on destruction, as the object is gone by the time it is
    // checked.
    Ref<SceneObject> doomed = ui.Find("Doomed");
    director.timeline = app->GetResources().Load<TimelineAsset>("cutscenes/intro");
    director.Play();

    auto* top = ui.Find("Bars/Top")->GetComponent<RectTransform>();
    auto* fade = ui.Find("Curtain/Fade")->GetComponent<Image>();
    EXPECT_TRUE(ui.Find("Bars")->ActiveSelf());
    // The fade is bound to the child, yet its inactive parent has to be switched on for it to
    // show.
    EXPECT_TRUE(ui.Find("Curtain")->ActiveSelf());
    // Fully out means moved up by the bar's own height of 40.
    EXPECT_FLOAT_EQ(top->AnchoredPosition().y, 40);
    Wait(1);
    // One second is the middle of the 2 second fade, where it is fully black before it returns.
    // The bars have just finished sliding in, and the tolerances allow for whole frames.
    EXPECT_NEAR(fade->GetColour().a, 1, 0.05);
    EXPECT_NEAR(top->AnchoredPosition().y, 0, 1);
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(spare.expired());
    // Now at 2.1 seconds, just past the end of the fade.
    Wait(1.1);
    EXPECT_EQ(fade->GetColour(), Colour::Black());  // The reset colour, once the fade is over.
    EXPECT_FALSE(ui.Find("Curtain")->ActiveSelf());
    // The total is 5.1 seconds, past the bars' end at 5. The notification placed at 4 must have
    // come exactly once, with the name of the director's object.
    Wait(3);
    EXPECT_THAT(ends, testing::ElementsAre("Intro"));
    EXPECT_FALSE(director.IsPlaying());
    EXPECT_FALSE(ui.Find("Bars")->ActiveSelf());
}

TEST_F(TimelineClipsTest, ATypewriterFadesInHoldsToBeReadAndFadesOut) {
    // In order: pause per letter, fade in, reading delay, fade out and the full alpha.
    const FadeTypewritePlayableAsset::AnimationParameters parameters{0.05f, 1, 2, 1, 1};
    struct Case {
        float time, typed;
        bool complete;
        float alpha;
    };
    // Typing ends at 0.5 but the fade in lasts until 1, and the 2 seconds of reading count from
    // there: the fade out runs from 3 to 4. In the last case typing is not complete, so the text
    // stays visible however late it is.
    for (const Case& each :
         {Case{0, 0, false, 0}, Case{0.5f, 0.5f, true, 0.5f}, Case{1, 0.5f, true, 1}, Case{3, 0.5f, true, 1},
          Case{3.5f, 0.5f, true, 0.5f}, Case{4, 0.5f, true, 0}, Case{5, 4, false, 1}}) {
        EXPECT_NEAR(FadeTypewritePlayableAsset::Alpha(parameters, each.time, each.typed, each.complete), each.alpha,
                    1e-5)
            << "at " << each.time;
    }
    // Fades of no length are over at once rather than a division of nothing by nothing.
    EXPECT_EQ(FadeTypewritePlayableAsset::Alpha({0.05f, 0, 0, 0, 0.8f}, 0, 0, false), 0.8f);
    EXPECT_EQ(FadeTypewritePlayableAsset::Alpha({0.05f, 0, 0, 0, 0.8f}, 1, 0.5f, true), 0);
}

TEST_F(TimelineClipsTest, TheTypewriterTypesTheAuthoredTextAndAnAnimatorIsPutAtAStatesEnd) {
    AddFile("cutscenes/caption.yaml", R"(!TimelineAsset
clips:
  - { start: 0, duration: 3, asset: !FadeTypewritePlayableAsset { textUi: caption, text: "Ready", parameters: { letterPause: 0.1, fadeInTime: 0.5, readDelay: 1, fadeOutTime: 0.5 } } }
  - { start: 0, duration: 1, asset: !SetAnimatorStatePlayableAsset { animatorStates: [{ animator: rig, stateName: Open, setAndDisable: true }] } }
)");
    // Open is listed second, so finding the animator in it shows that the clip chose it.
    AddFile("rigs/door.yaml", R"(!AnimatorController
states:
  - { name: Closed }
  - { name: Open }
)");
    StartSceneWithAssets("Cutscene", "");
    SceneObject& ui = Build(R"(name: Ui
children:
  - { name: Caption, components: { RectTransform: {}, Text: { colour: [1, 1, 1, 1] } } }
  - { name: Door, active: false, components: { Animator: { controller: rigs/door } } }
)");
    SceneObject& cutscene = Hierarchy::HierarchyHelper::CreateSceneObject("Caption cutscene");
    auto& director = cutscene.AddComponent<PlayableDirector>();
    director.bindings.Add("caption", ui.Find("Caption"));
    director.bindings.Add("rig", ui.Find("Door"));
    director.timeline = app->GetResources().Load<TimelineAsset>("cutscenes/caption");
    director.Play();
    // Five letters at 0.1 seconds take about half a second, so at 0.25 the text is still partial
    // and the fade in is under way.
    Wait(0.25);
    auto* caption = ui.Find("Caption")->GetComponent<Text>();
    EXPECT_LT(caption->GetText().size(), 5u);
    EXPECT_GT(caption->GetColour().a, 0);
    // At 1.25 seconds typing and fade in have ended at 0.5, and the reading delay of 1 holds the
    // text until 1.5, so alpha is still full.
    Wait(1);
    EXPECT_EQ(caption->GetText(), "Ready");
    EXPECT_NEAR(caption->GetColour().a, 1, 1e-5);

    auto* door = ui.Find("Door")->GetComponent<Animator>();
    // The door was built inactive, so the clip has to activate it before its animator can take the
    // state. Disabling the animator afterwards leaves it there.
    EXPECT_TRUE(ui.Find("Door")->ActiveSelf());
    EXPECT_TRUE(door->IsInState("Open"));
    EXPECT_FALSE(door->Enabled());
}

}  // namespace
}  // namespace Kelvane::Testing
