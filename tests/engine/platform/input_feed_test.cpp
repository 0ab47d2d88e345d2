/*
 * Drives an InputFeed with raw presses, keys, wheel notches and text, and checks what a game would
 * then see in Input on each frame. Events queue up in the feed until Frame() moves the clock on
 * and fills the shared Input, so a test that puts several events before one Frame() asks how the
 * feed spreads them over frames. Frames made with a TextEntry also check which text and keys the
 * entry takes and which are left to the game. The tests on TextEntry itself follow the session's
 * status and text.
 */
#include "engine/platform/input_feed.h"

#include <gmock/gmock.h>

#include "engine/platform/text_entry.h"

namespace {

using namespace Engine;

/// Feeds frames one after another, as a window does at 60 frames a second.
class InputFeedTest : public testing::Test {
protected:
    InputFeedTest() { feed.SetScreenSize({540, 960}); }

    // Plays one frame and returns a copy of its touches, so a test can keep several frames side by
    // side while the Input is filled again. The clock moves before the fill, so after the call the
    // member time is the time of the frame just played.
    std::vector<Touch> Frame(TextEntry* keyboard = nullptr) {
        time += 1.0 / 60;
        feed.Fill(input, time, keyboard);
        return {input.Touches().begin(), input.Touches().end()};
    }

    /// The phases of the frames until no finger is left, at most a few seconds of them.
    std::vector<std::vector<Touch>> FramesUntilIdle() {
        std::vector<std::vector<Touch>> frames;
        // Idleness is asked before each frame, so the last frame returned is the one that lets the
        // feed go idle, with the fingers' ended phase. The bound of 600 frames, ten seconds, makes
        // a feed that never goes idle fail its test instead of hanging it.
        for (int frame = 0; frame < 600 && !feed.IsIdle(); ++frame) frames.push_back(Frame());
        return frames;
    }

