/*
 * Feeds mouse wheel notches through the input feed and checks that they scroll a list under the
 * pointer and become a two-finger pinch elsewhere. Each frame the feed writes into the input
 * service before the application steps and reads it.
 */
#include <gtest/gtest.h>

#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/platform/input.h"
#include "engine/platform/input_feed.h"
#include "engine/scene/scenes.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

class WheelTest : public Testing::EngineTest {
protected:
    // The order matters: the clock moves first so the feed gets the new time, and the input is
    // filled before the step that uses it.
    void Frame() {
        clock->Advance(frameSeconds);
        feed.Fill(App().Service<Input>(), App().Time().RealTime());
        app->Step();
    }

    InputFeed feed;
};

TEST_F(WheelTest, OverAListTheWheelScrollsItAndElsewhereItPinches) {
    App().Service<Input>().SetScreen({540, 960}, 200);
    ASSERT_NE(App().GetScenes().Load("canvas"), nullptr);
    Step(3);
    ScrollView* list = FindComponent<ScrollView>();
    ASSERT_NE(list, nullptr);
    const Vector2 overList = list->GetObject().GetComponent<RectTransform>()->ScreenRect().Centre();
    // The feed asks this for the wheel's position to choose between scrolling and pinching.
    feed.scrollsAt = [](Vector2 point) { return InputModule::ScrollsAt(point); };
    EXPECT_TRUE(InputModule::ScrollsAt(overList));
    EXPECT_FALSE(InputModule::ScrollsAt({270, 955}));

    // Two notches towards the user move the content up, to the rows below, and no fingers come down to scroll it a
    // second time.
    const float before = list->Content()->AnchoredPosition().y;
    feed.Wheel(overList, -2);
    Frame();
    EXPECT_TRUE(App().Service<Input>().Touches().empty());
    EXPECT_EQ(App().Service<Input>().ScrollDelta(), Vector2(0, 2 * InputFeed::wheelPixels));
    EXPECT_FLOAT_EQ(list->Content()->AnchoredPosition().y - before,
                    2 * InputFeed::wheelPixels * list->scrollSensitivity);
    // A frame without a new notch must leave no scroll behind, or the list would go on moving.
    Frame();
    EXPECT_EQ(App().Service<Input>().ScrollDelta(), Vector2());

    feed.Wheel({270, 955}, 1);
    Frame();
    EXPECT_EQ(App().Service<Input>().TouchCount(), 2);
    EXPECT_EQ(App().Service<Input>().ScrollDelta(), Vector2());
}

}  // namespace
