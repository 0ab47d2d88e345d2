/*
 * Plays frames of finger touches into the input service and checks which notices the touch manager
 * sends for them. The fixture obtains the managers through an initialiser, then subscribes to the
 * notices, each adding a fixed word to one list that Touch clears before its frame. The tests
 * therefore read what a single frame caused, in the order it was sent. The test for tilt, zoom and
 * turning adds listeners of its own that record amounts, and the swipe test at the end works on
 * plain data without the fixture.
 */
#include "ui/model/input/touch_manager.h"
#include "engine/platform/input.h"
#include "ui/model/ui_manager_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;

class TouchManagerTest : public UiModelTest {
protected:
    TouchManagerTest() {
        Register<Kelvane::Testing::TestInitialiser>();
        // At 160 dots an inch the tap limit of 0.05 inch is 8 pixels: a move of 1 pixel stays
        // within it, while 10 or 40 pixels go beyond.
        App().Service<Input>().SetScreen({400, 800}, 160);
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& initialiser = SceneObject::Create("Initialiser", scene).AddComponent<Kelvane::Testing::TestInitialiser>();
        initialiser.acquire = [this](Initialiser& acquirer) {
            acquirer.AcquireManager<SceneManager>();
            ui = &acquirer.AcquireManager<UiManager>();
            touch = &acquirer.AcquireManager<TouchManager>();
        };
        // This frame runs the initialiser and fills both pointers; Hear uses the touch manager, so
        // it must come after.
        Step();
        Hear<NotificationFirstTouchBegunOverUi>("begun over ui");
        Hear<NotificationSingleTouchContinuesOverUi>("continues over ui");
        Hear<NotificationTouchedLifted>("lifted");
        Hear<NotificationAdditionalTouchBegun>("additional");
        Hear<NotificationSingleTouchContinues>("continues");
        Hear<NotificationMultiTouchContinues>("multi");
        Hear<NotificationFirstTouchBegun>("begun");
        Hear<NotificationSingleTouchAndLift>("tap");
        Hear<NotificationSingleUiTouchAndLift>("ui tap");
        Hear<NotificationInputSwipe>("swipe");
    }

    template <class T>
    void Hear(std::string line) {
        touch->Listen<T>(&listener, std::function([this, line](T&) { heard.push_back(line); }));
    }

    void Touch(std::vector<std::tuple<int, Vector2, TouchPhase>> fingers) {
        std::vector<Engine::Touch> touches;
        for (const auto& [id, position, phase] : fingers) touches.push_back({id, position, {}, phase, 0});
        App().Service<Input>().SetTouches(std::move(touches));
        heard.clear();
        Step();
        App().Service<Input>().SetTouches({});
    }

    UiManager* ui = nullptr;
    TouchManager* touch = nullptr;
    struct : INotificationListener {
    } listener;
    std::vector<std::string> heard;
};

TEST_F(TouchManagerTest, AWorldTapBeginsAndLiftsAndAMovedOneIsNoTap) {
    Touch({{0, {100, 100}, TouchPhase::Began}});
    EXPECT_THAT(heard, ElementsAre("begun", "additional"));
    Touch({{0, {101, 100}, TouchPhase::Stationary}});
    EXPECT_THAT(heard, ElementsAre("continues", "multi"));
    Touch({{0, {101, 100}, TouchPhase::Ended}});
    EXPECT_THAT(heard, ElementsAre("lifted", "tap"));

    Touch({{0, {100, 100}, TouchPhase::Began}});
    Touch({{0, {140, 100}, TouchPhase::Moved}});
    // The finger lifts exactly where it began, yet the 40 pixels of the frame before still rule
    // out a tap.
    Touch({{0, {100, 100}, TouchPhase::Ended}});
    EXPECT_THAT(heard, ElementsAre("lifted", "swipe")) << "moved more than 0.05 inch, and quickly";
}

TEST_F(TouchManagerTest, TouchesOverTheUiGiveUiNoticesOnly) {
    // Kept in a variable, as a discarded blocker would be destroyed before the first touch.
    UiManager::InputBlocker block = ui->BlockInput();
    Touch({{0, {100, 100}, TouchPhase::Began}});
    EXPECT_THAT(heard, ElementsAre("begun over ui"));
    Touch({{0, {100, 100}, TouchPhase::Ended}});
    EXPECT_THAT(heard, ElementsAre("lifted", "ui tap"));
}