    InputFeed feed;
    Input input;
    double time = 0;
};

MATCHER_P2(IsTouch, fingerId, phase, "") {
    return arg.fingerId == fingerId && arg.phase == phase;
}

TEST_F(InputFeedTest, AQuickClickHasItsOwnBeganAndEndedFrames) {
    feed.Press(InputFeed::mouse, {10, 20});
    feed.Move(InputFeed::mouse, {14, 20});
    feed.Release(InputFeed::mouse, {15, 22});

    const std::vector<Touch> began = Frame();
    ASSERT_THAT(began, testing::ElementsAre(IsTouch(0, TouchPhase::Began)));
    EXPECT_EQ(began[0].position, Vector2(10, 20));
    EXPECT_EQ(began[0].startTime, time);
    const std::vector<Touch> ended = Frame();
    ASSERT_THAT(ended, testing::ElementsAre(IsTouch(0, TouchPhase::Ended)));
    // The began frame showed the press position, so the delta runs from there: (15, 22) - (10, 20)
    // = (5, 2). The move to (14, 20) came between the same two frames and shows in neither.
    EXPECT_EQ(ended[0].position, Vector2(15, 22));
    EXPECT_EQ(ended[0].deltaPosition, Vector2(5, 2));
    EXPECT_THAT(Frame(), testing::IsEmpty());
    EXPECT_TRUE(feed.IsIdle());
}

TEST_F(InputFeedTest, AHeldFingerMovesOrStaysAndGetsTheLowestFreeId) {
    feed.Press(InputFeed::mouse, {100, 100});
    Frame();
    feed.Press(7, {300, 300});
    feed.Move(InputFeed::mouse, {110, 90});
    std::vector<Touch> frame = Frame();
    // Finger ids are handed out by the feed and are not the device's numbers: device finger 7
    // becomes 1 because the mouse holds 0.
    ASSERT_THAT(frame, testing::ElementsAre(IsTouch(0, TouchPhase::Moved), IsTouch(1, TouchPhase::Began)));
    EXPECT_EQ(frame[0].deltaPosition, Vector2(10, -10));

    feed.Release(InputFeed::mouse, {110, 90});
    // Its number stays taken until its last frame has been seen.
    feed.Press(8, {200, 200});
    EXPECT_THAT(Frame(), testing::ElementsAre(IsTouch(0, TouchPhase::Ended), IsTouch(1, TouchPhase::Stationary),
                                              IsTouch(2, TouchPhase::Began)));
    // Id 0 is free again now that its ended frame has been played. The new touch takes it but
    // comes last, so touches are listed in order of arrival and not by id.
    feed.Press(InputFeed::mouse, {50, 50});
    EXPECT_THAT(Frame(), testing::ElementsAre(IsTouch(1, TouchPhase::Stationary), IsTouch(2, TouchPhase::Stationary),
                                              IsTouch(0, TouchPhase::Began)));
}

TEST_F(InputFeedTest, LosingTheFocusCancelsEveryTouchAndLetsGoOfTheKeys) {
    feed.Press(1, {10, 10});
    Frame();
    feed.Press(2, {20, 20});
    feed.PressKey(Key::Shift);
    feed.CancelAll();
    // The one that never showed still gets its own began frame.
    EXPECT_THAT(Frame(), testing::ElementsAre(IsTouch(0, TouchPhase::Cancelled), IsTouch(1, TouchPhase::Began)));
    // The key went down and was let go between two frames, so it follows the same rule as the
    // touch: pressed in one frame, released in the next, without any ReleaseKey.
    EXPECT_TRUE(input.KeyPressed(Key::Shift));
    EXPECT_THAT(Frame(), testing::ElementsAre(IsTouch(1, TouchPhase::Cancelled)));
    EXPECT_TRUE(input.KeyReleased(Key::Shift));
    // Lifting afterwards changes nothing.
    feed.Release(1, {10, 10});
    EXPECT_THAT(Frame(), testing::IsEmpty());
}

TEST_F(InputFeedTest, AQuickKeyPressIsHeldForOneFrame) {
    // The last letters lie past the first 32 bits of the masks.
    for (const Key key : {Key::Back, Key::A, Key::Z}) {
        feed.PressKey(key);
        feed.ReleaseKey(key);
        // Press and release both came before this frame, so the release waits for the next one.
        // The third frame clears it, which also leaves the feed clean for the next key.
        Frame();
        EXPECT_TRUE(input.KeyPressed(key));
        EXPECT_TRUE(input.KeyHeld(key));
        Frame();
        EXPECT_TRUE(input.KeyReleased(key));
        EXPECT_FALSE(input.KeyHeld(key));
        Frame();
        EXPECT_FALSE(input.KeyReleased(key));
    }
}

TEST_F(InputFeedTest, LettersAreHeldTogetherAndLetGoOneByOne) {
    feed.PressKey(Key::S);
    Frame();
    feed.PressKey(Key::D);
    Frame();
    EXPECT_TRUE(input.KeyHeld(Key::S) && input.KeyHeld(Key::D));
    EXPECT_TRUE(input.KeyPressed(Key::D));
    EXPECT_FALSE(input.KeyPressed(Key::S));
    feed.ReleaseKey(Key::S);
    Frame();
    EXPECT_TRUE(input.KeyReleased(Key::S));
    EXPECT_TRUE(input.KeyHeld(Key::D));
    EXPECT_FALSE(input.KeyHeld(Key::F));
}

TEST_F(InputFeedTest, APinchIsTwoFingersAboutAFixedCentre) {
    struct Case {
        float factor;
        Vector2 centre;
        int strokes;
    };
    // The last spreads further than the screen allows in one go, so the fingers are placed again.
    for (const Case& c : {Case{2, {270, 480}, 1}, Case{0.5f, {100, 900}, 1}, Case{20, {270, 300}, 2}}) {
        SCOPED_TRACE(c.factor);
        feed.Pinch(c.centre, c.factor, 0.5f);
        // zoom multiplies the change of finger distance from frame to frame, which is the zoom a
        // game would build up over the whole gesture.
        float zoom = 1, distance = 0;
        int strokes = 0;
        Vector2 centre;
        for (const std::vector<Touch>& frame : FramesUntilIdle()) {
            ASSERT_EQ(frame.size(), 2u);
            EXPECT_EQ(frame[0].phase, frame[1].phase);
            const float now = glm::distance(frame[0].position, frame[1].position);
            // A began frame only sets a new reference. Counting its distance against the previous
            // frame would undo the zoom of the stroke before, and on the first frame it would
            // divide by zero.
            if (frame[0].phase == TouchPhase::Began) {
                ++strokes;
                centre = (frame[0].position + frame[1].position) / 2.f;
                EXPECT_GE(std::min(frame[0].position.x, frame[1].position.x), 0);
                EXPECT_LE(std::max(frame[0].position.x, frame[1].position.x), 540);
            } else {
                zoom *= now / distance;
            }
            EXPECT_NEAR(glm::distance((frame[0].position + frame[1].position) / 2.f, centre), 0, 1e-3f);
            distance = now;
        }
        EXPECT_EQ(strokes, c.strokes);
        // The tolerance grows with the factor: 0.002 for 20, but 0.00005 for 0.5.
        EXPECT_NEAR(zoom, c.factor, c.factor * 1e-4f);
    }
}

TEST_F(InputFeedTest, WheelNotchesCarryOnThePinchThatIsPlaying) {
    feed.Wheel({270, 480}, 1);
    EXPECT_THAT(Frame(), testing::Each(testing::Field(&Touch::phase, TouchPhase::Began)));
    Frame();
    feed.Wheel({300, 500}, 2);
    // The only began frame was played above, so any counted from here would mean that the second
    // turn had put new fingers down.
    int began = 0;
    float first = 0, last = 0;
    for (const std::vector<Touch>& frame : FramesUntilIdle()) {
        for (const Touch& touch : frame) began += touch.phase == TouchPhase::Began;
        last = glm::distance(frame[0].position, frame[1].position);
        if (first == 0) first = last;
    }
    EXPECT_EQ(began, 0);
    EXPECT_GT(last, first);
}

// A notch is quick and its fingers barely move, so lifting them as soon as it has played would look like a tap.
TEST_F(InputFeedTest, AWheelKeepsItsFingersDownLongerThanATapFromItsLatestNotch) {
    feed.Wheel({270, 480}, 1);
    std::vector<std::vector<Touch>> frames = FramesUntilIdle();
    ASSERT_GE(frames.size(), 2u);
    const auto seconds = [](std::size_t frames) { return static_cast<float>(frames) / 60; };
    // The frames include both ends, so n of them span n - 1 intervals. The small allowance is for
    // rounding.
    EXPECT_GE(seconds(frames.size() - 1), InputFeed::wheelHoldSeconds - 1e-3f);
    EXPECT_THAT(frames.back(), testing::Each(testing::Field(&Touch::phase, TouchPhase::Ended)));
    const auto spread = [](const std::vector<Touch>& frame) {
        return glm::distance(frame[0].position, frame[1].position);
    };
    EXPECT_NEAR(spread(frames.back()) / spread(frames.front()), InputFeed::wheelFactor, 1e-4f);

    // A notch while the fingers rest carries on with them, and they rest as long again after it.
    feed.Wheel({270, 480}, 1);
    // Eighteen frames are 0.3 seconds, and the next notch has to arrive while the fingers are
    // still down.
    for (int frame = 0; frame < 18; ++frame) Frame();
    feed.Wheel({270, 480}, -1);
    frames = FramesUntilIdle();
    for (const std::vector<Touch>& frame : frames) {
        EXPECT_THAT(frame, testing::Each(testing::Field(&Touch::phase, testing::Ne(TouchPhase::Began))));
    }
    // The notch came before the first of these frames, so here each frame counts as a full
    // interval and none is subtracted.
    EXPECT_GE(seconds(frames.size()), InputFeed::wheelHoldSeconds - 1e-3f);
}

TEST_F(InputFeedTest, AnOpenTextEntryTakesTheTextAndKeys) {
    TextEntry keyboard;
    const std::shared_ptr<TextEntrySession> session = keyboard.Open("Ag");
    feed.Type("ent é");
    feed.PressKey(Key::Backspace);
    feed.ReleaseKey(Key::Backspace);
    Frame(&keyboard);
    // Backspace takes away the whole é, though it is two bytes in UTF-8, and leaves the space
    // before it.
    EXPECT_EQ(session->Text(), "Agent ");
    EXPECT_EQ(input.TypedText(), "");
    EXPECT_FALSE(input.KeyHeld(Key::Backspace));

    feed.PressKey(Key::Enter);
    // Typed in the same frame as the Enter that finishes the entry, so the feed must handle text
    // and keys in the order they came, and not all text first.
    feed.Type("x");
    Frame(&keyboard);
    EXPECT_EQ(session->Status(), TextEntryStatus::Done);
    // Once it is done, what follows is the game's again.
    EXPECT_EQ(input.TypedText(), "x");

    const std::shared_ptr<TextEntrySession> second = keyboard.Open("", {.multiline = true});
    feed.Type("a");
    // In a multiline entry Enter adds a line break instead of finishing. It has not been released
    // since the first entry, and this press still counts.
    feed.PressKey(Key::Enter);
    feed.Type("b");
    feed.PressKey(Key::Back);
    Frame(&keyboard);
    EXPECT_EQ(second->Text(), "a\nb");
    EXPECT_EQ(second->Status(), TextEntryStatus::Cancelled);
    // The back key that cancelled it never reaches the game.
    EXPECT_FALSE(input.KeyPressed(Key::Back));
    // A release belongs to whoever took the press, so the game does not see this one either,
    // although the entry is already closed.
    feed.ReleaseKey(Key::Back);
    Frame(&keyboard);
    EXPECT_FALSE(input.KeyReleased(Key::Back));
}

TEST(TextEntryTest, OpeningAnotherCancelsTheFirstAndFocusComesAndGoes) {
    TextEntry keyboard;
    const auto first = keyboard.Open("one");
    keyboard.SetFocus(false);
    EXPECT_EQ(first->Status(), TextEntryStatus::LostFocus);
    // Losing the focus does not close the session: it stays current until it is finished,
    // cancelled or replaced.
    EXPECT_EQ(keyboard.Current(), first.get());
    const auto second = keyboard.Open("two");
    EXPECT_EQ(first->Status(), TextEntryStatus::Cancelled);
    keyboard.SetFocus(true);
    EXPECT_EQ(second->Status(), TextEntryStatus::Visible);
    keyboard.Press(Key::Enter, true);
    EXPECT_EQ(second->Status(), TextEntryStatus::Done);
    // A finished session is no longer current, but the shared pointer still lets its owner read
    // the status and text.
    EXPECT_EQ(keyboard.Current(), nullptr);
}

TEST_F(InputFeedTest, ATextEntryTakesNoCharacterOverItsLimitCountedInCodePoints) {
    TextEntry keyboard;
    const std::shared_ptr<TextEntrySession> session = keyboard.Open("Zo", {.multiline = true, .characterLimit = 3});
    feed.Type("ëxé");
    // "Zo" leaves room for one code point. The ë fills it, making three code points in four bytes,
    // and the rest is dropped.
    Frame(&keyboard);
    feed.PressKey(Key::Enter);
    Frame(&keyboard);
    EXPECT_EQ(session->Text(), "Zoë") << "neither the x nor the line break, and no part of the é";
    feed.ReleaseKey(Key::Enter);
    feed.PressKey(Key::Backspace);
    feed.ReleaseKey(Key::Backspace);
    // Removing the ë frees one place, which the ü takes, so a full entry accepts text again after
    // a deletion.
    feed.Type("ü");
    Frame(&keyboard);
    EXPECT_EQ(session->Text(), "Zoü");
}

}  // namespace
