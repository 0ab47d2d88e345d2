#include <gtest/gtest.h>

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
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
    AddFile("cutscenes/intro.yaml", R"(!TimelineAsset
clips:
  - { start: 0, duration: 2, asset: !FadeToBlackPlayableAsset { fadeUi: fade, sourceColor: [0, 0, 0, 0], fadeType: FadeToFrom } }
  - { start: 0, duration: 5, asset: !CutsceneBarsPlayableAsset { barsRoot: bars } }
  - { start: 1, duration: 0, asset: !DestroyObjectsPlayableAsset { objectsToDestroy: [doomed, nothing] } }
  - { start: 4, duration: 0, asset: !NotificationTriggerPlayableAsset { initialiser: initialiser, notification: TimelineEnd } }
)");
    TestSceneInitialiser& initialiser = StartSceneWithAssets("Cutscene", "");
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
    initialiser.GetManager<NotificationManagement::NotificationManager>().Listen<NotificationTimelineEnd>(
        &initialiser, [&](NotificationTimelineEnd& end) { ends.push_back(end.timelineId); });

    SceneObject& intro = Hierarchy::HierarchyHelper::CreateSceneObject("Intro");
    auto& director = intro.AddComponent<PlayableDirector>();
    director.bindings.Add("fade", ui.Find("Curtain/Fade"));
    director.bindings.Add("bars", ui.Find("Bars"));
    director.bindings.Add("doomed", ui.Find("Doomed"));
    director.bindings.Add("initialiser", &initialiser.GetObject());
    Ref<SceneObject> doomed = ui.Find("Doomed");
    director.timeline = app->GetResources().Load<TimelineAsset>("cutscenes/intro");
    director.Play();

    auto* top = ui.Find("Bars/Top")->GetComponent<RectTransform>();
    auto* fade = ui.Find("Curtain/Fade")->GetComponent<Image>();
    EXPECT_TRUE(ui.Find("Bars")->ActiveSelf());
    EXPECT_TRUE(ui.Find("Curtain")->ActiveSelf());
    EXPECT_FLOAT_EQ(top->AnchoredPosition().y, 40);
    Wait(1);
    EXPECT_NEAR(fade->GetColour().a, 1, 0.05);
    EXPECT_NEAR(top->AnchoredPosition().y, 0, 1);
    EXPECT_FALSE(doomed);
    Wait(1.1);
    EXPECT_EQ(fade->GetColour(), Colour::Black());  // The reset colour, once the fade is over.
    EXPECT_FALSE(ui.Find("Curtain")->ActiveSelf());
    Wait(3);
    EXPECT_THAT(ends, testing::ElementsAre("Intro"));
    EXPECT_FALSE(director.IsPlaying());
    EXPECT_FALSE(ui.Find("Bars")->ActiveSelf());
}

}  // namespace
}  // namespace Kelvane::Testing