TEST_F(TouchManagerTest, EachFingerKeepsItsRecordInWhateverOrderTheyAreListed) {
    Touch({{0, {100, 100}, TouchPhase::Began}, {1, {300, 700}, TouchPhase::Began}});
    EXPECT_THAT(heard, ElementsAre("additional"));
    // Finger 1 is now listed first and moves 10 pixels, about 0.06 inch, so only its record may be
    // marked as moved.
    Touch({{1, {300, 690}, TouchPhase::Moved}, {0, {100, 100}, TouchPhase::Stationary}});
    ASSERT_EQ(touch->Touches().size(), 2u);
    for (const auto& record : touch->Touches()) {
        EXPECT_EQ(record->HasBeenIntentionallyMovedDuringLifespan, record->FingerId == 1) << record->FingerId;
        EXPECT_EQ(record->startPosition, record->FingerId == 0 ? Vector2(100, 100) : Vector2(300, 700));
        EXPECT_EQ(record->RawPosition, record->positionUnaffectedByOffset);
        EXPECT_TRUE(record->isInitialised && record->Pressure == 1 && record->TapCount == 1) << "as the platform says";
    }
    EXPECT_TRUE(touch->IsPerformingMultiTouch());
    Touch({{1, {300, 700}, TouchPhase::Ended}, {0, {100, 100}, TouchPhase::Ended}});
    EXPECT_THAT(heard, ElementsAre("lifted")) << "two fingers make no tap";
}

TEST_F(TouchManagerTest, TwoFingersTiltZoomAndTurn) {
    std::vector<std::string> deltas;
    touch->Listen<NotificationInputTilt>(&listener, std::function([&](NotificationInputTilt& tilt) {
        deltas.push_back(fmt::format("tilt {}", tilt.TiltData.DeltaTilt));
    }));
    touch->Listen<NotificationInputZoom>(&listener, std::function([&](NotificationInputZoom& zoom) {
        deltas.push_back(fmt::format("zoom {}", zoom.ZoomData.DeltaZoom));
    }));
    touch->Listen<NotificationInputRotate>(&listener, std::function([&](NotificationInputRotate& rotate) {
        deltas.push_back(fmt::format("rotate {:.2f}", rotate.RotateData.DeltaRotate));
    }));
    Touch({{0, {100, 100}, TouchPhase::Began}, {1, {200, 100}, TouchPhase::Began}});
    EXPECT_THAT(deltas, ElementsAre()) << "neither finger is held yet";
    Touch({{0, {100, 100}, TouchPhase::Stationary}, {1, {200, 100}, TouchPhase::Stationary}});
    Touch({{0, {100, 130}, TouchPhase::Moved}, {1, {200, 130}, TouchPhase::Moved}});
    // Both fingers go 100 of 400 pixels sideways: 100 / 400 of 180 degrees is 45, and their
    // distance stays 100, so nothing zooms.
    Touch({{0, {200, 130}, TouchPhase::Moved}, {1, {300, 130}, TouchPhase::Moved}});
    // Only finger 1 moves: the distance grows from 100 to 150, a zoom of 50, and the midpoint
    // shifts by 25 pixels, which turns by 25 / 400 * 180 = 11.25 degrees.
    Touch({{0, {200, 130}, TouchPhase::Moved}, {1, {350, 130}, TouchPhase::Moved}});
    EXPECT_THAT(deltas, ElementsAre("tilt 0", "zoom 0", "rotate 0.00", "tilt 30", "zoom 0", "rotate 0.00", "tilt 0",
                                    "zoom 0", "rotate 45.00", "tilt 0", "zoom 50", "rotate 11.25"))
        << "a quarter of the screen sideways is 45 degrees";
}

TEST(SwipeData, ItsDirectionComesFromItsFirstTwoSamples) {
    using Direction = InputSwipeData::Direction;
    // A diagonal falls to one of its two sides: up and right counts as up, up and left as left.
    const std::pair<Vector2, Direction> cases[] = {
        {{0, 10}, Direction::Up},    {{0, -10}, Direction::Down}, {{10, 0}, Direction::Right},
        {{-10, 0}, Direction::Left}, {{10, 10}, Direction::Up},   {{-10, 10}, Direction::Left},
    };
    for (const auto& [move, expected] : cases) {
        InputSwipeData swipe;
        // The third sample lies far off to the lower left, so a direction taken from the last
        // sample would fail the upward case.
        swipe.touchPositions = {{50, 50}, Vector2(50, 50) + move, {0, 0}};
        EXPECT_EQ(swipe.SwipeDirection(), expected) << move.x << "," << move.y;
    }
    // Without samples there is nothing to compare, unless the direction was given on construction.
    EXPECT_THROW(InputSwipeData().SwipeDirection(), OutOfRangeError);
    EXPECT_EQ(InputSwipeData(Direction::Down).SwipeDirection(), Direction::Down);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
